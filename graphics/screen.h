#pragma once
// The stage: 128 numbered slots, the shown slot and its view offset, the work
// surface on which the shown picture is composed, painting into the window,
// snapshots and thumbnails, the drawing log, and the transitions.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "graphics/draw_op_log.h"
#include "graphics/kan_player.h"
#include "graphics/msg_window_set_base.h"
#include "graphics/rect.h"
#include "graphics/scroll_view.h"
#include "graphics/shake.h"
#include "graphics/surface.h"
#include "graphics/text_block.h"

class CColourFade;
class CEffect;
class CStageWindow;

inline constexpr uint32_t SCREEN_SLOT_COUNT = 128;
inline constexpr int32_t SCREEN_WIDTH = 800;
inline constexpr int32_t SCREEN_HEIGHT = 600;
extern const Rect theScreenRect;

inline constexpr int32_t THUMB_WIDTH = 112;
inline constexpr int32_t THUMB_HEIGHT = 84;
inline constexpr size_t THUMB_BYTES = size_t(THUMB_WIDTH) * THUMB_HEIGHT * 3;

enum TransitionType {
    TRANS_DISSOLVE = 0,
    TRANS_WIPE_RIGHT = 1,
    TRANS_WIPE_LEFT = 2,
    TRANS_WIPE_DOWN = 3,
    TRANS_WIPE_UP = 4,
    TRANS_SANDWIPE_RIGHT = 5,
    TRANS_SANDWIPE_LEFT = 6,
    TRANS_SANDWIPE_DOWN = 7,
    TRANS_SANDWIPE_UP = 8,
    TRANS_MOSAIC_IN = 9,
    TRANS_MOSAIC_OUT = 10,
    TRANS_MOSAIC_IN_CENTER = 11,
    TRANS_MOSAIC_OUT_CENTER = 12,
    TRANS_BLINDS_ROWS = 13,
    TRANS_BLINDS_COLUMNS = 14,
    TRANS_BLOCKS_ROWS = 15,
    TRANS_BLOCKS_COLUMNS = 16,
    TRANS_CROSSFADE = 17,
    TRANS_SLIDE_H = 22,
    TRANS_SPLIT_H = 23,
    TRANS_SLIDE_V = 24,
    TRANS_SPLIT_V = 25,
    TRANS_STRIPES_A = 26,
    TRANS_STRIPES_B = 27,
};

class CScreen : private CDrawOpStage, private CKanHost {
public:
    explicit CScreen(CStageWindow* window);
    virtual ~CScreen();
    CScreen(const CScreen&) = delete;
    CScreen& operator=(const CScreen&) = delete;

    // Slots 0 and 1 and the work surface, 800x600 and black; false when one cannot be made.
    bool Init();

    bool CreateSlot(int32_t slot, int32_t w, int32_t h);
    bool LoadImage(int32_t slot, const char* name);
    void FillSlot(int32_t slot, uint8_t r, uint8_t g, uint8_t b);
    void FillSlotRect(int32_t slot, uint8_t r, uint8_t g, uint8_t b, int32_t x, int32_t y, int32_t w, int32_t h,
                      bool xorFill);
    void CopySlot(int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst, int32_t dx, int32_t dy);
    void BlitSlot(int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst, int32_t dx, int32_t dy);
    void BlendSlot(int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst, int32_t dx, int32_t dy,
                   int32_t opacity);
    void BlendSlotAlpha(int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst, int32_t dx, int32_t dy,
                        int32_t opacity);
    bool StretchSlot(int32_t mode, int32_t src, const Rect& srcRect, int32_t dst, const Rect& dstRect);
    void ShowSlot(int32_t slot, int32_t x, int32_t y);
    void HideDisplay();
    // The 112x84 thumbnail of a save slot (3 bytes a pixel, blue first, rows from the top).
    bool LoadThumbnail(const uint8_t* thumbnail, size_t size, int32_t slot, int32_t x, int32_t y);

    CSurface* GetDisplaySurface();
    CSurface* GetSlot(int32_t slot);
    Rect CopyToSlot(int32_t dst, Point destPoint, const CSurface& source, Rect sourceRect);
    void CopyWithAlphaToSlot(int32_t dst, Point destPoint, const CSurface& source, Rect sourceRect);
    // thumbName: an image to show instead of the slot (empty for none); slot -1 is the shown slot.
    void MakeThumbnail(uint8_t* buffer, int32_t slot, const char* thumbName);
    std::unique_ptr<CSurface> Snapshot();

