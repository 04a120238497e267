/*
 * Three profile texts: a regular one, one with a comment, quotes, odd spacing and a lower-case
 * section name, and one with broken sections and keys.
 */
#include "fuzz/seeds.h"

namespace {
FuzzSeed Text(const char* name, const std::string& text) { return {name, std::vector<uint8_t>(text.begin(), text.end())}; }
}  // namespace

std::vector<FuzzSeed> TmFuzzSeeds() {
    return {
        Text("plain", "[StartUpInfo]\r\nCOMPANY=Maker\r\nKEY=Game\r\nTITLE=Demo\r\nICON=game.ico\r\nBGMTYPE=2\r\n"),
        Text("quoted", "; comment\n[other]\nTITLE=x\n[startupinfo]\n  title = \"\x83\x65\x83\x58\x83\x67\"  \nHELP='h.txt'\n"),
        Text("broken", "[StartUpInfo\nTITLE\n=\n[]\nTITLE==\"\n"),
    };
}
