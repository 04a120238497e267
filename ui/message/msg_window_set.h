/*
 * Declares the owner of the message windows, which implements CMsgWindowSetBase so that callers
 * can work through that interface with plain window numbers. Methods taking a number act on that
 * window, except SetBacklogRect, which applies to window 0 whatever it is given. Create has to run
 * before the others can have an effect on a window. Selection and keyboard input are linked by
 * shared state: opening a selection records its window as the current one, and key events follow
 * that record.
 */
#pragma once
// The eight message windows, numbered 0 to 7, and the only way the rest of the
// program reaches them. Window 0 is special: its log is the one the backlog
// screen shows, it holds the voice-name prefixes and the default character,
// and its shown-character count paces auto mode.
#include <array>
#include <memory>

#include "graphics/msg_window_set_base.h"

// Forward declarations suffice because the set holds references and unique_ptrs; code that deletes
// or calls a window needs the full header.
class CMsgWindow;
class CMsgWindowHost;
class CUiWindow;
struct MsgLogLine;

class CMsgWindowSet : public CMsgWindowSetBase {
public:
    CMsgWindowSet(CUiWindow& window, CMsgWindowHost& host);
    ~CMsgWindowSet() override;

    bool Create() override;

    bool SetupWindow(int w, const char* frame, const char* buttons, const char* indicator, const char* mask,
                     const char* autoIndicator, const char* skipIndicator) override;
    void MoveTo(int w, int32_t x, int32_t y) override;
    void SetStringSlot(int w, int slot, const char* text) override;
    void SetTextSpeed(int w, int32_t msPerChar) override;
    void SetFontSize(int w, int32_t size) override;
    void SetFontStyle(int w, uint32_t bits) override;
    void SetColor(int w, int slot, ColorRef colour) override;
    void SetStyleFlag(int w, int which, bool value, bool rebuild) override;
    void SetTextArea(int w, const Rect& area) override;
    void SetFacePos(int w, int32_t x, int32_t y) override;
    void OpenMessage(int w) override;
    void CloseMessage(int w) override;
    void StartMessage(int w, const uint8_t* stream, size_t length) override;
    void SetLineText(int w, const uint8_t* text, size_t length, int line) override;
    void StartLineMessage(int w, const uint8_t* frame, size_t length) override;
    void OpenSelect(int w, int32_t count, uint32_t flags) override;
    void CloseSelect(int w) override;
    void AddSelectItem(int w, int index, const char* text, int32_t x, int32_t y, int32_t width,
                       int32_t height) override;
    void ClearSelectItems(int w) override;
    void ShuffleSelectItems(int w) override;
    void AddLabel(int w, const char* text, int32_t x, int32_t y, int32_t width, int32_t height, ColorRef colour,
                  ColorRef shadow) override;
    void BeginSelect(int w, uint32_t variable, int32_t mode) override;
    void SetSelectColors(int w, const SelectColours& colours) override;
    void SlideIn(int w, int32_t ms) override;
    void SlideOut(int w, int32_t ms) override;
    void SlideHide(int w, bool hide) override;
    int GetShowState(int w) override;
    CSurface* GetFrameSurface(int w) override;
    // The number is ignored: passing 3 still changes window 0's rectangle.
    void SetBacklogRect(int w, const Rect& rect) override;

    uint32_t GetShownCharCount() override;
    void SetShownCharCount(uint32_t count) override;
    void AddVoicePrefix(int character, const char* prefix) override;
    void SetDefaultCharacter(int character) override;
    bool HasBacklog() override;
    void ClearBacklog() override;
    void SetBacklogSpacing(int32_t spacing, int32_t offset) override;

    // The backlog screen's reading of window 0's log.
    void BuildBacklogPages();
    // Gives 0 when window 0 has not been made, so a loop bounded by it makes no per-entry calls.
    int32_t GetBacklogEntryCount();
    bool GetBacklogVoice(int32_t entry, char* voice);
    bool GetBacklogLine(int32_t entry, MsgLogLine& line);
    bool DrawBacklogPage(int32_t entry, int32_t x, int32_t y, CSurface* target, Rect* rect, int32_t baseHeight,
                         uint32_t textColour, uint32_t shadowColour, int32_t unused, int32_t extraGap);

    void DrawAll(CSurface& dest, Point destPoint, const Rect& area) override;
    void Tick() override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnLButtonUp(unsigned flags, Point point) override;
    void OnMouseMove(unsigned flags, Point point) override;
    void OnKeyDown(int key) override;
    void OnKeyUp(int key) override;
    bool IsAnyWaitingClick() override;
    void AbortAll() override;
    bool IsAnySliding() override;
    void ResetHoverAll(Point point) override;
    uint32_t IdleWaitMs(uint32_t now) override;

    // Null for a number outside 0..7 or a window that could not be made.
    CMsgWindow* Window(int w);
    // The window last opened for selection, or 0 before the first; closing the selection does not
    // reset it.
    int Current() const { return m_nCurrent; }

private:
    // Both references are passed on to the windows at Create and are not owned here.
    CUiWindow& m_window;
    CMsgWindowHost& m_host;
    // Sole owner of the windows. Entries are null until Create, which is why the loops over the
    // array test each pointer.
    std::array<std::unique_ptr<CMsgWindow>, MSG_WINDOW_COUNT> m_pWindows;
    // Written by OpenSelect after its range check, so it stays within 0 to 7 and can always be
    // given to Window().
    uint8_t m_nCurrent = 0;
    // Nonzero where a rectangle was given explicitly, which stops SetupWindow from replacing it.
    // SetBacklogRect marks entry 0 alone, so windows 1 to 7 take the default at each successful
    // setup.
    std::array<uint8_t, MSG_WINDOW_COUNT> m_bBacklogRectSet{};
};
