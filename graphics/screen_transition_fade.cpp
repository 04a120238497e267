// Colour fades of the shown area and the rule-mask transitions.
#include <algorithm>
#include <cerrno>
#include <string>

#include "graphics/effect_colour_fade.h"
#include "graphics/effect_kernels.h"
#include "graphics/effect_rule_mask.h"
#include "graphics/screen.h"
#include "graphics/stage_window.h"
#include "platform/clock.h"

namespace {

// Plays colour fades and rule-mask transitions by blending frames in a work surface, which
// m_pFadeImage points at for as long as the frames run. ShowFadeImage puts each frame in the
// window, while the shown slot keeps its old picture until the frames are over and is then changed
// and logged in one go. FadeColor and RuleTransition wait inside their own loops. The fade job
// spreads the same colour fade over repeated StepFadeJob calls, and whatever ends it goes through
// FinishFadeJob.
uint32_t Now() { return platform::NowMs(); }

// Rule times beyond ten minutes are taken as ten minutes.
constexpr int64_t MAX_RULE_TIME = 600000;
// A slow frame moves a rule transition on by this much at most.
constexpr int64_t MAX_RULE_STEP = 200;
// A frame each 8 ms gives every frame of a 60 Hz or faster display a fresh picture
// without blending pictures nobody sees.
constexpr uint32_t RULE_FRAME_MS = 8;

// The message takes errno as it stands when this runs, so build it before another library call can
// change the value.
std::string WithCode(const char* text) { return std::string(text) + "(Code = " + std::to_string(errno) + ")"; }

}  // namespace

// A slot of 0 or more fades that picture in, its number wrapped by SCREEN_SLOT_COUNT; a negative
// slot fades the current view out to the colour. With a window, each way out calls ResumeEngine,
// and a new early return must do so too.
void CScreen::FadeColor(int32_t d, int32_t slot, uint8_t r, uint8_t g, uint8_t b) {
    d = std::max(d, 0);
    CSurface* shown = GetDisplaySurface();
    const bool fadeIn = slot >= 0;
    const uint32_t src = fadeIn ? uint32_t(slot) % SCREEN_SLOT_COUNT : 0;
    const CSurface* from = fadeIn ? m_pSlots[src].get() : shown;
    // Without a shown picture there is nothing to fade, draw or record.
    if (!shown || !m_bDisplayOn) {
        if (m_pWindow) {
            if (!m_pWindow->IsClosing()) m_pWindow->Repaint(nullptr);
            m_pWindow->ResumeEngine();
        }
        return;
    }
    CColourFade fade;
    if (!fade.Prepare(from, fadeIn ? Point{} : m_ptView, fadeIn, r, g, b, d)) {
        if (m_pWindow) {
            m_pWindow->ShowError(WithCode("ワークの作成に失敗しました。\nメモリ不足の可能性があります。"));
            m_pWindow->ResumeEngine();
        }
        return;
    }
    m_pFadeImage = &fade.Work();
    m_rcFade = theScreenRect;
    m_bTransition = 1;
    const uint32_t t0 = Now();
    // With d at 0 the loop is skipped and the final picture is set directly. Frame times count
    // from t0, so a late frame does not push the later ones back. A failed wait only ends the
    // frames; the slot and the log are still brought up to date below.
    while (d > 0 && WaitUntil(t0 + fade.NextFrameAt())) {
        if (!fade.Frame(Now() - t0)) continue;
        ShowFadeImage();
        if (fade.IsAtEnd() || IsAdvanceRequested()) break;
    }
    // The pointer leads into the local fade object, so it must be cleared before this method
    // returns.
    m_pFadeImage = nullptr;
    m_bTransition = 0;
    // The far edges are added in 64 bits and clamped, so a view close to the int32_t limit cannot
    // wrap round.
    Rect area{m_ptView.x, m_ptView.y, ClampToInt32(int64_t(m_ptView.x) + SCREEN_WIDTH),
              ClampToInt32(int64_t(m_ptView.y) + SCREEN_HEIGHT)};
    if (fadeIn) {
        Point at = m_ptView;
        Rect all = fade.Picture().Bounds();
        shown->Copy(at, fade.Picture(), all);
        // The picture is the slot over black: a smaller or missing slot leaves black around it.
        const bool whole = from && from->Width() >= SCREEN_WIDTH && from->Height() >= SCREEN_HEIGHT;
        // The black fill is logged before the slot's transition, so that a replay in this order
        // lays the picture over the black.
        if (!whole) m_DrawLog.RecordFillRect(m_nDisplayedSlot, area.left, area.top, SCREEN_WIDTH, SCREEN_HEIGHT, 0, 0, 0);
        if (from) m_DrawLog.RecordTransition(m_nDisplayedSlot, area.left, area.top, SCREEN_WIDTH, SCREEN_HEIGHT, src, 0, 0);
    } else {
        shown->FillRectRGB(area, r, g, b);
        m_DrawLog.RecordFillRect(m_nDisplayedSlot, m_ptView.x, m_ptView.y, SCREEN_WIDTH, SCREEN_HEIGHT, r, g, b);
    }
    if (m_pWindow) {
        if (!m_pWindow->IsClosing()) {
            m_pWindow->Repaint(nullptr);
            m_pWindow->ShowNow();
        }
        m_pWindow->ResumeEngine();
    }
}

