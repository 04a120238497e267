#include "ui/layer/sys_menu_manager.h"

#include "core/input_state.h"
#include "graphics/screen.h"
#include "graphics/surface.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "ui/layer/sys_menu.h"
#include "ui/ui_window.h"

CSysMenuManager::CSysMenuManager(CUiWindow& window) : m_window(window) {}

// Defined here and not in the header, where CSurface is only declared: destroying the owned
// pictures needs the full type.
CSysMenuManager::~CSysMenuManager() = default;

// The slot's former menu is destroyed by the assignment. With an index out of range the menu
// passed in is destroyed on return.
void CSysMenuManager::SetMenu(int index, std::unique_ptr<CSysMenu> menu) {
    if (index >= 0 && index < MENU_SLOTS) m_pMenus[index] = std::move(menu);
}

CSysMenu* CSysMenuManager::Menu(int index) const {
    return index >= 0 && index < MENU_SLOTS ? m_pMenus[index].get() : nullptr;
}

// Null both for an empty stack (m_nTop is -1) and for a pushed index whose slot holds no menu, so
// callers test the pointer alone.
CSysMenu* CSysMenuManager::Top() const { return m_nTop >= 0 ? Menu(m_nStack[m_nTop]) : nullptr; }

bool CSysMenuManager::IsAnyOpen() const {
    for (const auto& menu : m_pMenus)
        if (menu && menu->IsActive()) return true;
    return false;
}

bool CSysMenuManager::IsOpen(int index) const {
    const CSysMenu* menu = Menu(index);
    return menu && menu->IsActive();
}

bool CSysMenuManager::IsMenuClosed(int index) const {
    const CSysMenu* menu = Menu(index);
    return menu && menu->IsClosed();
}

bool CSysMenuManager::TakeSnapshot() {
    // The old picture goes first, so a failed snapshot leaves none behind rather than one from an
    // earlier opening.
    m_pBackground.reset();
    if (CScreen* stage = m_window.Stage()) m_pBackground = stage->Snapshot();
    return m_pBackground != nullptr;
}

bool CSysMenuManager::CanOpen(CSysMenu& menu) {
    // Refused before anything opens: a menu opened but never pushed would
    // never be updated and the game would stay frozen under it.
    if (menu.IsActive() || m_nTop + 1 >= MENU_SLOTS) return false;
    // The order matters: with a menu already open, the snapshot is skipped and the new menu shares
    // the picture the others draw into. A new snapshot at this point would free that picture under
    // them.
    return IsAnyOpen() || TakeSnapshot();
}

bool CSysMenuManager::Open(int index) {
    CSysMenu* menu = Menu(index);
    if (!menu || !CanOpen(*menu)) return false;
    menu->ResetHover(m_ptCursor);
    if (!menu->Open()) return false;
    // Pushed last, so a menu that failed to open leaves the stack untouched. The first menu takes
    // m_nTop from -1 to 0 and lands in entry 0.
    m_nStack[++m_nTop] = index;
    return true;
}

bool CSysMenuManager::Update(uint32_t now) {
    // A menu's fade waits through the window, whose per-pass update comes back
    // here: the menu that fades is already running.
    if (m_bInUpdate) return m_nTop >= 0;
    m_bInUpdate = 1;
    const bool running = UpdateTop(now);
    m_bInUpdate = 0;
    return running;
}

uint32_t CSysMenuManager::UpdateWaitMs(uint32_t now) const {
    // An index that names no menu is taken off the stack on the next pass.
    const CSysMenu* top = Top();
    return top ? top->UpdateWaitMs(now) : 1;
}

bool CSysMenuManager::UpdateTop(uint32_t now) {
    int x = 0, y = 0;
    // When the position cannot be read, the last known one stays in use for hovering and for the
    // closing mouse move.
    if (GetCursorClientPos(x, y)) m_ptCursor = Point{x, y};
    if (m_nTop < 0) {
        FreeStoppedSounds();
        return false;
    }
    CSysMenu* top = Top();
    if (top && top->Update(now, m_ptCursor)) return true;
    // Reached when the top menu has finished or its slot is empty. The pop takes whatever entry is
    // on top by now, so a menu that opened another during its own Update has to answer true, or
    // the new one would be popped in its place.
    m_nStack[m_nTop--] = -1;
    if (m_nTop >= 0) {
        // The menu below highlights what lies under the cursor now.
        if (CSysMenu* below = Top()) below->ResetHover(m_ptCursor);
        return true;
    }
    OnLastMenuClosed();
    return false;
}