    // Paints the window: the shown slot through the view offset (null: the whole window).
    void OnPaint(const Rect* updateRect);
    void Present(const Rect& sourceRect, Point destPoint);
    // What the window shows under rect (window coordinates), without the message windows,
    // drawn into another surface at destPoint.
    void PaintRectTo(const Rect& rect, CSurface& target, Point destPoint);

    std::vector<uint8_t> SaveDrawLog() const { return m_DrawLog.Serialize(); }
    bool ReplayDrawLog(const uint8_t* blob, size_t size) { return m_DrawLog.Replay(blob, size); }
    const CDrawOpLog& DrawLog() const { return m_DrawLog; }

    void Transition(int32_t srcSlot, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dx, int32_t dy,
                    int32_t duration, int32_t p1, int32_t p2, int32_t p3, int32_t p4, int32_t type);
    // Fades the shown area from a colour to slot's picture (slot >= 0) or to the colour (slot < 0);
    // resumes the engine.
    void FadeColor(int32_t duration, int32_t slot, uint8_t r, uint8_t g, uint8_t b);
    // The fade out that runs beside the main loop: started here, stepped once a pass until
    // StepFadeJob answers false. False when nothing was started.
    bool StartFadeJob(int32_t duration, uint8_t r, uint8_t g, uint8_t b);
    bool StepFadeJob();
    void EndFadeJob();
    // variant 0 soft edge, 1 hard edge, 2 per-pixel delay; maskName names the data file.
    void RuleTransition(int32_t variant, int32_t slot, int32_t t1, int32_t p, int32_t t2, const char* maskName);
    // The player's request to cut an effect short.
    bool IsAdvanceRequested();

    // Stage text: the font settings and the block layout the scenario sets.
    // Sizes are kept within 1..256, the layout as MakeTextBlockLayout keeps it.
    void SetFontSize(int32_t size);
    void SetFontStyle(bool bold, bool italic);
    void SetTextBlockLayout(int32_t wrap, int32_t continuationLine, int32_t indent, int32_t maximum, bool smooth);
    // Word-wrapped text up to its first zero byte and at most the maximum length,
    // cut by bytes but never inside a two-byte character.
    void DrawTextBlock(int32_t slot, int32_t x, int32_t y, std::string_view text);
    // Text at a point with the stage's italic flag; colour is 0x00RRGGBB. outRect gets
    // {x, y, x + bytes x size, y + size}. False without a surface, a text or outRect.
    bool DrawTextAt(CSurface* surface, int32_t x, int32_t y, const char* text, bool smooth, Rect* outRect,
                    int32_t size, uint32_t colour, bool bold);
    // The stage text stream of a scenario command.
    void DrawTextStream(int32_t slot, int32_t x, int32_t y, const uint8_t* stream, size_t length);
    // A scenario variable's value as digits (Shift-JIS full width, or ASCII).
    std::string FormatNumber(int32_t variable, int32_t width, bool zeroPad, bool halfWidth);

    int32_t FontSize() const { return m_nFontSize; }
    bool IsFontBold() const { return m_bFontBold != 0; }
    bool IsFontItalic() const { return m_bFontItalic != 0; }
    const TextBlockLayout& TextLayout() const { return m_TextLayout; }
    ColorRef TextColour() const { return MakeRgb(m_TextColour[0], m_TextColour[1], m_TextColour[2]); }

