// The real window's picture as the X server shows it: what a present sends
// must land where it belongs, and the rest of the picture must stay right when
// only a part was sent, also after the window was covered, or went full screen
// and came back. Needs an X display (run under Xvfb); skipped without one.
#include "platform/sdl_host.h"
#include "platform/x_gl_drawing.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int W = platform::Host::WIDTH;
constexpr int H = platform::Host::HEIGHT;
constexpr int WINDOW_X = 60, WINDOW_Y = 50;

using Picture = std::vector<uint32_t>;

// Four quadrants of plain colours, each with a pattern in its blue channel so a
// shifted or stretched copy does not pass for the right one.
Picture Quadrants() {
    Picture p(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const uint32_t red = x < W / 2 ? 0xC0 : 0x30, green = y < H / 2 ? 0xA0 : 0x40;
            p[size_t(y) * W + x] = (red << 16) | (green << 8) | uint32_t((x * 7 + y * 3) & 0xFF);
        }
    return p;
}

Picture Plain(uint32_t rgb) { return Picture(size_t(W) * H, rgb); }

// What a window shows after the given picture was presented in the given rectangle over what it showed.
void PutRect(Picture& shown, const Picture& from, const platform::Rect& r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x) shown[size_t(y) * W + x] = from[size_t(y) * W + x];
}

class RealWindow : public testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("DISPLAY") || !(m_display = XOpenDisplay(nullptr))) GTEST_SKIP() << "no X display";
        if (!m_host.Init()) GTEST_SKIP() << "SDL video unavailable: " << m_host.Error();
        ASSERT_TRUE(m_host.CreateWindow("picture test", false, WINDOW_X, WINDOW_Y)) << m_host.Error();
    }
    void TearDown() override {
        m_host.DestroyWindow();
        if (m_display) XCloseDisplay(m_display);
    }

    // Reads the events that have come, as the main loop does, so exposes and resizes are handled.
    void Pump(int ms) {
        platform::HostEvent e;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) m_host.WaitEvent(e, 10);
    }

    // The screen's pixels (0xRRGGBB) in the rectangle.
    Picture Screen(int x, int y, int w, int h) {
        Picture p(size_t(w) * h);
        XImage* image = XGetImage(m_display, DefaultRootWindow(m_display), x, y, unsigned(w), unsigned(h), AllPlanes,
                                  ZPixmap);
        if (!image) return {};
        for (int row = 0; row < h; ++row)
            for (int col = 0; col < w; ++col) p[size_t(row) * w + col] = uint32_t(XGetPixel(image, col, row)) & 0xFFFFFF;
        XDestroyImage(image);
        return p;
    }

    // Empty when the window's client area shows the picture; else how it differs.
    std::string Difference(const Picture& want) {
        int x = 0, y = 0;
        m_host.GetWindowPosition(x, y);
        const Picture got = Screen(x, y, W, H);
        if (got.empty()) return "the screen could not be read";
        size_t differing = 0, first = 0;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != (want[i] & 0xFFFFFF) && differing++ == 0) first = i;
        if (!differing) return {};
        std::ostringstream s;
        s << differing << " pixels differ, the first at " << first % W << "," << first / W << ": 0x" << std::hex
          << got[first] << " instead of 0x" << (want[first] & 0xFFFFFF);
        return s.str();
    }

    // Waits up to five seconds, reading events, for the window to show the picture.
    void ExpectShows(const Picture& want, const char* when) {
        std::string differs;
        for (int i = 0; i < 50; ++i) {
            Pump(100);
            differs = Difference(want);
            if (differs.empty()) return;
        }
        ADD_FAILURE() << when << ": " << differs;
    }

    void Present(const Picture& p, const platform::Rect& r) { m_host.Present(p.data(), r); }

    Display* m_display = nullptr;
    platform::SdlHost m_host;
};