// Starts a fade out to the colour that runs through StepFadeJob, and returns whether a job was
// started. An earlier job is finished first, so its colour is in the slot before the new fade
// reads it. This happens even when d is 0 or less and no new job follows.
bool CScreen::StartFadeJob(int32_t d, uint8_t r, uint8_t g, uint8_t b) {
    EndFadeJob();
    if (d <= 0) return false;
    CSurface* shown = GetDisplaySurface();
    // Without a shown picture the job only keeps the fade's time, for the music.
    m_bFadeJobShown = shown && m_bDisplayOn;
    auto fade = std::make_unique<CColourFade>();
    if (!fade->Prepare(m_bFadeJobShown ? shown : nullptr, m_ptView, false, r, g, b, d)) {
        if (m_pWindow) m_pWindow->ShowError(WithCode("ワークの作成に失敗しました。\nメモリ不足の可能性があります。"));
        return false;
    }
    m_pFadeJob = std::move(fade);
    // The time is taken after Prepare, so the setup does not use up part of the fade.
    m_nFadeJobStart = Now();
    if (m_bFadeJobShown) {
        m_pFadeImage = &m_pFadeJob->Work();
        m_rcFade = theScreenRect;
        m_bTransition = 1;
    }
    return true;
}

// Returns true while the job still has time to run. False means that there was no job or that this
// call finished it.
bool CScreen::StepFadeJob() {
    if (!m_pFadeJob) return false;
    if (m_pWindow && m_pWindow->IsClosing()) {
        FinishFadeJob();
        return false;
    }
    // Frame stands first in the condition, so a job that is not shown is still moved on with the
    // time.
    if (m_pFadeJob->Frame(Now() - m_nFadeJobStart) && m_bFadeJobShown) ShowFadeImage();
    if (m_pFadeJob->IsAtEnd() || IsAdvanceRequested()) {
        FinishFadeJob();
        return false;
    }
    return true;
}

void CScreen::EndFadeJob() {
    if (m_pFadeJob) FinishFadeJob();
}

// Needs a live job. The colour is read before the reset destroys it, and m_pFadeImage is cleared
// before the work surface it points at goes.
void CScreen::FinishFadeJob() {
    const uint8_t r = m_pFadeJob->Red(), g = m_pFadeJob->Green(), b = m_pFadeJob->Blue();
    m_pFadeImage = nullptr;
    m_bTransition = 0;
    m_pFadeJob.reset();
    if (!m_bFadeJobShown) return;
    // The shown slot may have gone meanwhile.
    if (CSurface* shown = GetDisplaySurface()) {
        Rect area{m_ptView.x, m_ptView.y, ClampToInt32(int64_t(m_ptView.x) + SCREEN_WIDTH),
                  ClampToInt32(int64_t(m_ptView.y) + SCREEN_HEIGHT)};
        shown->FillRectRGB(area, r, g, b);
        // Recorded too, so that a save made afterwards shows the colour.
        m_DrawLog.RecordFillRect(m_nDisplayedSlot, m_ptView.x, m_ptView.y, SCREEN_WIDTH, SCREEN_HEIGHT, r, g, b);
    }
    if (m_pWindow && !m_pWindow->IsClosing()) {
        m_pWindow->Repaint(nullptr);
        m_pWindow->ShowNow();
    }
}

