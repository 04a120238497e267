// The plain pack reader over any bytes: open, look up every stored name (full
// and cut), read each entry through both the part and a stream of its own.
#include "fuzz/resources_fuzz_file.h"
#include "resources/pack_source.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile("PACK", data, size);
    CPackSource pack;
    if (!pack.Open(path, 0)) return 0;
    std::vector<uint8_t> buf;
    for (size_t i = 0; i < 64; ++i) {
        const size_t at = 2 + 16 * i;
        if (at + 12 > size) break;
        std::string name(reinterpret_cast<const char*>(data + at), 12);
        name.resize(name.find('\0') == std::string::npos ? 12 : name.find('\0'));
        for (const std::string& n : {name, name.substr(0, name.find('.'))}) {
            if (!pack.Select(n)) continue;
            buf.resize(pack.GetSize() > (1u << 20) ? (1u << 20) : pack.GetSize());
            pack.Read(buf.data(), uint32_t(buf.size()));
            if (auto stream = pack.OpenHandle(n)) {
                stream->Seek(stream->Size() / 2);
                stream->Read(buf.data(), uint32_t(buf.size()));
            }
        }
    }
    return 0;
}