TEST_F(RealWindow, PresentsOfPartsKeepTheRestOfThePicture) {
    const Picture first = Quadrants(), second = Plain(0x2060E0);
    Present(first, {0, 0, W, H});
    m_host.ShowPresents();
    ExpectShows(first, "the first picture");

    // Two parts far apart within one frame, and one across a quadrant border in the next.
    Picture want = first;
    for (const platform::Rect& r : {platform::Rect{30, 20, 90, 41}, platform::Rect{700, 540, 790, 599}}) {
        Present(second, r);
        PutRect(want, second, r);
    }
    m_host.ShowPresents();
    ExpectShows(want, "after two parts in one frame");
    const platform::Rect across{380, 280, 420, 330};
    Present(second, across);
    PutRect(want, second, across);
    ExpectShows(want, "after a part shown when its frame came");
}

TEST_F(RealWindow, ACoveredPartIsDrawnAgain) {
    const Picture picture = Quadrants();
    Present(picture, {0, 0, W, H});
    m_host.ShowPresents();
    ExpectShows(picture, "before it was covered");

    // Another program's window over part of ours, then gone.
    int x = 0, y = 0;
    m_host.GetWindowPosition(x, y);
    const int screen = DefaultScreen(m_display);
    XSetWindowAttributes attributes{};
    attributes.override_redirect = True;
    attributes.background_pixel = WhitePixel(m_display, screen);
    const Window cover = XCreateWindow(m_display, DefaultRootWindow(m_display), x + 200, y + 150, 300, 200, 0,
                                       CopyFromParent, InputOutput, CopyFromParent,
                                       CWOverrideRedirect | CWBackPixel, &attributes);
    XMapRaised(m_display, cover);
    XSync(m_display, False);
    Pump(200);
    XDestroyWindow(m_display, cover);
    XSync(m_display, False);
    ExpectShows(picture, "after the covering window went");
}

TEST_F(RealWindow, FullScreenShowsTheWholePictureAndBackShowsWhatChangedMeanwhile) {
    const Picture first = Quadrants(), second = Plain(0xE0E020);
    Present(first, {0, 0, W, H});
    m_host.ShowPresents();
    ExpectShows(first, "in the window");

    m_host.SetFullScreen(true);
    Pump(300);
    const int screenW = DisplayWidth(m_display, DefaultScreen(m_display));
    const int screenH = DisplayHeight(m_display, DefaultScreen(m_display));
    if (screenW != W || screenH != H) {
        // Scaled with the aspect kept, centred: the middle of each quadrant has its colour.
        const double scale = std::min(double(screenW) / W, double(screenH) / H);
        const int left = int((screenW - W * scale) / 2), top = int((screenH - H * scale) / 2);
        struct Probe { int x, y; };
        for (const Probe p : {Probe{200, 150}, Probe{600, 150}, Probe{200, 450}, Probe{600, 450}}) {
            SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
            const Picture got = Screen(left + int(p.x * scale), top + int(p.y * scale), 1, 1);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(got[0] & 0xFFFF00, first[size_t(p.y) * W + p.x] & 0xFFFF00);
        }
    }

    // A part presented while full screen, then back to the window: the whole picture is right there.
    const platform::Rect part{100, 100, 160, 130};
    Present(second, part);
    m_host.ShowPresents();
    m_host.SetFullScreen(false);
    Picture want = first;
    PutRect(want, second, part);
    ExpectShows(want, "back in the window");
}

TEST_F(RealWindow, OpenGlIsNotLoadedWhereItWouldDrawOnTheCpu) {
    if (platform::XDisplayMayDrawGlOnCard()) GTEST_SKIP() << "this display may have a graphics card";
    // The window of the fixture is made: neither OpenGL's loader nor a rasteriser may be in the program.
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        for (const char* library : {"libGLX", "libGL.so", "libEGL", "_dri.so", "libLLVM"})
            EXPECT_EQ(line.find(library), std::string::npos) << line;
    const Picture picture = Quadrants();
    Present(picture, {0, 0, W, H});
    m_host.ShowPresents();
    ExpectShows(picture, "in the plain window");
}

}  // namespace
