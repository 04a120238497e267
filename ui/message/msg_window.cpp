// A message window's modes, its pass, the mouse in message mode, voices and slides.
#include "ui/message/msg_window.h"

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "graphics/surface.h"
#include "resources/save_file.h"
#include "graphics/msg_window_set_base.h"
#include "ui/message/msg_window_host.h"
#include "ui/ui_window.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr unsigned MK_LBUTTON_FLAG = 1;

Point CursorClient() {
    int x = 0, y = 0;
    GetCursorClientPos(x, y);
    return {x, y};
}

bool InClientArea(Point p) { return p.x >= 0 && p.y >= 0 && p.x < HIT_MAP_WIDTH && p.y < HIT_MAP_HEIGHT; }

}  // namespace

// The text speed setting is halved: 60 gives 30, and a result below 1 makes IsInstant true.
CMsgWindow::CMsgWindow(CUiWindow& window, CMsgWindowHost& host)
    : CMsgLog(window, host), m_wnd(host), m_nMsPerChar(theApp.m_nTextSpeed / 2) {}

// The area is kept as asked for and also cut to the window, so with a width of 640 a right edge of
// 700 becomes 640 in m_rcText. The pen is not moved.
void CMsgWindow::SetTextArea(const Rect& area) {
    m_rcTextArea = area;
    m_rcText = {area.left, area.top, std::min(area.right, m_nWidth), std::min(area.bottom, m_nHeight)};
    m_nLineStart = area.left;
    m_bTextAreaSet = 1;
}

void CMsgWindow::ResetTextArea() {
    // Both far edges lie 16 outside the window; OpenMessage cuts them back to its size when it
    // derives m_rcText.
    m_rcTextArea = {16, 16, m_nWidth + 16, m_nHeight + 16};
}

void CMsgWindow::ClearTextSurface() {
    if (m_pText) m_pText->Clear(0, 0, 0);
}

bool CMsgWindow::OpenMessage() {
    // A window already on screen keeps its pen, text and face.
    if (m_bSetUp && m_bShown) return true;
    m_nOpenBits |= 1;
    m_nWindowMode = MSG_MODE_MESSAGE;
    m_rcText = {m_rcTextArea.left, m_rcTextArea.top, std::min(m_rcTextArea.right, m_nWidth),
                std::min(m_rcTextArea.bottom, m_nHeight)};
    m_ptPen = {m_rcText.left, m_rcText.top};
    m_nLineStart = m_rcText.left;
    m_nFace = -1;
    ClearTextSurface();
    // LoadFace turns -1 into face 0, the blank one. No redraw is asked for, as Show repaints the
    // whole window.
    ShowFace(m_nFace, false);
    Show();
    return true;
}

bool CMsgWindow::CloseMessage() {
    if ((m_nOpenBits & 3) == 0) return true;
    // Bit 1 stands for the message and bit 2 for a selection. From 3 the value goes to 2, and the
    // window stays open with its items drawn; only when no bit is left is it hidden.
    m_nOpenBits &= uint8_t(~1);
    if (m_nOpenBits & 2) {
        m_nWindowMode = MSG_MODE_SELECT;
        DrawAllItems();
        return true;
    }
    m_nSelectMode = SELECT_NONE;
    m_nItemCount = 0;
    m_nWindowMode = MSG_MODE_CLOSED;
    Hide();
    ClearTextSurface();
    m_nFace = -1;
    // Taken before the window goes home, so that the place it leaves is the one repainted.
    const Rect old = ScreenRect();
    m_ptPos = m_ptHome;
    SetPosition(m_ptHome.x, m_ptHome.y);
    m_window.Repaint(IntersectRects(old, Rect{0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT}));
    return true;
}

void CMsgWindow::StartMessage(const uint8_t* stream, size_t length) {
    m_Stream = CMsgTextStream(stream, length);
    m_nRevealLeft = 0;
    m_bGradual = 1;
    m_nRunState = RUN_CODES;
    m_nPrintState = PRINT_TEXT;
    m_bWaitsOn = 1;
    m_nShownChars = 0;
    m_szRun.clear();
    m_szStringBuf.clear();
    // Only an empty text rectangle is derived anew and moves the pen; otherwise the message goes
    // on where the last one stopped.
    if (m_rcText.IsEmpty()) {
        m_rcText = {m_rcTextArea.left, m_rcTextArea.top, std::min(m_rcTextArea.right, m_nWidth),
                    std::min(m_rcTextArea.bottom, m_nHeight)};
        m_ptPen = {m_rcText.left, m_rcText.top};
    }
    m_nRunStartX = m_ptPen.x;
    m_szSlotInfo.clear();
    m_bSlotInfoFull = 0;
    m_szVoiceName.clear();
    HandleMessageId();
}