    // The message windows. The stage takes the set, makes its windows, and keeps it
    // for good; without a set (or when its windows cannot be made) it goes on without them.
    void AttachMsgWindows(std::unique_ptr<CMsgWindowSetBase> set);
    CMsgWindowSetBase* MsgWindows() { return m_pMsgWindows.get(); }
    // Forwarders that do more than pass a call on; without a set they do nothing and answer 0.
    // The text is cut to the 255 bytes a window's string slot holds.
    void SetStringSlot(int w, int slot, const uint8_t* text, size_t length);
    void SlideHideAllWindows(bool hide);
    void CloseAllMessageWindows();
    void CloseAllSelectWindows();
    // 1 when a window is shown, else 2 when one is hidden by the player, else 0.
    int GetWindowsShowState();
    void TickWindows();
    bool IsAnyWindowWaitingClick();
    bool IsAnyWindowSliding();
    void AbortAllMessages();
    uint32_t GetShownCharCount();
    void SetShownCharCount(uint32_t count);
    void OnWindowsLButtonDown(unsigned flags, Point point);
    void OnWindowsLButtonUp(unsigned flags, Point point);
    void OnWindowsMouseMove(unsigned flags, Point point);
    void OnWindowKeyDown(int key);
    void OnWindowKeyUp(int key);
    void ResetWindowsHover(Point point);
    // Frame animations, scroll views and screen shakes.
    CKanPlayer& Kan() { return m_Kan; }
    const CKanPlayer& Kan() const { return m_Kan; }
    // One step of the animation player; true when a frame was shown.
    bool UpdateAnimation(uint32_t now) { return m_Kan.Step(now); }
    // The running scroll's or shake's step, on every pass with the game clock.
    void OnTick(uint32_t now);
    // Milliseconds until OnTick has work again (0: none runs).
    uint32_t TickWaitMs(uint32_t now) const;
    bool StartScroll(int32_t mode, int32_t slot, const Rect& sourceRect, const Rect& viewRect, Point start, Point end,
                     int32_t duration);
    void OnScrollClick();
    bool BeginScrollDrag(Point point);
    // buttons: the mouse buttons held, 1 the left one alone.
    void OnScrollDrag(unsigned buttons, Point point);
    void ScrollStep(int32_t dx, int32_t dy, bool commit);
    bool StartQuake(int32_t count, int32_t dx, int32_t dy, int32_t duration);
    bool IsScrolling() const { return m_bScrolling != 0; }
    bool IsScrollClicked() const { return m_Scroll.clicked != 0; }
    bool IsQuaking() const { return m_bQuake != 0; }
    uint8_t TickMode() const { return m_nTickMode; }
    const ScrollState& Scroll() const { return m_Scroll; }

    bool IsDisplayOn() const { return m_bDisplayOn != 0; }
    uint32_t DisplayedSlot() const { return m_nDisplayedSlot; }
    Point ViewOffset() const { return m_ptView; }
    bool InTransition() const { return m_bTransition != 0; }

private:
    // CDrawOpStage, for the log.
    CSurface* SlotSurface(uint32_t slot) override;
    bool RecreateSlot(uint32_t slot, int32_t w, int32_t h) override;
    bool LoadSlotImage(uint32_t slot, const char* name) override;
    std::unique_ptr<CSurface> ReadImage(const char* name) override;
    void RepaintAll() override;

    // CKanHost, for the animation player.
    bool ReadKanFile(const char* name, std::vector<uint8_t>& out) override;
    CSurface* KanTargetSlot() override { return GetDisplaySurface(); }
    void RepaintKanWindow() override;
    void RepaintKanSlot(const Rect& slotRect) override { RepaintSlotRect(m_nDisplayedSlot, slotRect); }
    void PlayKanSound(int slot, bool loop) override;
    uint32_t KanGameClock() override;

    void ScrollTick(uint32_t now);
    void QuakeTick(uint32_t now);
    void EndScroll();
    // The viewport's corner limited to the source bounds.
    Point ClampToBounds(Point p) const;
    // OnPaint while a shake runs: the shifted picture and the black bands.
    void PaintQuake();

    // Slot numbers: the strict form takes 0..127 only, the wrapping form reduces modulo 128.
    static bool StrictSlot(int32_t slot, uint32_t& out);
    static bool WrappedSlot(int32_t slot, uint32_t& out);
    // Puts an image into a slot by the loading rules; false leaves the slot as it was.
    bool PlaceImage(uint32_t slot, std::unique_ptr<CSurface> image);
    // Repaints a rectangle of a slot when it is the shown one.
    void RepaintSlotRect(uint32_t slot, const Rect& rect);
    // BlendSlot, or with the source's alpha plane BlendSlotAlpha.
    void BlendSlotWith(bool alpha, int32_t src, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dst, int32_t dx,
                       int32_t dy, int32_t opacity);
    bool DrawTextCore(CSurface* surface, int32_t x, int32_t y, const char* text, bool smooth, Rect* outRect,
                      int32_t size, uint32_t colour, bool bold, int32_t spacing, int32_t extraHeight);
    // The window's picture as a surface, for drawing straight into the window.
    CSurface& WindowSurface();
    void ShowWindow(const Rect& windowRect);

