#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/click_areas.h"
#include "graphics/rect.h"

class CCursorManager;
class CCdAudio;
class CMixer;
class CMoviePlayer;
class CSoundSystem;
class CScreen;
class CSurface;
class CImageFileSet;
class CFileSet;
class CScenarioEngine;
class CMainStageWindow;
class CMainSoundHost;
class CMainEngineWindow;
class CMainUiWindow;
class CSelectWnd;
class CMainMsgHost;
class CMsgWindowSet;
class CSysMenuManager;
class CCursorWindow;
class CMainCursorWindow;
namespace platform {
struct HostEvent;
}

// The one main window: an 800x600 client area. It builds every subsystem's top
// object while it is created, owns them, and deletes them in a fixed order.
class CMainWnd {
public:
    static constexpr int CLIENT_WIDTH = 800;
    static constexpr int CLIENT_HEIGHT = 600;
    // Window commands.
    static constexpr int ID_HELP = 32776;
    static constexpr int ID_SCREEN_MODE = 32804;
    // Posted when a CD fade-out has ended, so that the CD is stopped on the window's thread.
    static constexpr int WM_CD_FADE_DONE = 0x510;

    CMainWnd();
    virtual ~CMainWnd();
    CMainWnd(const CMainWnd&) = delete;
    CMainWnd& operator=(const CMainWnd&) = delete;

    // Creates the window and its objects; 1 on success.
    int CreateMainWindow();
    // The window exists (created and not yet destroyed).
    bool HasWindow() const { return m_bCreated && !m_bWindowGone; }
    void DestroyWindow();

    // One host event (input, activation, size, close, posted command).
    void HandleEvent(const platform::HostEvent& event);
    // A posted command, as the window's command handler sees it.
    void OnCommand(int id);
    void PostCommand(int id);
    void PostClose();

    // Activation, display mode.
    void OnActivateApp(bool active);
    void OnActivate();
    void OnAppActivate(bool active);
    void SetMediaActive(bool active);
    void OnSize(bool minimised, int width, int height);
    void OnMove(int x, int y);
    int SetDisplayMode(bool full, bool force);
    void SwitchScreenMode(bool full, bool force);
    bool IsVisible() const;
    bool IsMinimized() const;

    // Painting: invalidate the rectangle and paint it at once.
    void Repaint(const Rect* rect, bool erase = false);
    void OnPaint(const Rect& rect);
    // The 800x600 picture the window shows (B, G, R, X), top-down, 800 pixels a row.
    uint32_t* GetWorkPixels() { return m_workPixels.data(); }
    // Puts a rectangle of that picture on the screen now.
    void ShowPicture(const Rect& rect);

    // Message boxes; the answer is IDOK, IDYES, IDNO ...
    int ShowMessage(const std::string& text, unsigned type);
    int MessageBox(const std::string& text, const std::string& caption, unsigned type);

    // A loop that holds the window's thread (a transition, a fade, a move, a movie) waits here
    // instead of sleeping: up to ms, ended early by an event. The host's events are read, so the
    // input state follows the player, and kept for the main loop, which handles them in order
    // once the loop is over, as if they had waited in the queue. False once a close request
    // waits: the loop should end now, and the main loop then closes the window.
    bool WaitInBlockingLoop(uint32_t ms);

    // Closing: the close request, the confirmed quit, the destroy handling.
    void OnClose();
    int OnQuitAnswer(int answer, void* context);
    void OnDestroy();

    // Per-pass work (the main loop).
    virtual void OnFrameTick(uint32_t frames, uint32_t now);
    virtual bool StepAnimation(uint32_t now);
    virtual void UpdateFrame(uint32_t now);
    // The engine waits until the fade's time has passed on the game clock and the music has stopped.
    void StartPendingFade();
    // Whether a frame animation is loaded and started on the stage.
    virtual bool IsAnimationPlaying() const;
    // The engine's wait poll and one instruction; false when the engine stopped on an error.
    bool RunEngineStep(uint32_t now);
    // The engine stopped on an error (a scenario that could not be loaded, a broken instruction).
    bool HasEngineStopped() const;
    // True when the last pass found nothing to do, so the loop may wait for an event.
    bool IsIdleWaiting() const;
    // After such a pass: milliseconds until something on this thread is due (a
    // wait's deadline, a sound fade's step, a frame tick with work), at least 1;
    // WAIT_FOR_EVENTS when only an event or a sound's end can bring work.
    static constexpr uint32_t WAIT_FOR_EVENTS = UINT32_MAX;
    uint32_t IdleWaitMs(uint32_t now) const;

