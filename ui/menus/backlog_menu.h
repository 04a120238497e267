#pragma once
// The backlog: the messages message window 0 has logged, five entries to a
// screen, each with its speaker's icon as a button that replays the voice,
// two buttons that scroll by one entry and a scroll bar with a thumb to drag.
// It opens on the newest entry and closes past it.
#include <cstdint>

#include "ui/layer/sys_menu.h"

class CMsgWindowSet;

class CBacklogMenu : public CSysMenu {
public:
    enum : int { BUTTON_OLDER = 5, BUTTON_BAR = 6, BUTTON_NEWER = 7 };
    static constexpr int PLACES = 5;

    explicit CBacklogMenu(CUiWindow& window);

    bool Open() override;
    void OnOpening() override;
    void OnClosed() override;
    int MapHit(int button) override;
    void OnLButtonDown(unsigned flags, Point point) override;
    void OnRButtonDown(unsigned flags, Point point) override;
    bool OnMouseMove(unsigned flags, Point point) override;
    void OnMouseWheel(unsigned flags, int delta, Point point) override;
    void OnEscKeyDown(int key) override;
    void OnUpKeyDown(int key) override;
    void OnDownKeyDown(int key) override;
    void OnPageUpKeyDown(int key) override;
    void OnPageDownKeyDown(int key) override;
    void OnHomeKeyUp(int key) override;
    void OnEndKeyUp(int key) override;
    void OnButton(int button) override;
    void DrawButtonNormal(int button, bool sound) override;
    void DrawButtonHover(int button, bool sound) override;
    void DrawButtonPressed(int button, bool sound) override;

    // The page from m_nFirst into a layer: the thumb's look as its cell, the
    // looks of the two arrow buttons, and where a dragged thumb is (null: none).
    void DrawPage(int target, int thumbCell, int olderLook, int newerLook, const Point* drag);
    void Close();
    bool EntryHasVoice(int entry);

    int32_t First() const { return m_nFirst; }
    int32_t Count() const { return m_nCount; }
    bool IsDragging() const { return m_bDragging != 0; }
    Point Thumb() const { return m_ptThumb; }

private:
    CMsgWindowSet* Log();
    int Character(int entry);
    bool AtNewest() const { return m_nFirst >= (m_nCount > 0 ? m_nCount - 1 : 0); }
    // Moves the first entry shown and draws the page on screen.
    void Scroll(int first);
    void PressByKey(int button);
    void DrawPart(int target, int cell, int x, int y);
    void DrawLook(int button, int look, bool sound);
    int ThumbHeight() const;

    int32_t m_nFirst = 0;
    int32_t m_nCount = 0;
    uint8_t m_bBarPressed = 0;
    uint8_t m_bDragging = 0;
    Point m_ptThumb{728, 33};
    Point m_ptDragLast;
    Point m_ptPanel;
    LayerBlitRec m_recPanel = {};
    LayerBlitRec m_recFaceBox[PLACES] = {};
};
