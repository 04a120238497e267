#pragma once
// Which handler runs each opcode. A command group binds its own handlers, the
// engine binds the decode-only commands the command table names; an opcode
// bound twice stops the program while the table is built, so no group takes
// another's command unnoticed, whatever the order of the bindings.
#include <array>
#include <cstddef>
#include <cstdint>

class CDispatchTable {
public:
    enum class Binding : uint8_t { None, Handler, DecodeOnly, Unknown };
    using Call = bool (*)(void* group);

    // Binds the member METHOD of GROUP, which lives as long as the table.
    template <auto METHOD, class GROUP>
    void Bind(uint8_t opcode, GROUP& group, Binding kind = Binding::Handler) {
        Bind(opcode, &group, [](void* g) { return (static_cast<GROUP*>(g)->*METHOD)(); }, kind);
    }
    // Binds METHOD to every opcode still unbound.
    template <auto METHOD, class GROUP>
    void BindRest(GROUP& group) {
        for (int opcode = 0; opcode < 256; ++opcode)
            if (m_entries[size_t(opcode)].kind == Binding::None) Bind<METHOD>(uint8_t(opcode), group, Binding::Unknown);
    }
    void Bind(uint8_t opcode, void* group, Call call, Binding kind);

    Binding KindOf(uint8_t opcode) const { return m_entries[opcode].kind; }
    bool Run(uint8_t opcode) const {
        const Entry& entry = m_entries[opcode];
        return entry.call(entry.group);
    }

private:
    struct Entry {
        void* group = nullptr;
        Call call = nullptr;
        Binding kind = Binding::None;
    };
    std::array<Entry, 256> m_entries{};
};
