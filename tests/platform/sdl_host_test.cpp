#include "platform/sdl_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

TEST(SdlHost, WithoutADisplayTheStartFailsRatherThanPlayingUnseen) {
    if (std::filesystem::exists("/dev/dri/card0")) GTEST_SKIP() << "a graphics card may give SDL a display of its own";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("SDL_VIDEODRIVER");
    platform::SdlHost host;
    EXPECT_FALSE(host.Init()) << "SDL's offscreen driver shows nothing to anyone";
    EXPECT_FALSE(host.Error().empty());
}

}  // namespace
