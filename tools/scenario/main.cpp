// tm_scenario_asm: assembles scenario texts into compiled files, or prints a
// compiled file in the text form.
//   tm_scenario_asm [--key-file FILE] -o OUTDIR name.txt...   writes OUTDIR/NAME.isf
//   tm_scenario_asm [--key-file FILE] -d FILE.isf             prints the text form
//   tm_scenario_asm [--key-file FILE] --write-key FILE         writes the key in use as a key file
#include "platform/files/file.h"
#include "scenario/scenario_cipher.h"
#include "tools/scenario/assembler.h"
#include "tools/scenario/disassembler.h"
#include "tools/make_folder.h"
#include "tools/usage.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

int Usage() {
    return tools::Usage(
        "tm_scenario_asm [--key-file FILE] -o OUTDIR NAME.txt...\n"
        "       tm_scenario_asm [--key-file FILE] -d FILE.isf\n"
        "       tm_scenario_asm [--key-file FILE] --write-key FILE");
}

std::optional<std::string> ReadText(const std::string& path) {
    auto bytes = platform::ReadWholeFile(path, 64u << 20);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

int Disassemble(const std::string& path) {
    auto bytes = platform::ReadWholeFile(path, 64u << 20);
    if (!bytes) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return 1;
    }
    // Read from the raw file bytes, since the disassembler takes this value beside the parsed
    // image. A file of six bytes or fewer has no byte 6, so the size test keeps the index in range
    // and 0 is passed instead.
    const uint8_t key = bytes->size() > 6 ? (*bytes)[6] : 0;
    ScenarioImage image;
    if (ParseScenarioFile(*bytes, theScenarioCipher, path, image) != ScenarioFileError::None) {
        std::fprintf(stderr, "%s: not a scenario file this program can read\n", path.c_str());
        return 1;
    }
    std::fputs(tools::DisassembleScenario(image, key).c_str(), stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, disassemble, writeKey;
    std::vector<std::string> inputs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--key-file" && i + 1 < argc) {
            std::string error;
            if (!theScenarioCipher.LoadKeyFile(argv[++i], &error)) {
                std::fprintf(stderr, "key file: %s\n", error.c_str());
                return 1;
            }
        } else if (arg == "-o" && i + 1 < argc) {
            outDir = argv[++i];
        } else if (arg == "--write-key" && i + 1 < argc) {
            writeKey = argv[++i];
        } else if (arg == "-d" && i + 1 < argc) {
            disassemble = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else {
            inputs.push_back(arg);
        }
    }
    if (!writeKey.empty()) {
        std::ofstream out(writeKey, std::ios::binary);
        out << FormatCipherKeyFile(theScenarioCipher.Key());
        return out ? 0 : 1;
    }
    if (!disassemble.empty()) return inputs.empty() && outDir.empty() ? Disassemble(disassemble) : Usage();
    if (outDir.empty() || inputs.empty()) return Usage();
    if (!tools::MakeFolder(outDir, "tm_scenario_asm")) return 1;
    int failures = 0;
    for (const std::string& input : inputs) {
        auto text = ReadText(input);
        if (!text) {
            std::fprintf(stderr, "%s: cannot read\n", input.c_str());
            ++failures;
            continue;
        }
        std::vector<std::string> errors;
        auto file = tools::AssembleScenarioFile(*text, &errors);
        if (!file) {
            for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", input.c_str(), e.c_str());
            ++failures;
            continue;
        }
        std::string stem = std::filesystem::path(input).stem().string();
        for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
        const auto out = std::filesystem::path(outDir) / (stem + ".isf");
        std::ofstream stream(out, std::ios::binary);
        stream.write(reinterpret_cast<const char*>(file->data()), std::streamsize(file->size()));
        if (!stream) {
            std::fprintf(stderr, "%s: cannot write\n", out.c_str());
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
