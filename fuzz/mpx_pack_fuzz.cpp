// The sorted pack reader over any bytes: open, look up every stored name (full
// and cut) and some that are not there, read each entry.
#include "fuzz/pack_fuzz_entries.h"
#include "fuzz/resources_fuzz_file.h"
#include "resources/mpx_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile("MPX", data, size);
    CMpxSource pack;
    if (!pack.Open(path, 0)) return 0;
    std::vector<uint8_t> buf;
    for (const std::string& name : StoredPackNames(data, size, 32, 20)) {
        for (const std::string& n : {name, name.substr(0, name.find('.')), name + "~", std::string("~")}) {
            if (!pack.Select(n)) continue;
            ReadSelectedEntry(pack, buf);
            if (auto stream = pack.OpenHandle(n)) stream->Read(buf.data(), uint32_t(buf.size()));
        }
    }
    return 0;
}
