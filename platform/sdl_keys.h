#pragma once
// SDL scancodes to virtual-key codes.
namespace platform {

// The virtual-key code of an SDL scancode, or 0 when the game has none for it.
int VirtualKeyOfScancode(int scancode);

}  // namespace platform
