#include "ui/layer/sys_menu.h"

#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "graphics/image_file_loader.h"
#include "graphics/surface.h"
#include "ui/ui_window.h"

#include <algorithm>

CSysMenu::CSysMenu(CUiWindow& window) : m_window(window) {}

CSysMenu::~CSysMenu() { CSysMenu::Reset(); }

// Resource names, the initial focus, the last pointer position and the dirty rectangle survive a
// reset.
void CSysMenu::Reset() {
    m_nHover = m_nFocus = m_nKeyButton = m_nLastButton = MENU_NO_BUTTON;
    m_bActive = 0;
    m_nState = MENU_STATE_IDLE;
    std::fill(std::begin(m_Nav), std::end(m_Nav), MenuNavEntry{});
    m_pHitMap.reset();
    m_bLButtonLatched = m_bRButtonLatched = m_bKeyDown = 0;
    for (int layer = 0; layer < LAYER_COUNT; ++layer) EmptyLayer(layer);
    for (int i = 0; i < MOVER_COUNT; ++i) StopMover(i);
    m_bMoving = 0;
    // With the atlas size back at zero, the next ComposeButtonImages starts again at the top row
    // of its work layer.
    m_nAtlasWidth = m_nAtlasHeight = 0;
    FreeMenuSound(5);
    FreeMenuSound(4);
    for (auto& name : m_szSoundName) name.clear();
}

bool CSysMenu::Open() {
    // Has to come first: it sets the state to idle and clears m_bActive.
    Reset();
    m_bSavedRightClick = m_window.IsRightClickMenu() ? 1 : 0;
    m_nSavedCursor = m_window.NormalCursor();
    m_nState = MENU_STATE_OPENING;
    m_bActive = 1;
    return true;
}

bool CSysMenu::Update(uint32_t now, Point point) {
    m_dwNow = now;
    // OnMouseMove ignores a point equal to m_ptLast, so m_ptLast may take the new point only after
    // the call.
    if (!(point == m_ptLast)) OnMouseMove(0, point);
    m_ptLast = point;
    m_bLButtonLatched = theInput && theInput->IsPressed(VK_LBUTTON) ? 1 : 0;
    m_bRButtonLatched = theInput && theInput->IsPressed(VK_RBUTTON) ? 1 : 0;
    // A pass that steps the moves leaves the state alone until they have ended.
    if (m_bMoving) {
        AdvanceMovers();
        return true;
    }
    switch (m_nState) {
    case MENU_STATE_OPENING: OnOpening(); return true;
    case MENU_STATE_RUNNING: OnRunning(); return true;
    case MENU_STATE_SUSPENDED: OnClosing(); return true;
    case MENU_STATE_CLOSED:
        // The base OnClosed resets to idle, so this pass still answers true and the next one
        // answers false.
        OnClosed();
        // The press that closed the layer must not reach the game.
        if (theInput) theInput->ClearAll();
        return true;
    default: return false;
    }
}

uint32_t CSysMenu::UpdateWaitMs(uint32_t) const {
    // Moves step on every pass; opening, closing and a state 4 on top act on the next one.
    if (m_bMoving || m_nState != MENU_STATE_RUNNING) return 1;
    return MENU_WAIT_FOR_EVENTS;
}

void CSysMenu::OnOpening() {
    m_nHover = m_nFocus = m_nKeyButton = MENU_NO_BUTTON;
    m_bLButtonLatched = m_bRButtonLatched = m_bKeyDown = 0;
}

bool CSysMenu::Flush() {
    if (!m_bDirty) return false;
    m_window.Repaint(m_rcDirty);
    // An inside-out rectangle is the empty start for AddDirtyRect's min and max: adding 100, 50,
    // 180, 90 to it gives exactly that rectangle.
    m_rcDirty = Rect{HIT_MAP_WIDTH, HIT_MAP_HEIGHT, 0, 0};
    m_bDirty = 0;
    return true;
}