    // Forwarders that later subsystems answer.
    bool IsAnyMenuOpen() const;
    // The confirmation in the mode set before (its answer, 1 yes or 0 no,
    // reaches the callback when it closes), and the title.
    bool OpenConfirmMenu(const char* text, std::function<void(int)> onAnswer);
    bool OpenTitleMenu(int variable);
    // The menu manager's pictures; null without a manager.
    CSurface* GetMenuBackground() const;
    CSurface* GetThumbnailStrip() const;

    // Menu forwarders (app/main_wnd_menus.cpp): each does nothing and answers
    // false without the menu manager.
    bool OpenConfigMenu();
    bool OpenSaveMenu();
    bool OpenLoadMenu();
    // The sounds of the moment are kept first, so a save from the game menu records them.
    bool OpenGameMenu();
    bool OpenBacklogMenu();
    bool IsMenuOpen(int index) const;
    bool NotifyGameLoaded();
    void SetMenuMode(int index, int32_t mode);
    // A used slot's thumbnail into its row of the menus' thumbnail strip
    // (app/main_wnd_thumbnails.cpp); false without a strip or a readable slot.
    // The save and load screens read every used slot's when they open.
    bool LoadSlotThumbnail(int slot);
    void SetMenuResourceName(int index, int slot, const std::string& name);
    bool PlayMenuSound(const char* name, bool skip, int volume);

    // Quick save and quick load over slots 50 to 59 (app/quick_save.cpp).
    int FindQuickSlot(bool save) const;
    bool HasQuickSave() const;
    bool IsQuickConfirmWanted() const;
    bool IsQuickSaveEnabled() const { return m_bQuickSaveEnabled != 0; }
    bool IsQuickLoadEnabled() const { return m_bQuickLoadEnabled != 0; }
    // True when a save was made; a failure has been told by the save itself.
    bool QuickSave();
    // True when a quick slot was loaded; the menus have been told.
    bool QuickLoad();
    // F3 and F4 let go: each does nothing unless allowed, as the keys' rules say.
    void OnQuickSaveKey();
    void OnQuickLoadKey();
    int OnQuickLoadAnswer(int answer, void* context);
    // The sound system's start result: low four bits 1 (no ADPCM codec) or 2 (no
    // sound device), the upper four bits a status; asks whether to go on.
    bool ConfirmSoundProblem(int result, uint32_t code);
    // Main-loop step 3: Ctrl and Shift let go end the engine's skip modes.
    void ReleaseSkipKeys();

    // Key and mouse handlers.
    void OnKeyDown(int key, int repeat, unsigned flags);
    void OnKeyUp(int key, int repeat, unsigned flags);
    void OnLButtonDown(unsigned flags, Point pt);
    void OnLButtonUp(unsigned flags, Point pt);
    void OnRButtonDown(unsigned flags, Point pt);
    void OnRButtonUp(unsigned flags, Point pt);
    void OnMouseMove(unsigned flags, Point pt);
    void OnMouseWheel(unsigned flags, int delta, Point pt);
    void OnMButtonDown(unsigned flags, Point pt);
    void OnMButtonUp(unsigned flags, Point pt);
    // What the keys and clicks do beyond the latches: the message windows, skip,
    // waited media, the backlog and the game menu.
    void ToggleMessageWindows();
    // 1 Ctrl pressed, -1 Ctrl released, 0 the skip command.
    void HandleSkipInput(int mode);
    void ToggleReadSkip();
    void InterruptMedia();
    void HandleWheel(int delta);
    void HandleBacklogKey(int key);
    void OpenBacklogIfAllowed();
    // The player confirmed the button bar's return to the title.
    void ReturnToTitle();
    // Answers the click-area wait with the area at the point.
    void EndClickAreaWait(Point pt, int code);
    CCursorWindow* CursorWindow();
    // The help command: open the setup file's HELP document with the desktop's viewer.
    void OpenHelp();

    // The save file's path: the save folder followed by "QUELB.SAV". A path that
    // does not fit the buffer is not cut short (that would name another file):
    // the buffer stays empty and 0 is returned.
    int GetSaveFilePath(char* buffer, size_t size) const;
    std::string GetSaveFilePath() const;

