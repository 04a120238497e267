/*
 * Turns message-window commands into text: a command passes a keyword and its arguments to Log,
 * which joins them with spaces and appends the line to a vector the test supplies, so line order
 * is call order. Queries give fixed answers that do not follow from earlier commands. Drawing,
 * input, Tick and AbortAll leave no trace, so the vector cannot show that they ran. The keyword
 * and the argument order are what a test compares with, so changing either changes the expected
 * lines.
 */
#pragma once
// A message-window set that writes down every call it gets, one line a call,
// so the message commands' tests see what reached the windows.
#include "graphics/msg_window_set_base.h"

#include <sstream>
#include <string>
#include <vector>

class FakeMsgWindows : public CMsgWindowSetBase {
public:
    // Only a reference to the vector is kept, so the vector must outlive this object. In return
    // the test can read the lines directly, without going through the window set.
    explicit FakeMsgWindows(std::vector<std::string>& calls) : m_calls(calls) {}

    bool Create() override { return true; }
    bool SetupWindow(int w, const char* frame, const char* buttons, const char* indicator, const char* mask,
                     const char* autoIndicator, const char* skipIndicator) override {
        // Name writes a null pointer as "-", so the six names keep their places: window 0 with
        // nothing but a frame "f" gives "setup 0 f - - - - -".
        Log("setup", w, Name(frame), Name(buttons), Name(indicator), Name(mask), Name(autoIndicator),
            Name(skipIndicator));
        return true;
    }
    void MoveTo(int w, int32_t x, int32_t y) override { Log("move", w, x, y); }
    // The text goes straight into a std::string and so must not be null; a null is only catered
    // for in the names given to SetupWindow.
    void SetStringSlot(int w, int slot, const char* text) override { Log("slot", w, slot, std::string(text)); }
    void SetTextSpeed(int w, int32_t ms) override { Log("speed", w, ms); }
    void SetFontSize(int w, int32_t size) override { Log("size", w, size); }
    // The bits are printed in decimal, so 0x10 on window 0 reads "style 0 16".
    void SetFontStyle(int w, uint32_t bits) override { Log("style", w, bits); }
    void SetColor(int w, int slot, ColorRef colour) override { Log("colour", w, slot, colour); }
    // Booleans print as 1 or 0: window 0, flag 2, value true and rebuild false give "flag 0 2 1
    // 0".
    void SetStyleFlag(int w, int which, bool value, bool rebuild) override { Log("flag", w, which, value, rebuild); }
    void SetTextArea(int w, const Rect& r) override { Log("area", w, r.left, r.top, r.right, r.bottom); }
    void SetFacePos(int w, int32_t x, int32_t y) override { Log("face", w, x, y); }
    void OpenMessage(int w) override { Log("open", w); }
    void CloseMessage(int w) override { Log("close", w); }
    // The bytes are ignored and just their number is written, so two messages of equal length give
    // the same line.
    void StartMessage(int w, const uint8_t*, size_t length) override { Log("message", w, length); }
    void SetLineText(int w, const uint8_t*, size_t length, int line) override { Log("line", w, length, line); }
    void StartLineMessage(int w, const uint8_t*, size_t length) override { Log("lines", w, length); }
    void OpenSelect(int w, int32_t count, uint32_t flags) override { Log("open_select", w, count, flags); }
    void CloseSelect(int w) override { Log("close_select", w); }
    void AddSelectItem(int w, int index, const char* text, int32_t x, int32_t y, int32_t width,
                       int32_t height) override {
        Log("item", w, index, std::string(text), x, y, width, height);
    }
    void ClearSelectItems(int w) override { Log("clear_items", w); }
    void ShuffleSelectItems(int w) override { Log("shuffle", w); }
    void AddLabel(int w, const char* text, int32_t x, int32_t y, int32_t width, int32_t height, ColorRef colour,
                  ColorRef shadow) override {
        Log("label", w, std::string(text), x, y, width, height, colour, shadow);
    }
    void BeginSelect(int w, uint32_t variable, int32_t mode) override { Log("select", w, variable, mode); }
    void SetSelectColors(int w, const SelectColours& c) override {
        Log("select_colours", w, c.colour[0], c.colour[1], c.colour[2], c.colour[3], c.colour[4], c.colour[5]);
    }
    void SlideIn(int w, int32_t ms) override { Log("slide_in", w, ms); }
    void SlideOut(int w, int32_t ms) override { Log("slide_out", w, ms); }
    void SlideHide(int w, bool hide) override { Log("slide_hide", w, hide); }
    int GetShowState(int) override { return 0; }
    CSurface* GetFrameSurface(int) override { return nullptr; }
    void SetBacklogRect(int w, const Rect& r) override { Log("backlog_rect", w, r.left, r.top, r.right, r.bottom); }
    // Stays 0 even after SetShownCharCount, whose value goes into the log and nowhere else.
    uint32_t GetShownCharCount() override { return 0; }
    void SetShownCharCount(uint32_t count) override { Log("shown", count); }
    void AddVoicePrefix(int character, const char* prefix) override { Log("prefix", character, std::string(prefix)); }
    void SetDefaultCharacter(int character) override { Log("default_character", character); }
    bool HasBacklog() override { return false; }
    void ClearBacklog() override { Log("clear_backlog"); }
    void SetBacklogSpacing(int32_t spacing, int32_t offset) override { Log("spacing", spacing, offset); }
    void DrawAll(CSurface&, Point, const Rect&) override {}
    void Tick() override {}
    void OnLButtonDown(unsigned, Point) override {}
    void OnLButtonUp(unsigned, Point) override {}
    void OnMouseMove(unsigned, Point) override {}
    void OnKeyDown(int) override {}
    void OnKeyUp(int) override {}
    bool IsAnyWaitingClick() override { return false; }
    void AbortAll() override {}
    bool IsAnySliding() override { return false; }
    void ResetHoverAll(Point) override {}
    uint32_t IdleWaitMs(uint32_t) override { return MSG_WAIT_FOR_EVENTS; }

private:
    static std::string Name(const char* name) { return name ? name : "-"; }
    template <typename... A>
    void Log(const char* what, const A&... a) {
        // Each call gets a fresh stream, and the fold puts a space before each argument, so a call
        // without arguments, such as ClearBacklog, leaves the bare word with no trailing space.
        std::ostringstream s;
        s << what;
        ((s << ' ' << a), ...);
        m_calls.push_back(s.str());
    }

    std::vector<std::string>& m_calls;
};
