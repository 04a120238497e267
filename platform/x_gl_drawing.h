#pragma once
// Whether OpenGL on the X display could draw on a graphics card, asked of the X
// server alone: loading OpenGL to find out would map Mesa's software rasteriser
// (its LLVM, tens of megabytes, and a thread per core) into a program that then
// does not use it.

namespace platform {

// False when the display offers no way to a graphics card: no GLX at all, or
// GLX with neither DRI3 nor DRI2 (Mesa's only ways to a card) nor NVIDIA's own
// GLX, as on a virtual X server (Xvfb, Xvnc). True when it may, or when the
// display cannot be asked.
bool XDisplayMayDrawGlOnCard();

}  // namespace platform
