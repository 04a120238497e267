// The stage's side of the frame-animation player: the file from the image set,
// the window repaints, its sound effects and the clock it runs on.
#include "graphics/screen.h"
#include "graphics/stage_window.h"

bool CScreen::ReadKanFile(const char* name, std::vector<uint8_t>& out) {
    return m_pWindow && m_pWindow->ReadImageData(name, out);
}

void CScreen::RepaintKanWindow() {
    if (m_pWindow) m_pWindow->Repaint(&theScreenRect);
}

void CScreen::PlayKanSound(int slot, bool loop) {
    if (m_pWindow) m_pWindow->PlayAnimationSound(slot, loop);
}

uint32_t CScreen::KanGameClock() { return m_pWindow ? m_pWindow->GameClock() : 0; }
