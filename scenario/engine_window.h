#pragma once
// What the engine needs from the main window that owns it: message boxes, the
// close request, the menus' and animations' state, painting and the per-pass
// update, the stage, the sound system and the mixer, the cursor set, the sets
// it plays from, and the window flags its waits and system values set. The
// main window implements it, so scenario code never reaches into the application.
#include <cstdint>
#include <functional>
#include <string>

class CCdAudio;
class CCursorWindow;
class CFileSet;
class CMixer;
class CMoviePlayer;
class CScreen;
class CSelectWnd;
class CSoundSystem;

class CEngineWindow {
public:
    virtual ~CEngineWindow() = default;

    // A message box; kinds and answers as core/message_box.h names them.
    virtual int ShowMessage(const std::string& text, unsigned type) = 0;
    virtual void PostClose() = 0;
    virtual bool IsClosing() const = 0;
    virtual bool IsAnyMenuOpen() const = 0;
    virtual bool IsAnimationPlaying() const = 0;
    // Invalidates the whole window and paints it at once.
    virtual void Repaint() = 0;
    // The per-pass update, for loops that wait inside a command.
    virtual void UpdateFrame(uint32_t now) = 0;
    // Such a loop's wait: the player's input is read meanwhile and kept for the
    // main loop. False once a close request waits: the loop ends now.
    virtual bool WaitInBlockingLoop(uint32_t ms) = 0;
    // The stage's fade job beside a music fade-out, while the main loop goes
    // on: each pass steps the job, the right-click menu is off meanwhile, and
    // afterwards the per-pass update stops the music and resumes the engine.
    virtual void StartPendingFade() = 0;

    // The subsystem objects; null while they do not exist.
    virtual CScreen* Stage() = 0;
    virtual CSoundSystem* SoundSystem() = 0;
    virtual CMixer* Mixer() = 0;
    // The CD and movie players; a window without them (the tests' fakes) has none.
    virtual CCdAudio* CdAudio() { return nullptr; }
    virtual CMoviePlayer* MoviePlayer() { return nullptr; }

    // The cursor set: the normal cursor, and the temporary one while a voice plays.
    virtual void SetNormalCursor(int id) = 0;
    virtual void SetTemporaryCursor(int id) = 0;
    virtual void EndTemporaryCursor() = 0;
    // Shows that cursor at once, as a movie start does.
    virtual void ShowCursorNow(int) {}
    // The cursor, click-area and choice commands' side of the window; null without one.
    virtual CCursorWindow* CursorWindow() { return nullptr; }

    // The sets the sound commands play from; null while they do not exist.
    virtual CFileSet* SeSet() = 0;
    virtual CFileSet* VoiceSet() = 0;
    virtual CFileSet* MusicSet() = 0;

    // Window flags: the right-click menu, quick save and load, the backlog.
    virtual void SetRightClickMenu(bool on) = 0;
    virtual void SetQuickSaveEnabled(bool on) = 0;
    virtual void SetQuickLoadEnabled(bool on) = 0;
    virtual bool IsBacklogAllowed() const = 0;
    virtual void SetBacklogAllowed(bool on) = 0;

    // The system menus. A question of the confirmation menu's mode reports its
    // answer (1 yes, 0 no) when it closes; false when it could not be opened,
    // and then no answer comes.
    virtual bool IsConfirmMenuOpen() const { return false; }
    virtual bool OpenConfirmMenu(int /*mode*/, std::function<void(int)> /*onAnswer*/) { return false; }
    virtual bool OpenConfigMenu() { return false; }
    virtual bool OpenSaveMenu() { return false; }
    virtual bool OpenLoadMenu() { return false; }
    // The title screen writes the player's choice into the variable.
    virtual bool OpenTitleMenu(int /*variable*/) { return false; }

    // Saves and loads: the image a save's thumbnail shows instead of the
    // stage (empty for none), the windows a loaded game closes, the menus'
    // modes and names the save-data command sets.
    virtual std::string ThumbImage() const { return {}; }
    virtual void SetThumbImage(const std::string&) {}
    virtual void CloseGameWindows() {}
    virtual void SetMenuMode(int, int32_t) {}
    virtual void SetMenuResourceName(int, int, const std::string&) {}
    // Opens the window's resource set of a kind (1 images, 2 sound effects,
    // 3 MIDI, 4 voices, 5 wave music, 6 and up data) anew on a base name from
    // the scenario; false when it has no part.
    virtual bool ReopenFileSet(int, const std::string&) { return false; }
    // The choice popup; null before the window has made it.
    virtual CSelectWnd* SelectWnd() { return nullptr; }
};

enum : int { FILE_SET_MUSIC = 5 };