void CMsgWindow::AbortMessage() {
    if (m_nPrintState == PRINT_IDLE) return;
    m_nPrintState = PRINT_IDLE;
    m_bGradual = 1;
    m_wnd.EndTemporaryCursor();
}

bool CMsgWindow::IsSkipping() const {
    return m_wnd.IsSkippingStrict() || IsKeyDownNow(VK_CONTROL) || m_wnd.IsReadSkipping();
}

// Wider than IsSkipping: a low speed setting or a click on running text also shows text at once,
// but neither of them silences voices in IsVoiceOn.
bool CMsgWindow::IsInstant() const {
    return m_wnd.IsSkipping() || m_nMsPerChar < 1 || !m_bGradual || IsKeyDownNow(VK_CONTROL) ||
           m_wnd.IsReadSkipping();
}

void CMsgWindow::Tick() {
    if (m_wnd.IsAnyMenuOpen()) return;
    // A slide takes the whole pass, so no text is printed while the window moves.
    if (m_bSlide) {
        TickSlide();
        return;
    }
    if (IsShownAndVisible()) Update(theFrameTimer.m_dwNow, CursorClient());
    // Text stands still while the player has the window hidden. A window that is not shown at all
    // goes on, so its message can still run.
    if (m_bShown && !m_bVisible) return;
    m_rcDirty = {};
    switch (m_nPrintState) {
    case PRINT_TEXT: PrintText(); break;
    case PRINT_WAIT: TickWait(); break;
    case PRINT_LINES: PrintLines(); break;
    case PRINT_LINES_WAIT: TickLinesWait(); break;
    default: break;
    }
    // The rectangles gathered during the pass are repainted together, once.
    if (IsShownAndVisible() && !m_rcDirty.IsEmpty()) Invalidate(m_rcDirty);
}

uint32_t CMsgWindow::IdleWaitMs(uint32_t now) const {
    // The signed difference stays right when the clock wraps. With now at 1000, a time of 1016
    // gives 16 and a time already past gives 1.
    const auto until = [now](uint32_t at) { return uint32_t(std::max<int32_t>(int32_t(at - now), 1)); };
    if (m_bSlide || m_nPrintState == PRINT_LINES) return 1;
    // m_nRevealLeft counts from m_dwLastTime, not from now.
    if (m_nPrintState == PRINT_TEXT) return m_nRevealLeft > 0 ? until(m_dwLastTime + uint32_t(m_nRevealLeft)) : 1;
    if ((m_nPrintState == PRINT_WAIT || m_nPrintState == PRINT_LINES_WAIT) && (IsSkipping() || !m_bShown)) return 1;
    if (!IsActive() || !IsShownAndVisible()) return MSG_WAIT_FOR_EVENTS;
    // The bar: its opening and closing steps, and the indicator while the engine waits or skips.
    if (m_nState != MENU_STATE_RUNNING) return 1;
    if ((m_host.EngineState() == ENGINE_STATE_WAIT_INPUT || m_host.IsSkipping()) && !m_host.IsAutoMode())
        return until(m_dwIndicatorNext);
    return m_bIndicatorIdle ? MSG_WAIT_FOR_EVENTS : 1;
}

void CMsgWindow::AddDirty(const Rect& rect) {
    // An empty rectangle would otherwise pull the union towards its own edges.
    if (rect.IsEmpty()) return;
    if (m_rcDirty.IsEmpty()) {
        m_rcDirty = rect;
        return;
    }
    // 10,10 to 20,20 joined with 30,5 to 40,15 gives 10,5 to 40,20.
    m_rcDirty = {std::min(m_rcDirty.left, rect.left), std::min(m_rcDirty.top, rect.top),
                 std::max(m_rcDirty.right, rect.right), std::max(m_rcDirty.bottom, rect.bottom)};
}