void CSysMenu::AddDirtyRect(int left, int top, int right, int bottom) {
    m_rcDirty.left = std::min(m_rcDirty.left, left);
    m_rcDirty.top = std::min(m_rcDirty.top, top);
    m_rcDirty.right = std::max(m_rcDirty.right, right);
    m_rcDirty.bottom = std::max(m_rcDirty.bottom, bottom);
    m_bDirty = 1;
}

bool CSysMenu::ResetHover(Point point) {
    // Keeps OnMouseMove from taking the point for an unmoved pointer, so the button under it is
    // looked up afresh.
    m_ptLast = Point{-1, -1};
    m_bLButtonLatched = m_bRButtonLatched = m_bKeyDown = 0;
    return OnMouseMove(0, point);
}

int CSysMenu::HitTest(Point point) {
    int button = MENU_NO_BUTTON;
    if (m_pHitMap && point.x >= 0 && point.x < HIT_MAP_WIDTH && point.y >= 0 && point.y < HIT_MAP_HEIGHT)
        button = (*m_pHitMap)[size_t(point.y) * HIT_MAP_WIDTH + size_t(point.x)];
    // MapHit has the last word, so a button the subclass has disabled counts as no button. The
    // point (10, 2) reads entry 2 x 800 + 10 = 1610.
    return MapHit(button);
}

std::unique_ptr<HitMap> CSysMenu::LoadHitMask(CUiWindow& window, const char* name) {
    CImageFileSet* set = window.ImageSet();
    if (!set || !name) return nullptr;
    const std::unique_ptr<CSurface> mask = Load256GFile(*set, name);
    // The mask's pixel bytes are the button numbers themselves, hence one byte per pixel.
    if (!mask || mask->BitsPerPixel() != 8) return nullptr;
    // What a smaller mask leaves uncovered hits no button, as a cleared map does.
    auto map = std::make_unique<HitMap>(size_t(HIT_MAP_WIDTH) * HIT_MAP_HEIGHT, uint8_t(MENU_NO_BUTTON));
    const int width = std::min(mask->Width(), HIT_MAP_WIDTH);
    const int height = std::min(mask->Height(), HIT_MAP_HEIGHT);
    for (int y = 0; y < height; ++y)
        std::copy_n(mask->Row(y), width, map->begin() + ptrdiff_t(y) * HIT_MAP_WIDTH);
    return map;
}

bool CSysMenu::SetHitMask(const char* name) {
    // A failed load also drops the previous map, after which no point hits a button.
    m_pHitMap = LoadHitMask(m_window, name);
    return m_pHitMap != nullptr;
}

void CSysMenu::ClearHitMap() {
    // A new map starts as zeros, which would make every pixel button 0; the fill below is needed
    // for it too.
    if (!m_pHitMap) m_pHitMap = std::make_unique<HitMap>(size_t(HIT_MAP_WIDTH) * HIT_MAP_HEIGHT);
    std::fill(m_pHitMap->begin(), m_pHitMap->end(), uint8_t(MENU_NO_BUTTON));
}

bool CSysMenu::SetNavEntry(int button, int up, int down, int left, int right, int up2, int down2, int left2, int right2) {
    if (button < 0 || button >= MENU_BUTTON_COUNT) return false;
    // Neighbours are cut to a byte unchecked: -1 becomes 255, which is no button and ends
    // KeyNavigate's search.
    m_Nav[button] = MenuNavEntry{uint8_t(up), uint8_t(down), uint8_t(left), uint8_t(right),
                                 uint8_t(up2), uint8_t(down2), uint8_t(left2), uint8_t(right2)};
    return true;
}

void CSysMenu::SetResourceName(int index, const char* name) {
    if (index < 0 || index >= MENU_RESOURCE_NAMES || !name) return;
    m_pszResName[index] = name;
}

const std::string& CSysMenu::ResourceName(int index) const {
    // Static, so that the reference returned for a bad index outlives the call.
    static const std::string NONE;
    return index >= 0 && index < MENU_RESOURCE_NAMES ? m_pszResName[index] : NONE;
}

void CSysMenu::SetNormalCursor(int id) { m_window.SetNormalCursor(id); }

void CSysMenu::SetRightClickMenu(bool on) { m_window.SetRightClickMenu(on); }
