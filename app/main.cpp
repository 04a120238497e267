#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "core/game_app.h"
#include "app/installer.h"
#include "app/main_loop.h"
#include "app/main_wnd.h"
#include "platform/close_signal.h"
#include "platform/files/file.h"
#include "platform/files/paths.h"
#include "platform/headless_host.h"
#include "platform/input_script.h"
#include "platform/png_file.h"
#include "platform/sdl_host.h"
#include "resources/save_file.h"

namespace {

// 16 << 20 is 16,777,216 bytes, the limit handed to the script reader.
constexpr uint64_t MAX_SCRIPT_BYTES = 16 << 20;

// headless is the same object as host, or null for a real window; the time limit and output files
// need it.
int Run(platform::Host& host, platform::HeadlessHost* headless, const CommandLine& c) {
    platform::SetHost(&host);
    platform::CatchCloseSignals();
    if (headless && c.runForMs) {
        // The time limit is a close request like any other, so it also ends a transition that runs past it.
        platform::HostEvent close;
        close.type = platform::EventType::Close;
        close.value = platform::CLOSE_AT_ONCE;
        headless->AddEvent(*c.runForMs, close);
    }
    const bool started = theApp.InitInstance();
    if (started) RunMainLoop(host);
    // Also runs after a failed start, to release whatever InitInstance had set up by then.
    theApp.ExitInstance();
    int rc = started ? 0 : 1;
    // Picture and sound are taken from the host, which outlives the application's shutdown. A
    // failed picture does not stop the sound file from being tried.
    if (headless && !c.screenshot.empty() &&
        !platform::WritePngFile(c.screenshot, headless->Frame().data(), platform::Host::WIDTH, platform::Host::HEIGHT)) {
        std::fprintf(stderr, "tessaramune: cannot write %s\n", c.screenshot.c_str());
        rc = 1;
    }
    if (headless && !c.soundOut.empty() && !headless->WriteSoundFile(c.soundOut)) {
        std::fprintf(stderr, "tessaramune: cannot write %s\n", c.soundOut.c_str());
        rc = 1;
    }
    // The host belongs to main and dies soon after this returns, so the global pointer must not
    // keep it.
    platform::SetHost(nullptr);
    return rc;
}

}  // namespace

int main(int argc, char** argv) {
    const CommandLine c = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (c.help) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (c.version) {
        std::puts("tessaramune " TM_VERSION);
        return 0;
    }
    if (!c.error.empty()) {
        std::fprintf(stderr, "tessaramune: %s\n%s", c.error.c_str(), USAGE);
        return 2;
    }
    const std::string gameDir = platform::AbsoluteFolder(c.gameDir);
    if (gameDir.empty()) {
        std::fprintf(stderr, "tessaramune: the game folder %s %s\n", c.gameDir.c_str(),
                     platform::IsPresent(c.gameDir) ? "is not a folder" : "does not exist");
        return 2;
    }
    if (c.install) {
        std::string message;
        const bool ok = InstallGame(gameDir, message);
        std::fputs(message.c_str(), ok ? stdout : stderr);
        return ok ? 0 : 1;
    }
    theApp.m_strGameDir = gameDir;
    theApp.m_bForceWindow = c.window;

    if (c.headless) {
        auto host = std::make_unique<platform::HeadlessHost>();
        host->SetRecordSound(!c.soundOut.empty());
        if (c.runForMs) host->SetRunEnd(*c.runForMs);
        if (!c.inputFile.empty()) {
            auto text = platform::ReadWholeFile(c.inputFile, MAX_SCRIPT_BYTES);
            if (!text) {
                std::fprintf(stderr, "tessaramune: cannot read %s\n", c.inputFile.c_str());
                return 2;
            }
            auto script = platform::ParseInputScript(std::string(text->begin(), text->end()));
            if (!script.error.empty()) {
                std::fprintf(stderr, "tessaramune: %s: %s\n", c.inputFile.c_str(), script.error.c_str());
                return 2;
            }
            host->SetScript(std::move(script.events));
        }
        return Run(*host, host.get(), c);
    }
    // A real window never waits for the disk; headless runs keep every commit in its fixed place.
    theSaveFile.SetBackgroundWrites(true);
    auto host = std::make_unique<platform::SdlHost>();
    if (!host->Init()) {
        std::fprintf(stderr, "tessaramune: no display: %s\n", host->Error().c_str());
        return 1;
    }
    return Run(*host, nullptr, c);
}
