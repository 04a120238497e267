// The sorted pack reader over any bytes: open, look up every stored name (full
// and cut) and some that are not there, read each entry.
#include "fuzz/resources_fuzz_file.h"
#include "resources/mpx_source.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile("MPX", data, size);
    CMpxSource pack;
    if (!pack.Open(path, 0)) return 0;
    std::vector<uint8_t> buf;
    for (size_t i = 0; i < 64; ++i) {
        const size_t at = 32 + 20 * i;
        if (at + 12 > size) break;
        std::string name(reinterpret_cast<const char*>(data + at), 12);
        name.resize(name.find('\0') == std::string::npos ? 12 : name.find('\0'));
        for (const std::string& n : {name, name.substr(0, name.find('.')), name + "~", std::string("~")}) {
            if (!pack.Select(n)) continue;
            buf.resize(pack.GetSize() > (1u << 20) ? (1u << 20) : pack.GetSize());
            pack.Read(buf.data(), uint32_t(buf.size()));
            if (auto stream = pack.OpenHandle(n)) stream->Read(buf.data(), uint32_t(buf.size()));
        }
    }
    return 0;
}