void CMsgWindow::MouseDown(unsigned flags, Point screen) {
    if (IsShownAndVisible() && !m_bSlide) CSysButtonBar::OnLButtonDown(flags, screen);
    if (m_nWindowMode == MSG_MODE_SELECT) {
        // Items are found in window coordinates, so the window's place is taken off first.
        if (m_nSelectMode > SELECT_NONE) m_nPressed = ItemAt({screen.x - m_ptPos.x, screen.y - m_ptPos.y});
        return;
    }
    if (!IsShownAndVisible()) return;
    if ((m_nPrintState == PRINT_TEXT || m_nPrintState == PRINT_LINES) && m_wnd.IsVoicePlaying()) m_bWaitsOn = 0;
    // Only a press made during a wait or while skipping arms the release; MouseUp ends a wait only
    // when this is set.
    if (m_nPrintState == PRINT_WAIT || m_nPrintState == PRINT_LINES_WAIT || IsSkipping()) m_bCaptured = 1;
}

void CMsgWindow::MouseUp(unsigned flags, Point screen) {
    CSysButtonBar::OnLButtonUp(flags, screen);
    if (m_nWindowMode == MSG_MODE_SELECT) {
        SelectMouseUp({screen.x - m_ptPos.x, screen.y - m_ptPos.y});
        return;
    }
    bool endedWait = false;
    // Enter's simulated click holds no capture and has no point, yet it acts as a click does.
    if ((m_bCaptured && InClientArea(screen)) || m_wnd.IsSyntheticClick()) {
        if (IsShownAndVisible()) {
            m_bGradual = 1;
            // Only a wait ends here: a release while skipping must not restart a finished message.
            if (m_nPrintState == PRINT_LINES_WAIT) {
                ReleaseLines();
                m_nPrintState = PRINT_LINES;
                endedWait = true;
            } else if (m_nPrintState == PRINT_WAIT) {
                m_nPrintState = PRINT_TEXT;
                if (PageFull()) NewPage();
                endedWait = true;
            }
        }
        m_wnd.EndTemporaryCursor();
        m_wnd.InterruptMedia();
    }
    m_bCaptured = 0;
    if (IsShownAndVisible() && !endedWait && (m_nPrintState == PRINT_TEXT || m_nPrintState == PRINT_LINES))
        m_bGradual = 0;
}

void CMsgWindow::MouseMove(unsigned flags, Point screen) {
    CSysButtonBar::OnMouseMove(flags, screen);
    if (m_nWindowMode == MSG_MODE_SELECT) {
        SelectMouseMove({screen.x - m_ptPos.x, screen.y - m_ptPos.y});
        return;
    }
    // The cursor is left alone while the left button is held.
    if (!(flags & MK_LBUTTON_FLAG)) m_wnd.RefreshCursor();
}

void CMsgWindow::AddVoicePrefix(int character, const char* prefix) {
    if (character < 0 || character >= MSG_VOICE_CHARACTERS || !prefix) return;
    m_voicePrefixes[character].emplace_back(prefix);
}

// Several characters can match one voice, and it plays as soon as one of them has bit 2 set. If
// there were matches but all are off it stays silent; the default character decides only for a
// voice that matches no prefix.
bool CMsgWindow::IsVoiceOn(std::string_view voice) const {
    if (IsSkipping() || theApp.m_nVoiceMode == 2) return false;
    const uint8_t* bits = theSaveFile.Header().voice;
    bool matched = false;
    for (int c = 0; c < MSG_VOICE_CHARACTERS; ++c) {
        for (const std::string& prefix : m_voicePrefixes[c]) {
            if (prefix.empty() || prefix.size() > voice.size()) break;
            if (voice.compare(0, prefix.size(), prefix) != 0) continue;
            matched = true;
            if (bits[c] & 2) return true;
            break;
        }
    }
    if (matched) return false;
    return (bits[m_nDefaultCharacter] & 2) != 0;
}

void CMsgWindow::PlayVoice(std::string_view name) {
    m_wnd.StopVoice();
    // Loaded even when it will not be played; only the playing depends on the settings.
    m_wnd.LoadVoice(name);
    if (IsVoiceOn(name)) m_wnd.PlayLoadedVoice();
}

// Slides move the window's y on the game clock; a duration of 0 or less ends at once.
void CMsgWindow::StartSlide(int32_t fromY, int32_t toY, int32_t ms, bool closeAtEnd, bool hideSlide) {
    m_bSlide = 1;
    // Lets Draw paint the window during the slide even when m_bVisible is already 0.
    m_bSliding = 1;
    m_dwSlideStart = theFrameTimer.m_dwNow;
    m_nSlideMs = ms;
    m_nSlideFrom = fromY;
    m_nSlideTo = toY;
    m_bCloseAtEnd = closeAtEnd ? 1 : 0;
    m_bHideSlide = hideSlide ? 1 : 0;
    // TickSlide makes the engine ready again when the slide ends.
    m_wnd.SetEngineReady(false);
    SetY(fromY);
    // Called last, when every slide field is set, because a slide without duration finishes inside
    // this call.
    TickSlide();
}

