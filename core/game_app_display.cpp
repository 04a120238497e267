#include "core/game_app.h"

#include <memory>

#include "core/input_state.h"
#include "core/message_box.h"
#include "core/system_messages.h"
#include "core/virtual_keys.h"
#include "platform/host.h"
#include "platform/single_instance.h"

namespace {

std::unique_ptr<platform::InstanceLock> g_instanceLock;

bool ShowStartupBox(const std::string& text, const std::string& caption, platform::MessageBoxIcon icon) {
    platform::AskPlayer(text, caption, platform::MessageBoxButtons::Ok, icon);
    return false;
}

}  // namespace

bool CGameApp::CheckSingleInstance(const std::string& name, bool activate) {
    auto lock = std::make_unique<platform::InstanceLock>();
    const bool acquired = lock->Acquire(name, [] {
        if (platform::Host* host = platform::GetHost()) {
            platform::HostEvent raise;
            raise.type = platform::EventType::Raise;
            host->PostEvent(raise);
        }
    });
    if (acquired) {
        g_instanceLock = std::move(lock);
        return false;
    }
    if (activate) platform::InstanceLock::AskToRaise(name);
    return true;
}

void CGameApp::CloseInstanceLock() { g_instanceLock.reset(); }

void CGameApp::RegisterWindowClass() { m_bClassRegistered = true; }

bool CGameApp::FindDisplayMode(int bitsPerPixel) {
    const platform::Host* host = platform::GetHost();
    if (!host) return false;
    const platform::DisplayInfo info = host->GetDisplayInfo();
    m_devMode = {info.desktop.width, info.desktop.height, info.desktop.bitsPerPixel, info.desktop.refreshRate};
    const bool haveCurrent = info.desktop.width > 0;
    const int wantedRate = haveCurrent && info.desktop.width >= 800 && info.desktop.height >= 600
                               ? info.desktop.refreshRate : -1;
    for (const auto& mode : info.modes) {
        m_devMode = {mode.width, mode.height, mode.bitsPerPixel, mode.refreshRate};
        if (mode.width == 800 && mode.height == 600 && mode.bitsPerPixel == bitsPerPixel &&
            (wantedRate < 0 || mode.refreshRate == wantedRate))
            return true;
    }
    return false;
}

bool CGameApp::CheckDisplay() {
    if (m_bForceWindow || IsKeyDownNow(VK_F8) || IsKeyDownNow('W')) m_bFullScreen = 0;
    const platform::Host* host = platform::GetHost();
    const platform::DisplayInfo info = host ? host->GetDisplayInfo() : platform::DisplayInfo{};
    if (info.desktop.bitsPerPixel < 16)
        return ShowStartupBox(MSG_TOO_FEW_COLOURS, MSG_CAPTION_WARNING, platform::MessageBoxIcon::Exclamation);
    m_nDisplayCaps = 0;
    if (FindDisplayMode(info.desktop.bitsPerPixel)) m_nDisplayCaps |= 1;
    if (info.desktop.width > 800 && info.desktop.height > 600) m_nDisplayCaps |= 2;
    // Full screen is the desktop's own mode with the picture scaled, so a larger
    // desktop shows it whether or not it lists an 800x600 mode; a desktop too
    // small for the window has full screen only.
    if (!(m_nDisplayCaps & 2)) m_bFullScreen = 1;
    return true;
}
