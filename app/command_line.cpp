#include "app/command_line.h"

#include <cstdlib>

const char* const USAGE =
    "usage: tessaramune [--window] [GAME_DIR]\n"
    "       tessaramune --headless [--input FILE] [--run-for MS] [--screenshot FILE.png] "
    "[--sound-out FILE.wav] [GAME_DIR]\n"
    "       tessaramune --install GAME_DIR\n"
    "       tessaramune --help | --version\n";

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
    CommandLine c;
    bool haveDir = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                c.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help") c.help = true;
        else if (a == "--version") c.version = true;
        else if (a == "--headless") c.headless = true;
        else if (a == "--window") c.window = true;
        else if (a == "--install") c.install = true;
        else if (a == "--input") { if (!value(c.inputFile)) return c; }
        else if (a == "--screenshot") { if (!value(c.screenshot)) return c; }
        else if (a == "--sound-out") { if (!value(c.soundOut)) return c; }
        else if (a == "--run-for") {
            if (!value(v)) return c;
            char* end = nullptr;
            const unsigned long ms = std::strtoul(v.c_str(), &end, 10);
            if (v.empty() || *end || ms > 0x7FFFFFFFul) {
                c.error = "--run-for needs milliseconds";
                return c;
            }
            c.runForMs = uint32_t(ms);
        } else if (!a.empty() && a[0] == '-') {
            c.error = "unknown option " + a;
            return c;
        } else if (!haveDir) {
            c.gameDir = a;
            haveDir = true;
        } else {
            c.error = "more than one game folder";
            return c;
        }
    }
    if ((c.inputFile.size() || c.runForMs || c.screenshot.size() || c.soundOut.size()) && !c.headless)
        c.error = "--input, --run-for, --screenshot and --sound-out need --headless";
    if (c.install && !haveDir) c.error = "--install needs the game folder";
    return c;
}
