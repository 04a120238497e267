#include "core/sjis_text.h"

#include "platform/sjis.h"

namespace {
bool g_codePageActive = false;
}

// The byte classes are fixed to code page 932 whatever the program's locale,
// so these only keep the begin/end bracket that text drawing relies on.
void BeginSjisCodePage() { g_codePageActive = true; }
void EndSjisCodePage() { g_codePageActive = false; }
bool IsSjisCodePageActive() { return g_codePageActive; }

int GetSjisCharLength(const char* p) {
    if (!g_codePageActive) BeginSjisCodePage();
    const auto lead = static_cast<uint8_t>(p[0]);
    if (!platform::IsSjisLeadByte(lead)) return 1;
    const auto trail = static_cast<uint8_t>(p[1]);
    return trail != 0 && platform::IsSjisTrailByte(trail) ? 2 : 1;
}

int GetMbCharLength(const char* p) { return GetSjisCharLength(p); }

void AddBackslash(std::string& path) {
    if (path.empty()) return;
    size_t last = 0;
    for (size_t i = 0; i < path.size();) {
        last = i;
        i += size_t(GetSjisCharLength(path.c_str() + i));
    }
    const char c = path[last];
    // A folder from the settings store is a Linux path and already ends in '/'.
    if (path.size() - last == 1 && (c == '\\' || c == '/')) return;
    path += '\\';
}
