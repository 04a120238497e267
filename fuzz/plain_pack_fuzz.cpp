// The plain pack reader over any bytes: open, look up every stored name (full
// and cut), read each entry through both the part and a stream of its own.
#include "fuzz/pack_fuzz_entries.h"
#include "fuzz/resources_fuzz_file.h"
#include "resources/pack_source.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = WriteFuzzFile("PACK", data, size);
    CPackSource pack;
    if (!pack.Open(path, 0)) return 0;
    std::vector<uint8_t> buf;
    for (const std::string& name : StoredPackNames(data, size, 2, 16)) {
        for (const std::string& n : {name, name.substr(0, name.find('.'))}) {
            if (!pack.Select(n)) continue;
            ReadSelectedEntry(pack, buf);
            if (auto stream = pack.OpenHandle(n)) {
                stream->Seek(stream->Size() / 2);
                stream->Read(buf.data(), uint32_t(buf.size()));
            }
        }
    }
    return 0;
}
