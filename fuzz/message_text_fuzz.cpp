// The message text stream over any bytes, read in each of its forms: every
// item must lie within the stream, and a voice name within its kept length.
#include "core/message_codes.h"
#include "ui/message/text_stream.h"

#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A buffer of exactly the stream's size, so a read past it is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    const uint8_t* end = bytes.get() + size;
    for (MsgStreamForm form : {MsgStreamForm::MESSAGE, MsgStreamForm::FRAME, MsgStreamForm::LINE}) {
        CMsgTextStream stream(bytes.get(), size, form);
        MsgItem item;
        size_t last = 0;
        uint32_t sum = 0;
        while (stream.Next(item)) {
            // Every item moves the reader on, so no stream loops.
            if (stream.Position() <= last || stream.Position() > size) std::abort();
            last = stream.Position();
            if (item.voice.size() >= MSG_VOICE_NAME_BYTES) std::abort();
            if (!item.voice.empty() && (reinterpret_cast<const uint8_t*>(item.voice.data()) < bytes.get() ||
                                        reinterpret_cast<const uint8_t*>(item.voice.data() + item.voice.size()) > end))
                std::abort();
            for (char c : item.voice) sum += uint8_t(c);
            sum += item.text[0] + item.text[1] + item.number + item.variable;
            if (item.kind == MsgItemKind::CODE && item.code == MSGCODE_VARIABLE) {
                // Any 32-bit value, the smallest included, fits its width.
                const int32_t value = int32_t(uint32_t(item.variable) << 16 | item.variable);
                if (FormatMsgVariable(value, item.arg[0], item.arg[1] != 0).size() > 2 * 17) std::abort();
            }
        }
        if (!stream.AtEnd()) std::abort();
        volatile uint32_t sink = sum;
        (void)sink;
    }
    return 0;
}
