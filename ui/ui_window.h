#pragma once
// What the interface layers need from the main window: painting a rectangle
// at once, the stage and the sound system they draw and sound through, the
// sets their masks, pictures and sounds come from, message boxes, the normal cursor and the
// right-click-menu flag they set while open, and what the game is told when
// the last menu has closed. The main window implements it,
// so ui code never reaches into the application.
#include "graphics/rect.h"

#include <cstdint>
#include <string>

class CFileSet;
class CImageFileSet;
class CMixer;
class CScreen;
class CSoundSystem;
class CSurface;
struct SlotDate;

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
    virtual CFileSet* VoiceSet() = 0;
    virtual CMixer* Mixer() = 0;

    // The menu manager's background picture and thumbnail strip, message
    // window 0's frame surface; null while they do not exist.
    virtual CSurface* MenuBackground() = 0;
    virtual CSurface* ThumbnailStrip() = 0;
    virtual CSurface* WindowFrameSurface() = 0;

    // The effect speed of the save header, 0..100.
    virtual int EffectSpeed() = 0;
    // The player asks to cut an effect short.
    virtual bool IsAdvanceRequested() = 0;
    // A fade that holds the window's thread waits here: up to ms, the window
    // kept alive meanwhile. False once the program is to close.
    virtual bool WaitInEffect(uint32_t ms) = 0;

    // The 160 info bytes of a used save slot (-1: the current ones); false
    // for a slot without a save.
    virtual bool GetSlotInfo(int slot, char* block) = 0;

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

    // What the menus ask of the window and the game: the close request and the
    // window's own commands, the screen mode, scenario variables, the skip
    // state, and quick save and quick load. A window without a game (a
    // benchmark's) answers as one where nothing is allowed.
    virtual void PostClose() {}
    virtual void PostCommand(int) {}
    virtual void SwitchScreenMode(bool) {}
    virtual void SetVariable(int, int32_t) {}
    virtual bool IsSkipping() { return false; }
    virtual uint8_t ReadSkipFlags() { return 0; }
    // The message windows reveal text at the text-speed setting.
    virtual bool IsTextSpeedOn() { return false; }
    virtual bool IsQuickSaveEnabled() const { return false; }
    virtual bool IsQuickLoadEnabled() const { return false; }
    virtual void SetQuickSaveEnabled(bool) {}
    virtual void SetQuickLoadEnabled(bool) {}
    // Whether a quick-save slot holds a save, the newest one loaded (false,
    // with the game as it was, when it could not be), and the answer to the
    // quick-load question.
    virtual bool HasQuickSave() { return false; }
    virtual bool QuickLoad() { return false; }
    virtual void OnQuickLoadAnswer(int) {}

    // The save slots 0 to 59, for the save and load screens; without the game
    // behind them there is no save.
    virtual int FindNewestSlot() { return -1; }
    virtual bool IsSlotUsed(int) { return false; }
    // A slot's date, or the local time for -1; false for a slot without a save.
    virtual bool GetSlotDate(int, SlotDate&) { return false; }
    // A save with the displayed picture as its thumbnail; false when nothing
    // was saved (the save has told the player).
    virtual bool SaveSlot(int) { return false; }
    // A load into the running game; false, with the game as it was, when the
    // slot could not be loaded.
    virtual bool LoadGame(int) { return false; }
    // Copies a used slot's thumbnail into its row of the thumbnail strip.
    virtual bool LoadSlotThumbnail(int) { return false; }
    // The image a save's thumbnail shows instead of the stage; empty for none.
    virtual std::string ThumbImage() { return {}; }
};