    // Transitions.
    void PresentTransRect(const Rect& slotRect);
    // False when the program is to close: the transition then ends at once.
    bool WaitUntil(uint32_t deadline);
    void CopyTransPixel(int32_t x, int32_t y) {
        const uint8_t* s = m_pTransSourceBits + size_t(y) * m_nTransSourcePitch;
        uint8_t* d = m_pTransDestBits + size_t(y) * m_nTransDestPitch + size_t(x) * 4;
        // An 8-bit source pixel is read as its 4-byte palette record.
        const uint8_t* p = m_nTransSourceBytes == 1 ? m_pTransPalette + size_t(s[x]) * 4 : s + size_t(x) * 4;
        d[0] = p[0];
        d[1] = p[1];
        d[2] = p[2];
        d[3] = p[3];
    }
    void CopyTransRect(const Rect& rel);
    void Dissolve(int32_t d);
    void Wipe(int32_t d, bool forward, bool columns);
    void SandWipe(int32_t d, bool forward, bool columns);
    void DrawMosaicLevel(int32_t b, bool centre);
    void MosaicIn(int32_t d, bool centre);
    void MosaicOut(int32_t d, bool centre);
    // Copies a band of the transition (relative to its corner) and presents it.
    void CopyTransBand(const Rect& rel);
    // The bands (relative to the corner) of one step; clips them in place.
    void CopyTransBands(std::vector<Rect>& bands);
    void Blinds(int32_t d, int32_t p1, int32_t p2, bool rows);
    void BlockSweep(int32_t d, int32_t p1, int32_t p2, bool rows);
    // False when the pictures could not be made: the caller cuts to the new one.
    bool Crossfade(int32_t d);
    void RunEffect(CEffect& effect);
    void RunWipeTransition(int32_t d, int32_t p2, int32_t p3, int32_t p4);
    void RunSplitTransition(int32_t d, int index);
    // Puts the fade picture into the window at m_rcFade's corner.
    void ShowFadeImage();
    void FinishFadeJob();
    void RunRuleFrames(const CSurface& source, int32_t variant, int64_t t1, bool invert, int64_t t2,
                       const std::vector<uint8_t>& mask);

    CStageWindow* m_pWindow;
    CDrawOpLog m_DrawLog;
    uint32_t m_bDisplayOn = 0;
    uint32_t m_nDisplayedSlot = 0;
    Point m_ptView{};

    // The running transition.
    int32_t m_nTransSlot = 0;
    Rect m_rcTransSource{};
    Point m_ptTransDest{};
    int32_t m_nTransWidth = 0, m_nTransHeight = 0;
    const uint8_t* m_pTransSourceBits = nullptr;
    uint8_t* m_pTransDestBits = nullptr;
    const uint8_t* m_pTransPalette = nullptr;
    size_t m_nTransSourcePitch = 0, m_nTransDestPitch = 0;
    uint8_t m_nTransSourceBytes = 4;

    std::unique_ptr<CSurface> m_pSlots[SCREEN_SLOT_COUNT];
    std::unique_ptr<CSurface> m_pWork;
    CSurface m_WindowView;
    uint8_t m_bTransition = 0;
    // The picture a colour fade, crossfade or rule transition shows, and where in the window.
    CSurface* m_pFadeImage = nullptr;
    Rect m_rcFade{};
    std::unique_ptr<CColourFade> m_pFadeJob;
    uint32_t m_nFadeJobStart = 0;
    bool m_bFadeJobShown = false;

    // Frame animation, scroll view and screen shake.
    CKanPlayer m_Kan{this};
    uint8_t m_nTickMode = TICK_NONE;
    ScrollState m_Scroll;
    uint8_t m_bScrolling = 0;
    QuakeState m_Quake;
    uint8_t m_bQuake = 0;

    // Stage text settings.
    uint8_t m_TextColour[3] = {255, 255, 255};
    int32_t m_nFontSize = 16;
    uint8_t m_bFontBold = 1;
    uint8_t m_bFontItalic = 0;
    TextBlockLayout m_TextLayout;

    // Last, so it goes first: the windows draw on the stage's surfaces to the end.
    std::unique_ptr<CMsgWindowSetBase> m_pMsgWindows;
};