// Unlike MoveTo this leaves m_ptHome alone, so a slide can find its way back. Old and new place
// are repainted together, and not at all when y stays the same.
void CMsgWindow::SetY(int32_t y) {
    const Rect old = ScreenRect();
    m_ptPos.y = y;
    SetPosition(m_ptPos.x, y);
    const Rect now = ScreenRect();
    const Rect both{std::min(old.left, now.left), std::min(old.top, now.top), std::max(old.right, now.right),
                    std::max(old.bottom, now.bottom)};
    const Rect shown = IntersectRects(both, Rect{0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT});
    if (!shown.IsEmpty() && !(old == now)) m_window.Repaint(shown);
}

void CMsgWindow::TickSlide() {
    // Unsigned subtraction gives the right time even when the clock has wrapped.
    const uint32_t elapsed = theFrameTimer.m_dwNow - m_dwSlideStart;
    if (m_nSlideMs > 0 && int64_t(elapsed) < m_nSlideMs) {
        // From 480 to 380 in 200 ms, the window stands at 455 after 50 ms. The product is taken in
        // 64 bits so that it cannot overflow.
        SetY(ClampToInt32(m_nSlideFrom + (int64_t(m_nSlideTo) - m_nSlideFrom) * int64_t(elapsed) / m_nSlideMs));
        return;
    }
    // The end is set outright, so a late pass cannot leave the window short of it or beyond.
    SetY(m_nSlideTo);
    m_bSlide = 0;
    m_bSliding = 0;
    m_wnd.SetEngineReady(true);
    if (m_bCloseAtEnd) {
        m_bCloseAtEnd = 0;
        // CloseMessage returns early when a selection is still open and then does not move the
        // window, so it is brought home first.
        SetY(m_ptHome.y);
        CloseMessage();
    }
    // m_bSliding is off by now and Draw leaves a hidden window out, so this repaint removes what
    // the slide still showed.
    if (!m_bVisible) m_window.Repaint(IntersectRects(ScreenRect(), Rect{0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT}));
    m_bHideSlide = 0;
}

void CMsgWindow::SlideIn(int32_t ms) {
    if (m_bSetUp && m_bShown) return;
    OpenMessage();
    // OpenMessage reports true even without a setup, so the flag itself is tested before sliding.
    if (!m_bSetUp) return;
    const int32_t home = m_ptHome.y;
    StartSlide(HIT_MAP_HEIGHT, home, ms, false, false);
}

void CMsgWindow::SlideOut(int32_t ms) {
    if (m_nWindowMode == MSG_MODE_CLOSED) return;
    // A window that cannot be seen is closed at once, without a slide.
    if (!m_bShown || !m_bVisible) {
        CloseMessage();
        CloseBar();
        return;
    }
    StartSlide(m_ptPos.y, HIT_MAP_HEIGHT, ms, true, false);
}

void CMsgWindow::SlideHide(bool hide) {
    // A slide in or out is not disturbed, but a hide or unhide slide may be turned round halfway.
    if (m_bSlide && !m_bHideSlide) return;
    if (!m_bSetUp || !m_bShown) return;
    // An effect speed of 40 gives 120 ms; at 100 the result is 0 and the window jumps.
    const int32_t ms = (100 - int32_t(theSaveFile.Header().effectSpeed)) * 2;
    if (hide) {
        if (!m_bVisible) return;
        // A press made before hiding must not end a wait when the button comes up.
        m_bCaptured = 0;
        // Halfway through a slide m_ptPos.y is only a passing position, so the place to come back
        // to is kept from before.
        if (!m_bSlide) m_nHideY = m_ptPos.y;
        m_bVisible = 0;
        StartSlide(m_ptPos.y, HIT_MAP_HEIGHT, ms, false, true);
        return;
    }
    if (m_bVisible) return;
    m_bVisible = 1;
    // Starts from where the window is now, so an unhide during the hide slide does not jump.
    StartSlide(m_ptPos.y, m_nHideY, ms, false, true);
}
