#include "app/main_wnd.h"

#include <algorithm>
#include <cstring>

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/message_box.h"
#include "core/system_messages.h"
#include "app/cursor_manager.h"
#include "app/main_cursor_window.h"
#include "app/main_engine_window.h"
#include "app/main_sound_host.h"
#include "app/main_stage_window.h"
#include "app/main_msg_host.h"
#include "app/main_ui_window.h"
#include "graphics/screen.h"
#include "platform/clock.h"
#include "platform/cursor_file.h"
#include "platform/files/file.h"
#include "platform/files/paths.h"
#include "platform/host.h"
#include "resources/file_set.h"
#include "resources/image_file_set.h"
#include "resources/save_file.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/popup/select_wnd.h"
#include "scenario/scenario_engine.h"
#include "sound/cd_audio.h"
#include "sound/mixer.h"
#include "sound/movie_player.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"

namespace {

platform::Host* Host() { return platform::GetHost(); }

constexpr int SET_RANDOM = 0;
constexpr int SET_SEQUENTIAL = 1;
// 1,048,576 bytes, the limit given to ReadWholeFile for the icon.
constexpr uint64_t MAX_ICON_BYTES = 1 << 20;

}  // namespace

// 480,000 pixels of four bytes, all zero. The picture exists from here on, so GetWorkPixels is
// valid even before the host window is made.
CMainWnd::CMainWnd() : m_workPixels(size_t(CLIENT_WIDTH) * CLIENT_HEIGHT, 0) {}

CMainWnd::~CMainWnd() {
    // Objects whose destructors use the sound system go before it.
    if (m_pEngine) m_pEngine->Destroy();
    // Destroy runs while m_pEngine still points to the engine, so code that looks it up through
    // the window during the shutdown still finds it.
    m_pEngine.reset();
    // The menus draw on the stage and sound through the sound system.
    m_pMenuMgr.reset();
    // The CD player writes the mixer's CD lines, so it goes before the mixer.
    m_pMovie.reset();
    m_pCdAudio.reset();
    m_pScreen.reset();
    m_pImageSet.reset();
    m_pSound.reset();
    m_pMidiSet.reset();
    m_pMusicSet.reset();
    m_pSeSet.reset();
    m_pVoiceSet.reset();
    m_pDataSet.reset();
    m_pCursorMgr.reset();
    // The adapters such as m_pStageWindow and m_pSoundHost are not reset here. As members they go
    // after this body, so they outlive the subsystems released above.
    m_pMixer.reset();
}

int CMainWnd::CreateMainWindow() {
    platform::Host* host = Host();
    if (!host) return 0;
    if (!host->CreateWindow(theApp.m_strTitle, theApp.m_bFullScreen, theApp.m_ptWindowPos.x, theApp.m_ptWindowPos.y))
        return 0;
    LoadIcon();
    // A failed step may leave some objects unmade. DestroyWindow then stops what exists and closes
    // the host window.
    if (!OnCreate()) {
        DestroyWindow();
        return 0;
    }
    CreateSelectWnd();
    // The first size message puts the window in its place.
    OnSize(false, CLIENT_WIDTH, CLIENT_HEIGHT);
    Repaint(nullptr);
    return 1;
}

// The icon is optional: a missing name, file or readable image just leaves the window without it.
// Host() is used unchecked because CreateMainWindow has already returned when there is no host.
void CMainWnd::LoadIcon() {
    if (theApp.m_strIconFile.empty()) return;
    const std::string path = ResolveGamePath(theApp.m_strIconFile);
    if (path.empty() || !platform::IsRegularFile(path)) return;
    auto bytes = platform::ReadWholeFile(path, MAX_ICON_BYTES);
    if (!bytes) return;
    if (auto image = platform::DecodeCursorFile(bytes->data(), bytes->size())) Host()->SetIcon(*image);
}

bool CMainWnd::OnCreate() {
    // Set before the first step, because DestroyWindow does nothing unless HasWindow() is true.
    // Set at the end, it would leave the host window open after a failed step.
    m_bCreated = 1;
    if (!CreateMediaObjects()) return false;
    if (!InitSound()) return false;
    if (!CreateStage()) return false;
    if (!OpenImageSet()) return false;
    // From here on a missing file set or save file does not stop the start, while a missing image
    // set does.
    OpenFileSets();
    if (theApp.m_bFullScreen && Host()) Host()->SetFullScreen(true);
    OpenSaveFile();
    if (!CreateEngine()) return false;
    // Needs the data set, the engine and the stage, which the steps above have made.
    CreateCursors();
    CreateMenus();
    CreateMsgWindows();
    theFrameTimer.Reset();
    return true;
}

bool CMainWnd::OpenImageSet() {
    m_pImageSet = std::make_unique<CImageFileSet>();
    const std::string folder = ResolveGameFolder(theApp.m_strDataDir);
    if (folder.empty() || !m_pImageSet->Open(folder, theApp.m_strImageSet, 10, SET_RANDOM)) {
        // Without the setup file as well the folder is most likely not the game's at all.
        const std::string text = theApp.m_bSetupFileFound
                                     ? PackUnusableMessage(theApp.m_strImageSet)
                                     : NotAGameFolderMessage(theApp.m_strGameDir.empty() ? "." : theApp.m_strGameDir, theApp.m_strImageSet);
        ShowMessage(text, MB_OK | MB_ICONSTOP);
        return false;
    }
    return true;
}

