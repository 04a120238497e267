#include "platform/x_gl_drawing.h"

#include <X11/Xlib.h>

namespace platform {

bool XDisplayMayDrawGlOnCard() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;
    const auto has = [display](const char* name) {
        int opcode = 0, event = 0, error = 0;
        return XQueryExtension(display, name, &opcode, &event, &error) == True;
    };
    const bool card = has("GLX") && (has("DRI3") || has("DRI2") || has("NV-GLX"));
    XCloseDisplay(display);
    return card;
}

}  // namespace platform
