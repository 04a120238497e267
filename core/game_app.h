#pragma once
#include <cstdint>
#include <string>

class CMainWnd;
namespace platform {
class Host;
}

// One font record per language: face name, second face name, character set.
struct FontRec {
    char szFace[30];
    char szFace2[30];
    uint32_t dwCharSet;
};

// A display mode: size, depth and refresh rate.
struct DisplayModeRec {
    int nWidth = 0;
    int nHeight = 0;
    int nBitsPerPixel = 0;
    int nRefreshRate = 0;
};

struct WindowPoint {
    int x = 0;
    int y = 0;
};

// The words of CGameApp::m_SysSettings: switches the scenario's system values
// set and test, each named after what it switches or, where nothing else reads
// it, after the system value that sets it.
constexpr int SYS_OFFER_TEXT_ONLY = 0;       // system value 0: text without voices may be chosen
constexpr int SYS_OFFER_VOICE_ONLY = 1;      // system value 0: voices without text may be chosen
constexpr int SYS_OFFER_VOICE_AND_TEXT = 2;  // system value 0: both together may be chosen
constexpr int SYS_VALUE_2_ON = 3;            // system value 2
constexpr int SYS_VOICES_ON = 4;             // system values 3 and 6: the scenario lets voices play
constexpr int SYS_EFFECTS_ON = 5;            // system values 4 and 7: the scenario lets sound effects play
constexpr int SYS_TEXT_ON = 6;               // the text switch: 0 hides messages while voices play
constexpr int SYS_VOICES_ALLOWED = 7;        // system value 3: voices may be switched on
constexpr int SYS_EFFECTS_ALLOWED = 8;       // system value 4: sound effects may be switched on
constexpr int SYS_VALUE_5_ON = 9;            // system value 5, with a sound device
constexpr int SYS_VALUE_9_ON = 10;           // system value 9
constexpr int SYS_CLICK_ENDS_SKIP = 11;      // system value 10: a click or Enter ends skip mode
constexpr int SYS_SETTING_COUNT = 12;

// The application object: configuration every subsystem reads, start-up and exit.
class CGameApp {
public:
    CGameApp();
    ~CGameApp();

    // Start-up and exit; the main loop's one pass.
    bool InitInstance();
    int ExitInstance();
    bool OnIdle(long idleCount);

    bool LoadConfig();
    void SaveConfig();
    bool CheckSingleInstance(const std::string& name, bool activate);
    bool CheckDisplay();
    bool FindDisplayMode(int bitsPerPixel);
    void RegisterWindowClass();
    bool CheckVoiceFolder() const;
    // Gives up the single-instance lock (exit).
    void CloseInstanceLock();

    FontRec* GetFontRec();
    FontRec* GetFontRecOf(int language);
    bool SetLanguageFont(int language);

    // The folder that stands for the executable's: the game folder (Linux path, with '/').
    std::string m_strGameDir;
    // The window host (real or headless); set before InitInstance.
    platform::Host* m_pHost = nullptr;