void CMainWnd::OpenFileSets() {
    // The sets are created whether or not their files are found, so after this step the pointers
    // are not null even when a set has nothing open.
    m_pMidiSet = std::make_unique<CFileSet>();
    m_pMusicSet = std::make_unique<CFileSet>();
    m_pSeSet = std::make_unique<CFileSet>();
    m_pVoiceSet = std::make_unique<CFileSet>();
    m_pDataSet = std::make_unique<CFileSet>();
    // A set without parts is reported by whoever reads from it.
    const auto open = [](CFileSet& set, const std::string& folder, const std::string& base, int cache, int access) {
        const std::string path = ResolveGameFolder(folder);
        if (!path.empty()) set.Open(path, base, cache, access);
    };
    open(*m_pMidiSet, theApp.m_strMusicDir, theApp.m_strMidiSet, 0, SET_RANDOM);
    // The wave music is the only one of the five opened with SET_SEQUENTIAL.
    open(*m_pMusicSet, theApp.m_strMusicDir, theApp.m_strWaveMusicSet, 0, SET_SEQUENTIAL);
    open(*m_pSeSet, theApp.m_strDataDir, theApp.m_strSeSet, 3, SET_RANDOM);
    open(*m_pVoiceSet, theApp.m_strVoiceDir, theApp.m_strVoiceSet, 0, SET_RANDOM);
    open(*m_pDataSet, theApp.m_strDataDir, theApp.m_strDataSet, 3, SET_RANDOM);
}

void CMainWnd::OpenSaveFile() {
    const std::string linuxPath = ResolveGamePath(GetSaveFilePath());
    // Failure is shown but the game goes on, so users of theSaveFile must test IsOpen(), as the
    // EffectSpeed methods do.
    if (linuxPath.empty() || !theSaveFile.Open(linuxPath)) {
        // The path the player can look for, not the game's own Windows-style name.
        const std::string shown = linuxPath.empty() ? GetSaveFilePath() : linuxPath;
        ShowMessage(SaveFileUnusableMessage(shown), MB_OK | MB_ICONEXCLAMATION);
        return;
    }
    // The file opened, but with damage to tell the player about.
    if (!theSaveFile.DamageReport().empty()) ShowMessage(theSaveFile.DamageReport(), MB_OK | MB_ICONEXCLAMATION);
}

void CMainWnd::CreateCursors() {
    m_pCursorMgr = std::make_unique<CCursorManager>();
    m_pCursorMgr->SetDataSet(m_pDataSet.get());
    m_pCursorMgr->SetNormal(-2);
    m_pCursorWindow = std::make_unique<CMainCursorWindow>(*this);
    m_clickAreas.Bind(m_pEngine.get(), m_pScreen.get());
}

// No separator is added, so m_strSaveDir must already end with one.
std::string CMainWnd::GetSaveFilePath() const { return theApp.m_strSaveDir + "QUELB.SAV"; }

int CMainWnd::GetSaveFilePath(char* buffer, size_t size) const {
    if (!buffer || size == 0) return 0;
    std::memset(buffer, 0, size);
    const std::string path = GetSaveFilePath();
    // One byte is kept for the terminating zero left by memset. A path of 14 characters fits a
    // buffer of 15 and returns 14; with a buffer of 14 the test 14 > 13 returns 0 and the buffer
    // stays empty.
    if (path.size() > size - 1) return 0;
    std::memcpy(buffer, path.data(), path.size());
    return int(path.size());
}

void CMainWnd::DestroyWindow() {
    // Makes a second call harmless, as m_bWindowGone is set at the end. Until then HasWindow()
    // stays true, also while OnDestroy runs.
    if (!HasWindow()) return;
    OnDestroy();
    if (Host()) Host()->DestroyWindow();
    m_bWindowGone = 1;
}

// Also runs after a creation that failed halfway, so each subsystem is tested before use. Nothing
// is deleted here apart from the clip rectangle.
void CMainWnd::OnDestroy() {
    SetDisplayMode(false, false);
    if (m_pEngine) m_pEngine->SaveReadMarks();
    m_bDestroyed = 1;
    m_pClipRect.reset();
    ReleaseClip();
    if (CSoundDevice* device = m_pSound ? m_pSound->GetDevice() : nullptr) device->Stop(SLOT_BGM, false);
    m_bHandleDeactivate = 0;
    if (m_pMovie) m_pMovie->Stop();
    if (m_pCdAudio) m_pCdAudio->Stop();
    if (m_pMixer) {
        // Comes after the CD player has stopped, since that player writes the CD lines. The
        // synthesizer and CD lines are restored only if the mixer has them.
        m_pMixer->RestoreLine(MIXER_WAVEOUT, true);
        if (m_pMixer->HasLine(MIXER_SYNTH)) m_pMixer->RestoreLine(MIXER_SYNTH, true);
        if (m_pMixer->HasLine(MIXER_CD)) m_pMixer->RestoreLine(MIXER_CD, true);
    }
    // A colour fade still running beside the loop ends with its colour.
    if (m_pScreen) m_pScreen->EndFadeJob();
    m_bWorkerBusy = 0;
    theFrameTimer.End();
}

// Only queues the request; the window is still open when this returns.
void CMainWnd::PostClose() {
    if (!Host()) return;
    platform::HostEvent e;
    e.type = platform::EventType::Close;
    Host()->PostEvent(e);
}

void CMainWnd::PostCommand(int id) {
    if (!Host()) return;
    platform::HostEvent e;
    e.type = platform::EventType::Command;
    // The event carries the command number unchanged, so ID_HELP travels as 32776.
    e.value = id;
    Host()->PostEvent(e);
}

