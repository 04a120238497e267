#pragma once
// The eight message windows as the stage holds them. The set itself lives in
// ui/message/ (CMsgWindowSet); the stage owns it through this base, draws it
// over the shown picture, and passes it the player's input and the per-pass
// tick. Window numbers outside 0..7 are ignored by every operation.
#include <cstddef>
#include <cstdint>

#include "graphics/rect.h"

class CSurface;

constexpr int MSG_WINDOW_COUNT = 8;
constexpr uint32_t MSG_WAIT_FOR_EVENTS = UINT32_MAX;

// What a window shows, for the player's hide and show.
enum : int { MSG_SHOW_NONE = 0, MSG_SHOW_VISIBLE = 1, MSG_SHOW_HIDDEN = 2 };

// The six colours of choice items: normal text, shadow, background, then the highlighted ones.
struct SelectColours {
    ColorRef colour[6] = {};
};

class CMsgWindowSetBase {
public:
    virtual ~CMsgWindowSetBase() = default;

    // Makes the eight windows; false as soon as one cannot be made.
    virtual bool Create() = 0;

    // One window. Names may be null (no name).
    virtual bool SetupWindow(int w, const char* frame, const char* buttons, const char* indicator,
                             const char* mask, const char* autoIndicator, const char* skipIndicator) = 0;
    virtual void MoveTo(int w, int32_t x, int32_t y) = 0;
    virtual void SetStringSlot(int w, int slot, const char* text) = 0;
    virtual void SetTextSpeed(int w, int32_t msPerChar) = 0;
    virtual void SetFontSize(int w, int32_t size) = 0;
    virtual void SetFontStyle(int w, uint32_t bits) = 0;
    virtual void SetColor(int w, int slot, ColorRef colour) = 0;
    virtual void SetStyleFlag(int w, int which, bool value, bool rebuild) = 0;
    virtual void SetTextArea(int w, const Rect& area) = 0;
    virtual void SetFacePos(int w, int32_t x, int32_t y) = 0;
    virtual void OpenMessage(int w) = 0;
    virtual void CloseMessage(int w) = 0;
    // The stream stays the caller's (the scenario's code buffer) while the message prints.
    virtual void StartMessage(int w, const uint8_t* stream, size_t length) = 0;
    virtual void SetLineText(int w, const uint8_t* text, size_t length, int line) = 0;
    virtual void StartLineMessage(int w, const uint8_t* frame, size_t length) = 0;
    virtual void OpenSelect(int w, int32_t count, uint32_t flags) = 0;
    virtual void CloseSelect(int w) = 0;
    virtual void AddSelectItem(int w, int index, const char* text, int32_t x, int32_t y, int32_t width,
                               int32_t height) = 0;
    virtual void ClearSelectItems(int w) = 0;
    virtual void ShuffleSelectItems(int w) = 0;
    virtual void AddLabel(int w, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                          ColorRef colour, ColorRef shadow) = 0;
    virtual void BeginSelect(int w, uint32_t variable, int32_t mode) = 0;
    virtual void SetSelectColors(int w, const SelectColours& colours) = 0;
    virtual void SlideIn(int w, int32_t ms) = 0;
    virtual void SlideOut(int w, int32_t ms) = 0;
    virtual void SlideHide(int w, bool hide) = 0;
    virtual int GetShowState(int w) = 0;
    virtual CSurface* GetFrameSurface(int w) = 0;
    virtual void SetBacklogRect(int w, const Rect& rect) = 0;

    // Window 0: the shown-character count of auto mode, the voice prefixes, the backlog.
    virtual uint32_t GetShownCharCount() = 0;
    virtual void SetShownCharCount(uint32_t count) = 0;
    virtual void AddVoicePrefix(int character, const char* prefix) = 0;
    virtual void SetDefaultCharacter(int character) = 0;
    virtual bool HasBacklog() = 0;
    virtual void ClearBacklog() = 0;
    virtual void SetBacklogSpacing(int32_t spacing, int32_t offset) = 0;

    // Every window, in number order (higher numbers draw on top).
    virtual void DrawAll(CSurface& dest, Point destPoint, const Rect& area) = 0;
    virtual void Tick() = 0;
    virtual void OnLButtonDown(unsigned flags, Point point) = 0;
    virtual void OnLButtonUp(unsigned flags, Point point) = 0;
    virtual void OnMouseMove(unsigned flags, Point point) = 0;
    // Keys go to the window that last opened choice mode.
    virtual void OnKeyDown(int key) = 0;
    virtual void OnKeyUp(int key) = 0;
    virtual bool IsAnyWaitingClick() = 0;
    virtual void AbortAll() = 0;
    virtual bool IsAnySliding() = 0;
    virtual void ResetHoverAll(Point point) = 0;
    // Milliseconds until a window has something to do by itself (the next character, a slide's
    // step, the bar's indicator), at least 1; MSG_WAIT_FOR_EVENTS when only input can bring work.
    virtual uint32_t IdleWaitMs(uint32_t now) = 0;
};