    std::string m_strExeDir;
    std::string m_strIconFile;
    std::string m_strRegKey;
    uint8_t m_bMmx = 0;
    uint8_t m_bFullScreen = 0;
    int m_nCdDrive = -1;
    uint8_t m_nVoiceVolume = 128;
    uint8_t m_nBgmVolume = 128;
    uint8_t m_nSeVolume = 128;
    uint8_t m_nVoiceMaster = 100;
    uint8_t m_nBgmMaster = 100;
    uint8_t m_nSeMaster = 100;
    uint8_t m_nVoiceMode = 0;
    uint8_t m_nBgmType = 1;
    uint32_t m_bMusicOn = 1;
    uint32_t m_bSoundOn = 1;
    uint32_t m_bVoiceOn = 1;
    // Scenario switches, indexed by the SYS_ words above.
    uint32_t m_SysSettings[SYS_SETTING_COUNT];
    // The text switch, kept with the player's settings.
    uint32_t& TextOn() { return m_SysSettings[SYS_TEXT_ON]; }
    uint32_t TextOn() const { return m_SysSettings[SYS_TEXT_ON]; }
    uint8_t m_bSysMenusEnabled = 0;
    uint8_t m_bRightClickHidesText = 1;
    uint8_t m_nFaceVariant = 0;
    uint8_t m_nTextSpeed = 3;
    std::string m_strStartScenario = "START";
    std::string m_strHelpFile;
    // Folder prefixes, Windows style, each ending with a backslash; file and set names are appended directly.
    std::string m_strSaveDir = ".\\";
    std::string m_strDataDir = ".\\";
    std::string m_strMusicDir = ".\\";
    std::string m_strVoiceDir = ".\\";
    std::string m_strVideoDir;
    std::string m_strInstallDir;
    std::string m_strScenarioSet = "ISF";
    std::string m_strImageSet = "KKD";
    std::string m_strMidiSet = "MIDI";
    std::string m_strWaveMusicSet = "WMSC";
    std::string m_strSeSet = "SE";
    std::string m_strVoiceSet = "VOICE";
    std::string m_strDataSet = "DATA";
    WindowPoint m_ptWindowPos;
    DisplayModeRec m_devMode;
    uint8_t m_nDisplayCaps = 0;
    uint8_t m_bMovieEnabled = 1;
    std::string m_strTitle = "NoTitle";
    std::string m_strWndClass;
    uint8_t m_bVoiceAvailable = 1;
    uint8_t m_bAutoSlotTitle = 0;
    uint8_t m_bBacklogOn = 1;
    uint32_t m_dwLastFrameTick = 0;
    uint32_t m_dwLastUpdate = 0;
    FontRec m_fonts[4];
    int m_nVoiceTestCount = 7;

    // The player's switches as read at start: when voices or the sound device
    // are unavailable the forced switches stay at run time only, and these go
    // back to the settings store.
    uint32_t m_bPlayerVoiceOn = 1;
    uint32_t m_bPlayerSoundOn = 1;
    uint32_t m_bPlayerMusicOn = 1;
    uint8_t m_bSoundDeviceMissing = 0;

    // Set by command line: window mode as if F8 or W were held at start.
    bool m_bForceWindow = false;
    // LoadConfig succeeded in this run, so exit may write the settings back.
    bool m_bConfigLoaded = false;
    // The window class was registered (a second registration is skipped).
    bool m_bClassRegistered = false;
    // The game folder holds the setup file (without it every setting has its default).
    bool m_bSetupFileFound = false;

private:
    void ReadStartUpInfo();
    bool ReadRegistry();
    void PlaceWindowDefault(bool havePos, int x, int y);
    void ApplyUserSetup(const uint8_t* bytes);
};

extern CGameApp theApp;
extern CMainWnd* theMainWnd;
extern int theLanguage;
extern int theFixedAdvance;

int SetFixedAdvance(int value);
// The game folder as a Windows-style prefix with a trailing backslash (".\").
std::string GetExeFolder();
// "QUELB.SUF" relative to the game folder, cut to 260 bytes.
std::string GetSetupFilePath();
// The private-profile read of section "StartUpInfo" of the given setup file (a Linux path).
std::string GetStartUpInfo(const char* key, const char* defaultValue, size_t size, const std::string& file);
// Whether the processor has the vector extensions the blends' fast paths use.
bool IsMmxAvailable();
// A Windows-style name relative to the game folder (or a folder prefix from
// the settings store followed by such a name) as a Linux path; empty when the
// name would leave its folder.
std::string ResolveGamePath(const std::string& gameDir, const std::string& windowsName);
// The same in theApp's game folder.
std::string ResolveGamePath(const std::string& windowsName);
// A folder value (ending with a separator) in theApp's game folder as a Linux path.
std::string ResolveGameFolder(const std::string& windowsFolder);