// Blocks until the change is done. Variants other than 0 to 2 skip the frames, but once the first
// check has passed, the picture is always copied and logged.
void CScreen::RuleTransition(int32_t variant, int32_t slot, int32_t t1, int32_t p, int32_t t2, const char* maskName) {
    uint32_t src;
    CSurface* shown = GetDisplaySurface();
    if (!WrappedSlot(slot, src) || !m_pSlots[src] || !shown || !m_bDisplayOn) return;
    const CSurface& source = *m_pSlots[src];
    int64_t time1 = t1;
    // Only variant 1 takes a negative time by its size: -500 becomes 500 there, and 0 for the
    // others.
    if (variant == 1 && time1 < 0) time1 = -time1;
    time1 = std::clamp<int64_t>(time1, 0, MAX_RULE_TIME);
    const int64_t time2 = std::clamp<int64_t>(t2, 0, MAX_RULE_TIME);
    if (variant >= 0 && variant <= 2 && !(variant == 1 && time1 == 0)) {
        std::vector<uint8_t> file, mask;
        // Without the mask the picture changes at once, as the log will show it.
        if (m_pWindow && m_pWindow->ReadDataFile(maskName ? maskName : "", file) &&
            ReadRuleMask(file.data(), file.size(), mask)) {
            m_bTransition = 1;
            // Only the low byte of p counts, so 256 does not invert.
            RunRuleFrames(source, variant, time1, uint8_t(p) != 0, time2, mask);
            m_bTransition = 0;
        }
    }
    Point at{};
    Rect all{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    shown->Copy(at, source, all);
    m_DrawLog.RecordTransition(m_nDisplayedSlot, 0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, src, 0, 0);
    if (m_pWindow && !m_pWindow->IsClosing()) {
        m_pWindow->Repaint(nullptr);
        m_pWindow->ShowNow();
    }
}

// Each frame is blended afresh from the two untouched pictures, so rounding does not build up from
// frame to frame. If a surface cannot be made, no frame is shown and the caller still makes the
// final copy.
void CScreen::RunRuleFrames(const CSurface& source, int32_t variant, int64_t t1, bool invert, int64_t t2,
                            const std::vector<uint8_t>& mask) {
    CSurface work, newPicture, oldPicture;
    if (!work.Create32Bit(SCREEN_WIDTH, SCREEN_HEIGHT, false) ||
        !newPicture.Create32Bit(SCREEN_WIDTH, SCREEN_HEIGHT, false) ||
        !oldPicture.Create32Bit(SCREEN_WIDTH, SCREEN_HEIGHT, false))
        return;
    const Rect window{0, 0, SCREEN_WIDTH, SCREEN_HEIGHT};
    Point at{};
    Rect from = window;
    work.Copy(at, *GetDisplaySurface(), from);
    at = {};
    from = window;
    oldPicture.Copy(at, *GetDisplaySurface(), from);
    at = {};
    from = window;
    newPicture.Copy(at, source, from);
    if (m_pMsgWindows) {
        // Drawn into both pictures, the message windows stay in place through the blend instead of
        // fading in or out.
        m_pMsgWindows->DrawAll(oldPicture, {0, 0}, window);
        m_pMsgWindows->DrawAll(newPicture, {0, 0}, window);
    }
    m_pFadeImage = &work;
    m_rcFade = window;
    // Variant 2 adds 255 times t2: with t1 at 500 and t2 at 10 it runs for 3050 ms.
    const int64_t total = variant == 2 ? t1 + 255 * t2 : t1;
    RuleWeights weights;
    uint32_t last = Now();
    int64_t acc = 0;
    while (acc < total) {
        const uint32_t now = Now();
        // Time is added up frame by frame instead of read from the start: a stall of 500 ms adds
        // 200, so the transition lasts longer rather than jumping ahead.
        acc += std::min<int64_t>(now - last, MAX_RULE_STEP);
        last = now;
        SetRuleWeights(weights, variant, acc, t1, invert, t2);
        for (int32_t y = 0; y < SCREEN_HEIGHT; ++y) {
            const size_t row = size_t(y) * SCREEN_WIDTH;
            RuleBlendRow(work.Row(y), oldPicture.Row(y), newPicture.Row(y), mask.data() + row, SCREEN_WIDTH, weights);
        }
        // The blended frame need not be shown here, as the caller puts up the finished picture
        // next.
        if (IsAdvanceRequested()) break;
        ShowFadeImage();
        // The wait counts from the start of the frame, so the time spent blending is part of the 8
        // ms.
        if (acc >= total || !WaitUntil(now + RULE_FRAME_MS)) break;
    }
    m_pFadeImage = nullptr;
}
