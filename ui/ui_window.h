#pragma once
// What the interface layers need from the main window: painting a rectangle
// at once, the stage and the sound system they draw and sound through, the
// sets their masks, pictures and sounds come from, message boxes, the normal cursor and the
// right-click-menu flag they set while open, and what the game is told when
// the last menu has closed. The main window implements it,
// so ui code never reaches into the application.
#include "graphics/rect.h"

#include <string>

class CFileSet;
class CImageFileSet;
class CScreen;
class CSoundSystem;

class CUiWindow {
public:
    virtual ~CUiWindow() = default;

    // Invalidates a rectangle in window coordinates and paints it at once.
    virtual void Repaint(const Rect& rect) = 0;

    // The subsystem objects; null while they do not exist.
    virtual CScreen* Stage() = 0;
    virtual CSoundSystem* SoundSystem() = 0;
    virtual CImageFileSet* ImageSet() = 0;
    virtual CFileSet* SeSet() = 0;

    // An OK message box.
    virtual void ShowNotice(const std::string& text) = 0;

    // The cursor set's normal cursor.
    virtual int NormalCursor() const = 0;
    virtual void SetNormalCursor(int id) = 0;

    virtual bool IsRightClickMenu() const = 0;
    virtual void SetRightClickMenu(bool on) = 0;

    // When the last menu has closed: the engine drops the presses it holds, and
    // the window sees the cursor where it is.
    virtual void FlushEngineInput() = 0;
    virtual void PostMouseMove(Point point) = 0;
};
