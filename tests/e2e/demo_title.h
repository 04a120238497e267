#pragma once
// The demo opens its title screen before the story: these install a copy of
// it (it keeps the player's settings in a key of its own), press its start
// button once it is up, and end a run without the quit question, as a
// headless run's time limit does.
#include <gtest/gtest.h>

#include <string>

#include "app/installer.h"
#include "app/main_wnd.h"
#include "platform/headless_host.h"
#include "tools/menus/menu_images.h"
#include "ui/layer/sys_menu_manager.h"

// Installs the demo copied into dir, as its player's installation does.
inline void InstallDemo(const std::string& dir) {
    std::string said;
    ASSERT_TRUE(InstallGame(dir, said)) << said;
}

// Clicks the title's start button once the title screen runs; true from then on.
inline bool StartFromTheTitle(platform::HeadlessHost& host, bool& clicked) {
    if (clicked) return true;
    const CSysMenu* title = theMainWnd && theMainWnd->m_pMenuMgr ? theMainWnd->m_pMenuMgr->Menu(MENU_TITLE) : nullptr;
    if (!title || !title->IsActive() || title->State() != MENU_STATE_RUNNING) return false;
    clicked = true;
    const tools::MenuBox start = tools::TitleButtonBox(0);
    for (auto type : {platform::EventType::ButtonDown, platform::EventType::ButtonUp}) {
        platform::HostEvent e;
        e.type = type;
        e.value = 1;
        e.x = start.cx();
        e.y = start.cy();
        host.AddEvent(host.Elapsed() + (type == platform::EventType::ButtonDown ? 1 : 40), e);
    }
    return true;
}

inline void CloseAtOnce(platform::HeadlessHost& host) {
    platform::HostEvent close;
    close.type = platform::EventType::Close;
    close.value = platform::CLOSE_AT_ONCE;
    host.PostEvent(close);
}
