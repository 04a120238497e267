#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "app/main_loop.h"
#include "app/main_wnd.h"

// While an animation plays, 0 gives the next turn to the frame tick and 1 to the animation step.
uint8_t theAnimToggle = 0;
uint32_t theLastTickTime = 0;
uint32_t theLastStepTime = 0;
bool theQuitRequested = false;

namespace {

constexpr uint32_t FRAME_MS = 17;
constexpr uint32_t ANIM_UPDATE_MS = 50;
constexpr uint32_t ANIM_GAP_MS = 10;

// Moves the stamp by whole 50 ms periods only: from 1000 at time 1130 it goes to 1100, at 1030 it
// stays.
void MoveUpdateGrid(uint32_t now) { theApp.m_dwLastUpdate = now - (now - theApp.m_dwLastUpdate) % ANIM_UPDATE_MS; }

}  // namespace

bool RunFrameTickIfDue(uint32_t now) {
    const uint32_t since = now - theApp.m_dwLastFrameTick;
    if (since <= FRAME_MS) return false;
    theMainWnd->OnFrameTick(since / FRAME_MS, now);
    // Keeps the remainder for the next tick: after 40 ms two frames are reported and 6 ms stay
    // owed.
    theApp.m_dwLastFrameTick = now - since % FRAME_MS;
    return true;
}

bool CGameApp::OnIdle(long) {
    if (theQuitRequested || !theMainWnd) return false;
    // An engine that stopped on an error has told the player why; the program
    // ends even while another window (that message's own box) has the focus
    // or the window is minimised, when no pass would ever run its step.
    if (theMainWnd->HasEngineStopped()) {
        theMainWnd->DestroyWindow();
        theQuitRequested = true;
        return false;
    }
    if (!theMainWnd->m_bActive) return false;
    theMainWnd->ReleaseSkipKeys();
    if (theInput) theInput->Update();
    theFrameTimer.Tick();
    const uint32_t now = theFrameTimer.m_dwNow;

    const bool animating = theMainWnd->IsAnimationPlaying();
    bool tickRan = false, frameShown = false;
    if (!animating) {
        theAnimToggle = 0;
        theLastTickTime = theLastStepTime = 0;
        RunFrameTickIfDue(now);
        theMainWnd->UpdateFrame(now);
        MoveUpdateGrid(now);
    } else {
        const bool tooSoon = (theLastTickTime && now - theLastTickTime < ANIM_GAP_MS) ||
                             (theLastStepTime && now - theLastStepTime < ANIM_GAP_MS);
        const uint8_t toggle = theAnimToggle;
        if (!tooSoon && toggle == 0) {
            tickRan = RunFrameTickIfDue(now);
            if (!tickRan) frameShown = theMainWnd->StepAnimation(now);
        }
        if (!tooSoon && toggle == 1) frameShown = theMainWnd->StepAnimation(now);
        if (now - m_dwLastUpdate > ANIM_UPDATE_MS) {
            theMainWnd->UpdateFrame(now);
            MoveUpdateGrid(now);
        }
        if (!tooSoon && toggle == 1 && !frameShown) tickRan = RunFrameTickIfDue(now);
    }

    if (theMainWnd->IsVisible() && !theMainWnd->IsMinimized() && !theMainWnd->RunEngineStep(now)) {
        theMainWnd->DestroyWindow();
        theQuitRequested = true;
    }
    if (animating) {
        if (tickRan) {
            theLastTickTime = now ? now : 1;
            theAnimToggle = 1;
        }
        if (frameShown) {
            theLastStepTime = now ? now : 1;
            theAnimToggle = 0;
        }
    }
    return true;
}
