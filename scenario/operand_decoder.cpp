/*
 * Turns one instruction's operands into a list by following the command's shape string. A plain
 * shape is read letter by letter; an '@' shape branches on values met on the way, which is why
 * Letter both records an operand and returns its number. Reader and list belong to the caller, and
 * what was recorded before a failure stays in the list.
 */
#include "scenario/operand_decoder.h"

namespace {

class Walker {
public:
    Walker(OperandReader& r, std::vector<DecodedOperand>& out) : m_r(r), m_out(out) {}

    // Text kinds return 0, since number keeps its default. A read that fails is still recorded,
    // with zero or the text got so far.
    uint32_t Letter(char kind) {
        DecodedOperand op;
        op.kind = kind;
        switch (kind) {
        case 'b': op.number = m_r.Byte(); break;
        case 'w':
        case 'L': op.number = m_r.Word(); break;
        case 'd':
        case 'v': op.number = m_r.Dword(); break;
        case 'n': op.text = m_r.Name(); break;
        case 's': op.text = m_r.String(); break;
        case 'l': op.text = m_r.Line(); break;
        default: {
            auto rest = m_r.Rest();
            op.text.assign(rest.begin(), rest.end());
            break;
        }
        }
        m_out.push_back(std::move(op));
        return m_out.back().number;
    }
    void Line(size_t max) {
        DecodedOperand op;
        op.kind = 'l';
        op.text = m_r.Line(max);
        m_out.push_back(std::move(op));
    }
    void Values(int n) {
        // Stops after the first failed read, so a short instruction does not fill the list with
        // zeros.
        for (int i = 0; i < n && m_r.ok(); ++i) Letter('v');
    }
    bool ok() const { return m_r.ok(); }
    size_t Remaining() const { return m_r.Remaining(); }

private:
    OperandReader& m_r;
    std::vector<DecodedOperand>& m_out;
};

void DecodeCompare(Walker& w) {
    while (w.ok()) {
        w.Letter('v');
        w.Letter('b');
        w.Letter('v');
        const uint32_t action = w.Letter('b');
        if (action == 0) {
            w.Letter('L');
            return;
        }
        if (action == 1) {
            w.Letter('w');
            w.Letter('v');
            return;
        }
        // Another action, such as 2, starts the next group. A failed read gives action 0, so it
        // leaves through the first branch.
        if (action == 255) return;
    }
}

void DecodeSave(Walker& w) {
    switch (w.Letter('b')) {
    case 1: w.Values(2); break;
    case 2: w.Values(1); break;
    case 3: {
        // Indexed by kind: 0 takes five values, 3 takes one, and from 4 on none are read.
        static constexpr int COUNTS[] = {5, 4, 4, 1};
        const uint32_t kind = w.Letter('b');
        if (kind < 4) w.Values(COUNTS[kind]);
        break;
    }
    case 4: w.Values(7); break;
    case 5: w.Values(4); break;
    case 6: w.Values(5); break;
    case 7: w.Values(2); break;
    case 8: {
        w.Letter('v');
        const uint32_t count = w.Letter('w');
        for (uint32_t i = 0; i < count && w.ok(); ++i) w.Line(255);
        break;
    }
    default: break;
    }
}

}  // namespace

// Sub 20 gives 1 with opacity and 0 without; 28 gives 4 either way.
int SlotOpExtraCount(uint32_t sub, bool withOpacity) {
    if (sub >= 15 && sub <= 18) return 2;
    if (sub == 28 || sub == 29) return 4;
    if (withOpacity && (sub == 20 || sub == 21)) return 1;
    return 0;
}

bool DecodeOperands(const CommandInfo& command, OperandReader& reader, std::vector<DecodedOperand>& out) {
    Walker w(reader, out);
    const std::string_view shape = command.shape;
    if (shape.empty() || shape[0] != '@') {
        for (char c : shape) w.Letter(c);
    } else if (shape == "@on") {
        w.Letter('v');
        const uint32_t count = w.Letter('b');
        for (uint32_t i = 0; i < count && w.ok(); ++i) w.Letter('L');
    } else if (shape == "@setup") {
        w.Letter('b');
        w.Letter('b');
        w.Letter('s');
        for (int i = 0; i < 5 && w.ok() && w.Remaining() > 0; ++i) w.Letter('s');
    } else if (shape == "@calc") {
        // The loop test itself reads the operator, so the closing byte is recorded too: operator
        // 1, its v and a closing 5 add three operands.
        w.Letter('w');
        while (w.ok() && w.Letter('b') <= 4) w.Letter('v');
    } else if (shape == "@cmp") {
        DecodeCompare(w);
    } else if (shape == "@slotop" || shape == "@trin" || shape == "@trout") {
        const uint32_t sub = w.Letter('b');
        w.Values(8);
        w.Values(SlotOpExtraCount(sub, shape == "@slotop"));
        if (shape == "@trin") w.Values(2);
    } else if (shape == "@save") {
        DecodeSave(w);
    } else if (shape == "@prefix") {
        w.Letter('v');
        const uint32_t count = w.Letter('w');
        for (uint32_t i = 0; i < count && w.ok(); ++i) w.Line(13);
    }
    // Reads beyond the instruction but within the readable bytes still count as success.
    return reader.ok();
}
