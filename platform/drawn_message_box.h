#pragma once
// A message box drawn with our own fonts. SDL's X11 box draws with the X
// server's core fonts, which rarely hold Japanese and without which it does
// not open at all; the system's messages are Japanese.
#include <functional>
#include <optional>
#include <string>

#include "platform/host.h"

namespace platform {

struct DrawnMessageBoxResult {
    MessageBoxAnswer answer = MessageBoxAnswer::Ok;
    // The program was asked to close while the box was open (the box then
    // answers as Escape would, and the caller passes the close on).
    bool closeRequested = false;
};

// Shows the box over parentWindow (an SDL_Window, or null before there is one)
// and holds the thread until it is answered. repaintParent is called when the
// parent must be drawn again. Nothing when the box cannot open (no window can be
// made, or no Japanese face is installed): the caller falls back to SDL's box.
std::optional<DrawnMessageBoxResult> ShowDrawnMessageBox(void* parentWindow, const std::string& text,
                                                         const std::string& caption, MessageBoxButtons buttons,
                                                         const std::function<void()>& repaintParent);

}  // namespace platform
