/*
 * Converts text between CP932 and UTF-8 through iconv. Each direction has one converter, built on
 * first use and kept until the process ends, and its mutex lets threads share the descriptor.
 * Input that iconv rejects is replaced and stepped over, so a bad byte does not end the
 * conversion.
 */
#include "platform/sjis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

namespace platform {
namespace {

// Converts with one iconv descriptor per direction, opened once.
class Converter {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter() {
        if (m_cd != iconv_t(-1)) iconv_close(m_cd);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    std::string Convert(std::string_view in, std::string_view replacement, size_t badStep) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::string out;
        // Without a descriptor the text comes back unconverted.
        if (m_cd == iconv_t(-1)) return std::string(in);
        // The descriptor outlives the call, so its shift state is reset before new input.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in.data());
        size_t srcLeft = in.size();
        char buffer[1024];
        while (srcLeft > 0) {
            char* dst = buffer;
            size_t dstLeft = sizeof buffer;
            const size_t r = iconv(m_cd, &src, &srcLeft, &dst, &dstLeft);
            out.append(buffer, size_t(dst - buffer));
            if (r == size_t(-1)) {
                // The buffer is full but src has moved on, so the next pass continues with the
                // buffer empty.
                if (errno == E2BIG) continue;
                // An invalid or cut-off sequence: replace and step over.
                out.append(replacement);
                // A lone lead byte 0x81 at the end leaves srcLeft at 1: one replacement goes out
                // and the loop ends.
                const size_t step = std::min(srcLeft, badStep);
                src += step;
                srcLeft -= step;
                iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            }
        }
        return out;
    }

private:
    iconv_t m_cd;
    std::mutex m_mutex;
};

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
    static Converter converter("UTF-8", "CP932");
    return converter.Convert(sjis, "\xEF\xBF\xBD", 1);
}

std::string Utf8ToSjis(std::string_view utf8) {
    static Converter converter("CP932", "UTF-8");
    return converter.Convert(utf8, "?", 1);
}

}  // namespace platform
