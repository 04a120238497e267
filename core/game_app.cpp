#include "core/game_app.h"

#include <cstring>

#include "core/sjis_text.h"
#include "platform/clock.h"
#include "platform/cpu_features.h"
#include "platform/files/paths.h"
#include "platform/random.h"

CGameApp theApp;
CMainWnd* theMainWnd = nullptr;
int theLanguage = 0;
int theFixedAdvance = 0;

namespace {

void CopyName(char (&to)[30], const char* from) {
    std::strncpy(to, from, sizeof to - 1);
    to[sizeof to - 1] = '\0';
}

}  // namespace

CGameApp::CGameApp() {
    for (uint32_t& s : m_SysSettings) s = 1;
    for (int language = 0; language < 4; ++language) SetLanguageFont(language);
    theLanguage = 0;
    platform::SeedRandom(platform::NowMs());
}

CGameApp::~CGameApp() = default;

bool CGameApp::SetLanguageFont(int language) {
    static const struct {
        const char* face;
        uint32_t charSet;
    } table[4] = {
        {"ＭＳ ゴシック", 128},
        {"Times New Roman", 0},
        {"GulimChe", 129},
        {"MingLiU", 136},
    };
    FontRec* rec = GetFontRecOf(language);
    if (!rec) return false;
    CopyName(rec->szFace, table[language].face);
    CopyName(rec->szFace2, table[language].face);
    rec->dwCharSet = table[language].charSet;
    return true;
}

FontRec* CGameApp::GetFontRec() { return GetFontRecOf(theLanguage); }

FontRec* CGameApp::GetFontRecOf(int language) {
    return language >= 0 && language < 4 ? &m_fonts[language] : nullptr;
}

int SetFixedAdvance(int value) {
    const int old = theFixedAdvance;
    theFixedAdvance = value;
    return old;
}

std::string GetExeFolder() { return ".\\"; }

std::string GetSetupFilePath() {
    std::string path = "QUELB.SUF";
    if (path.size() > 260) path.resize(260);
    return path;
}

bool IsMmxAvailable() { return platform::HasSse2(); }

std::string ResolveGamePath(const std::string& windowsName) { return ResolveGamePath(theApp.m_strGameDir, windowsName); }

std::string ResolveGamePath(const std::string& gameDir, const std::string& windowsName) {
    std::string folder = gameDir.empty() ? "." : gameDir;
    std::string rest = windowsName;
    if (!rest.empty() && rest[0] == '/') {
        // An absolute folder from the settings store: a Linux path up to its
        // last '/', then a Windows-style name inside it.
        const size_t slash = rest.rfind('/');
        folder = slash == 0 ? "/" : rest.substr(0, slash);
        rest = rest.substr(slash + 1);
    }
    while (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
    if (rest.empty()) return folder;
    if (auto found = platform::ResolvePath(folder, rest)) return *found;
    if (auto fresh = platform::ResolvePathForWrite(folder, rest)) return *fresh;
    return {};
}

std::string ResolveGameFolder(const std::string& windowsFolder) {
    std::string folder = windowsFolder;
    while (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) folder.pop_back();
    if (folder.empty() && !windowsFolder.empty() && windowsFolder[0] == '/') return "/";
    if (folder.empty() || folder == ".") return theApp.m_strGameDir.empty() ? "." : theApp.m_strGameDir;
    return ResolveGamePath(folder);
}