// Called only on passes with no menu open, so a closing menu's sound can play to its end. A slot
// is freed on the change from playing to stopped: if sound 2 is heard on one pass its flag is set,
// and the first silent pass frees the slot and clears the flag, so it is not freed again on later
// passes.
void CSysMenuManager::FreeStoppedSounds() {
    CSoundSystem* sound = m_window.SoundSystem();
    CSoundDevice* device = sound ? sound->GetDevice() : nullptr;
    if (!device) return;
    for (int k = 0; k < MENU_SOUND_SLOTS; ++k) {
        if (device->IsPlaying(MENU_SOUND_FIRST_SLOT + k)) {
            m_bSoundPlaying[k] = 1;
        } else if (m_bSoundPlaying[k]) {
            device->Free(MENU_SOUND_FIRST_SLOT + k);
            m_bSoundPlaying[k] = 0;
        }
    }
}

void CSysMenuManager::OnLastMenuClosed() {
    // IsGameLoaded therefore holds only until the stack empties; code that needs the answer has to
    // ask while a menu is still open.
    m_bGameLoaded = 0;
    // Input gathered while the menus were up is flushed before the game is told where the cursor
    // is now.
    m_window.FlushEngineInput();
    m_window.PostMouseMove(m_ptCursor);
    m_window.Repaint(Rect{0, 0, HIT_MAP_WIDTH, HIT_MAP_HEIGHT});
}

bool CSysMenuManager::PlaySe(const char* name, bool skip, int volume) {
    CSysMenu* config = Menu(MENU_CONFIG);
    return config && config->PlaySe(name, skip, volume);
}

bool CSysMenuManager::NotifyGameLoaded() {
    for (const auto& menu : m_pMenus)
        if (menu && !menu->OnGameLoaded()) return false;
    return true;
}

void CSysMenuManager::SetMode(int index, int32_t value) {
    if (CSysMenu* menu = Menu(index)) menu->m_nVariant = value;
}

void CSysMenuManager::SetResourceName(int index, int slot, const char* name) {
    if (CSysMenu* menu = Menu(index)) menu->SetResourceName(slot, name);
}

void CSysMenuManager::ResetMenu(int index) {
    if (CSysMenu* menu = Menu(index)) menu->Reset();
}

void CSysMenuManager::OnLButtonDown(unsigned flags, Point point) {
    if (CSysMenu* top = Top()) top->OnLButtonDown(flags, point);
}

void CSysMenuManager::OnLButtonUp(unsigned flags, Point point) {
    if (CSysMenu* top = Top()) top->OnLButtonUp(flags, point);
}

void CSysMenuManager::OnRButtonDown(unsigned flags, Point point) {
    if (CSysMenu* top = Top()) top->OnRButtonDown(flags, point);
}

void CSysMenuManager::OnRButtonUp(unsigned flags, Point point) {
    if (CSysMenu* top = Top()) top->OnRButtonUp(flags, point);
}

void CSysMenuManager::OnMButtonDown(unsigned flags, Point point) {
    if (CSysMenu* top = Top()) top->OnMButtonDown(flags, point);
}

void CSysMenuManager::OnMButtonUp(unsigned flags, Point point) {
    if (CSysMenu* top = Top()) top->OnMButtonUp(flags, point);
}

void CSysMenuManager::OnMouseMove(unsigned flags, Point point) {
    if (CSysMenu* top = Top()) top->OnMouseMove(flags, point);
}

void CSysMenuManager::OnMouseWheel(unsigned flags, int delta, Point point) {
    if (CSysMenu* top = Top()) top->OnMouseWheel(flags, delta, point);
}

void CSysMenuManager::OnKeyDown(int key) {
    if (CSysMenu* top = Top()) top->OnKeyDown(key);
}

void CSysMenuManager::OnKeyUp(int key) {
    if (CSysMenu* top = Top()) top->OnKeyUp(key);
}
