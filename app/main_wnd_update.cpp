#include "app/core/input_state.h"
#include "app/main_wnd.h"
#include "app/core/virtual_keys.h"

void CMainWnd::OnFrameTick(uint32_t, uint32_t) {
    if (!IsVisible() || IsMinimized()) return;
    int x = 0, y = 0;
    // A button let go outside the window must not stay pressed.
    if (!GetCursorClientPos(x, y) && theInput) {
        theInput->Release(VK_LBUTTON);
        theInput->Release(VK_RBUTTON);
    }
}