    // Window state and bookkeeping.
    uint8_t m_bCreated = 0;
    uint8_t m_bDestroyed = 0;
    uint8_t m_nDisplayMode = 255;
    uint8_t m_bHandleDeactivate = 1;
    uint8_t m_bClosing = 0;
    std::unique_ptr<Rect> m_pClipRect;
    uint8_t m_bInMessageBox = 0;
    uint8_t m_bRightClickMenu = 0;
    uint8_t m_bBacklogAllowed = 1;
    uint8_t m_bQuickLoadEnabled = 1;
    uint8_t m_bQuickSaveEnabled = 0;
    uint8_t m_bSyntheticClick = 0;
    uint8_t m_bCancelKey = 0;
    Point m_ptLastMouse{-1, -1};
    uint8_t m_bJustActivated = 0;
    uint8_t m_bWorkerBusy = 0;
    uint8_t m_bPendingWait = 0;
    uint8_t m_bSavedRightClickMenu = 0;
    // The colour fade of a pending wait runs on the game clock until this time.
    char m_szThumbImage[260] = {};
    uint8_t m_bActive = 1;
    uint8_t m_bActivatePending = 1;
    uint8_t m_bActivateSeen = 0;
    uint8_t m_bMinimizedToZero = 0;
    uint8_t m_bSizeSeen = 0;
    uint8_t m_bMediaActive = 0;

    // Owned subsystem objects, created in this order while the window is
    // created and released in the order the destructor writes down; each later
    // subsystem adds its object, its creation step and its place there.
    std::unique_ptr<CMixer> m_pMixer;
    std::unique_ptr<CMoviePlayer> m_pMovie;
    std::unique_ptr<CCdAudio> m_pCdAudio;
    std::unique_ptr<CSoundSystem> m_pSound;
    std::unique_ptr<CScreen> m_pScreen;
    std::unique_ptr<CImageFileSet> m_pImageSet;
    std::unique_ptr<CFileSet> m_pMidiSet;
    std::unique_ptr<CFileSet> m_pMusicSet;
    std::unique_ptr<CFileSet> m_pSeSet;
    std::unique_ptr<CFileSet> m_pVoiceSet;
    std::unique_ptr<CFileSet> m_pDataSet;
    std::unique_ptr<CScenarioEngine> m_pEngine;
    std::unique_ptr<CSysMenuManager> m_pMenuMgr;
    std::unique_ptr<CCursorManager> m_pCursorMgr;
    // The stage owns the message windows; this is the same set, for the backlog and the windows' host.
    CMsgWindowSet* m_pMsgWindowSet = nullptr;
    // The scenario's click areas, the keys' choice between them and the choice map.
    CClickAreas m_clickAreas;
    // The choice popup the scenario's popup commands set up (made after the window, destroyed with it).
    std::unique_ptr<CSelectWnd> m_pSelectWnd;

private:
    friend class CMainCursorWindow;
    // Window creation, step by step in the order the objects depend on each other.
    bool OnCreate();
    bool CreateMediaObjects();
    void CreateMediaPlayers();
    bool InitSound();
    bool CreateStage();
    bool OpenImageSet();
    void OpenFileSets();
    void OpenSaveFile();
    bool CreateEngine();
    void CreateCursors();
    void CreateMenus();
    void CreateMsgWindows();
    void CreateSelectWnd();
    void PlaceWindow();
    void LoadIcon();
    void ApplyClip();
    void ReleaseClip();

    // Per-pass update, step by step.
    void UpdateSound(uint32_t now);
    void UpdateMedia(uint32_t now);
    void UpdateMenus(uint32_t now);
    void PaintMenuBackground(const Rect& rect);

    // The CD and the movie, beside the window's own handlers.
    void OnPosted(int message);
    void PauseMedia(bool pause);
    // Stops the movie, as its end or a click does, and shows the stage again.
    void EndMovie();
    void InterruptMovie();
    void UpdatePendingWait(uint32_t now);
    // Whether a quick save or load may start now: no movie, no confirmation open.
    bool QuickKeysAllowed() const;
    // The notice that a quick save was made, and the question before a quick load.
    void ShowQuickSaveNotice();
    void AskQuickLoad();

    std::unique_ptr<CMainStageWindow> m_pStageWindow;
    std::unique_ptr<CMainSoundHost> m_pSoundHost;
    std::unique_ptr<CMainEngineWindow> m_pEngineWindow;
    std::unique_ptr<CMainUiWindow> m_pUiWindow;
    std::unique_ptr<CMainMsgHost> m_pMsgHost;
    std::unique_ptr<CMainCursorWindow> m_pCursorWindow;
    std::vector<uint32_t> m_workPixels;
    uint8_t m_bWindowGone = 0;
    uint8_t m_bLastPassIdle = 1;
};

extern CMainWnd* theMainWnd;
