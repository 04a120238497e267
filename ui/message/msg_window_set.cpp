/*
 * Routes calls for numbered message windows to the CMsgWindow objects that Create makes. A call
 * that names a window looks it up through Window() and quietly gives up when that yields null, so
 * before Create such calls reach nothing. The log, shown-character and voice-prefix calls go to
 * window 0 and take no window choice from the caller. Drawing, ticking and mouse events walk the
 * whole array in number order, while keys go to the one window kept in m_nCurrent, which
 * OpenSelect sets. The queries over all windows fold their answers into a single result.
 */
#include "ui/message/msg_window_set.h"

#include <algorithm>

#include "ui/message/msg_window.h"
#include "ui/message/msg_window_host.h"

// Stores the two references without making a window; both objects must outlive this set, since
// Create hands the same references to each window.
CMsgWindowSet::CMsgWindowSet(CUiWindow& window, CMsgWindowHost& host) : m_window(window), m_host(host) {}

// Defined here, where msg_window.h is included: the header merely forward-declares CMsgWindow, and
// unique_ptr needs the complete type to delete one.
CMsgWindowSet::~CMsgWindowSet() = default;

bool CMsgWindowSet::Create() {
    // Assigning a new window destroys the one held before, so a second Create invalidates pointers
    // obtained from Window(). The current number and the backlog-rectangle marks are not reset by
    // it.
    for (auto& w : m_pWindows) w = std::make_unique<CMsgWindow>(m_window, m_host);
    return true;
}

// The range is tested on the signed value before the cast, since -1 as size_t would become a huge
// index. On null, commands do nothing and queries answer null, 0, false or MSG_SHOW_NONE. A number
// in range still gives null until Create has run.
CMsgWindow* CMsgWindowSet::Window(int w) {
    // Window numbers come from the scenario as bytes or values: only 0..7 exist.
    if (w < 0 || w >= MSG_WINDOW_COUNT) return nullptr;
    return m_pWindows[size_t(w)].get();
}

// The order matters: Setup must succeed before the rest is applied, and the default backlog
// rectangle is taken from the size the window reports after it. A false return means the number
// was bad or Setup failed, and the names, text area and rectangle were not touched here.
bool CMsgWindowSet::SetupWindow(int w, const char* frame, const char* buttons, const char* indicator, const char* mask,
                                const char* autoIndicator, const char* skipIndicator) {
    CMsgWindow* win = Window(w);
    if (!win || !win->Setup(frame, buttons, indicator, mask)) return false;
    win->SetIndicatorNames(autoIndicator, skipIndicator);
    // Only a window that reports no text area gets the default one, so an area it already has
    // survives this step.
    if (!win->HasTextArea()) win->ResetTextArea();
    // The default has the window's own size, shifted by 16 pixels each way: a 600 by 120 window
    // gives {16, 16, 616, 136}. A rectangle marked as set is left alone. Indexing with w is in
    // range because Window(w) returned non-null above.
    if (!m_bBacklogRectSet[size_t(w)]) win->SetBacklogRect({16, 16, win->Width() + 16, win->Height() + 16});
    return true;
}

void CMsgWindowSet::MoveTo(int w, int32_t x, int32_t y) {
    if (CMsgWindow* win = Window(w)) win->MoveTo(x, y);
}

void CMsgWindowSet::SetStringSlot(int w, int slot, const char* text) {
    if (CMsgWindow* win = Window(w)) win->SetStringSlot(slot, text);
}

void CMsgWindowSet::SetTextSpeed(int w, int32_t msPerChar) {
    if (CMsgWindow* win = Window(w)) win->SetTextSpeed(msPerChar);
}

void CMsgWindowSet::SetFontSize(int w, int32_t size) {
    if (CMsgWindow* win = Window(w)) win->SetFontSize(size);
}

void CMsgWindowSet::SetFontStyle(int w, uint32_t bits) {
    if (CMsgWindow* win = Window(w)) win->SetFontStyle(bits);
}

void CMsgWindowSet::SetColor(int w, int slot, ColorRef colour) {
    if (CMsgWindow* win = Window(w)) win->SetColor(slot, colour);
}

void CMsgWindowSet::SetStyleFlag(int w, int which, bool value, bool rebuild) {
    if (CMsgWindow* win = Window(w)) win->SetStyleFlag(which, value, rebuild);
}

void CMsgWindowSet::SetTextArea(int w, const Rect& area) {
    if (CMsgWindow* win = Window(w)) win->SetTextArea(area);
}

void CMsgWindowSet::SetFacePos(int w, int32_t x, int32_t y) {
    if (CMsgWindow* win = Window(w)) win->SetFacePosition(x, y);
}

void CMsgWindowSet::OpenMessage(int w) {
    if (CMsgWindow* win = Window(w)) win->OpenMessage();
}

void CMsgWindowSet::CloseMessage(int w) {
    if (CMsgWindow* win = Window(w)) win->CloseMessage();
}

void CMsgWindowSet::StartMessage(int w, const uint8_t* stream, size_t length) {
    if (CMsgWindow* win = Window(w)) win->StartMessage(stream, length);
}

void CMsgWindowSet::SetLineText(int w, const uint8_t* text, size_t length, int line) {
    if (CMsgWindow* win = Window(w)) win->SetLineText(text, length, line);
}

void CMsgWindowSet::StartLineMessage(int w, const uint8_t* frame, size_t length) {
    if (CMsgWindow* win = Window(w)) win->StartLineMessage(frame, length);
}

// Also makes this window the target of key input. A bad number returns early, so the previous
// target stays in force.
void CMsgWindowSet::OpenSelect(int w, int32_t count, uint32_t flags) {
    CMsgWindow* win = Window(w);
    if (!win) return;
    // Set before the call, so anything asking for Current() while the window opens already gets
    // the new number. The cast loses nothing, as w is 0 to 7 here.
    m_nCurrent = uint8_t(w);
    win->OpenSelect(count, flags);
}

// Leaves m_nCurrent as it is: keys keep going to the last window opened for selection until
// another OpenSelect.
void CMsgWindowSet::CloseSelect(int w) {
    if (CMsgWindow* win = Window(w)) win->CloseSelect();
}

void CMsgWindowSet::AddSelectItem(int w, int index, const char* text, int32_t x, int32_t y, int32_t width,
                                  int32_t height) {
    if (CMsgWindow* win = Window(w)) win->AddSelectItem(index, text, x, y, width, height);
}

void CMsgWindowSet::ClearSelectItems(int w) {
    if (CMsgWindow* win = Window(w)) win->ClearSelectItems();
}

void CMsgWindowSet::ShuffleSelectItems(int w) {
    if (CMsgWindow* win = Window(w)) win->ShuffleSelectItems();
}

void CMsgWindowSet::AddLabel(int w, const char* text, int32_t x, int32_t y, int32_t width, int32_t height,
                             ColorRef colour, ColorRef shadow) {
    if (CMsgWindow* win = Window(w)) win->AddLabel(text, x, y, width, height, colour, shadow);
}

void CMsgWindowSet::BeginSelect(int w, uint32_t variable, int32_t mode) {
    if (CMsgWindow* win = Window(w)) win->BeginSelect(variable, mode);
}

void CMsgWindowSet::SetSelectColors(int w, const SelectColours& colours) {
    if (CMsgWindow* win = Window(w)) win->SetSelectColors(colours.colour);
}

void CMsgWindowSet::SlideIn(int w, int32_t ms) {
    if (CMsgWindow* win = Window(w)) win->SlideIn(ms);
}

void CMsgWindowSet::SlideOut(int w, int32_t ms) {
    if (CMsgWindow* win = Window(w)) win->SlideOut(ms);
}

void CMsgWindowSet::SlideHide(int w, bool hide) {
    if (CMsgWindow* win = Window(w)) win->SlideHide(hide);
}

// Being shown is tested first, so a window that is not shown gives MSG_SHOW_NONE whatever
// IsVisible would say; MSG_SHOW_HIDDEN means shown but not visible at the moment.
int CMsgWindowSet::GetShowState(int w) {
    CMsgWindow* win = Window(w);
    if (!win || !win->IsShown()) return MSG_SHOW_NONE;
    return win->IsVisible() ? MSG_SHOW_VISIBLE : MSG_SHOW_HIDDEN;
}

CSurface* CMsgWindowSet::GetFrameSurface(int w) {
    CMsgWindow* win = Window(w);
    return win ? win->FrameSurface() : nullptr;
}

void CMsgWindowSet::SetBacklogRect(int, const Rect& rect) {
    // The backlog screen reads window 0's log, so its rectangle is window 0's.
    if (CMsgWindow* win = Window(0)) win->SetBacklogRect(rect);
    // From now on SetupWindow for window 0 keeps this rectangle instead of deriving one from the
    // window's size.
    m_bBacklogRectSet[0] = 1;
}

uint32_t CMsgWindowSet::GetShownCharCount() {
    CMsgWindow* win = Window(0);
    return win ? win->ShownChars() : 0;
}

void CMsgWindowSet::SetShownCharCount(uint32_t count) {
    if (CMsgWindow* win = Window(0)) win->SetShownChars(count);
}

void CMsgWindowSet::AddVoicePrefix(int character, const char* prefix) {
    if (CMsgWindow* win = Window(0)) win->AddVoicePrefix(character, prefix);
}

void CMsgWindowSet::SetDefaultCharacter(int character) {
    // Narrowed to one byte, so numbers from 0 to 255 arrive unchanged.
    if (CMsgWindow* win = Window(0)) win->SetDefaultCharacter(uint8_t(character));
}

bool CMsgWindowSet::HasBacklog() {
    CMsgWindow* win = Window(0);
    return win && win->HasEntries();
}

void CMsgWindowSet::ClearBacklog() {
    if (CMsgWindow* win = Window(0)) win->Clear();
}

// The second value has no effect; just the line spacing reaches the window.
void CMsgWindowSet::SetBacklogSpacing(int32_t spacing, int32_t) {
    if (CMsgWindow* win = Window(0)) win->SetLineSpacing(spacing);
}

void CMsgWindowSet::BuildBacklogPages() {
    if (CMsgWindow* win = Window(0)) win->BuildPages();
}

int32_t CMsgWindowSet::GetBacklogEntryCount() {
    CMsgWindow* win = Window(0);
    return win ? win->GetEntryCount() : 0;
}

// When window 0 does not exist, voice is not written to, so test the result before reading the
// buffer.
bool CMsgWindowSet::GetBacklogVoice(int32_t entry, char* voice) {
    CMsgWindow* win = Window(0);
    return win && win->GetEntryVoice(entry, voice);
}

bool CMsgWindowSet::GetBacklogLine(int32_t entry, MsgLogLine& line) {
    CMsgWindow* win = Window(0);
    return win && win->GetEntryLine(entry, line);
}

bool CMsgWindowSet::DrawBacklogPage(int32_t entry, int32_t x, int32_t y, CSurface* target, Rect* rect,
                                    int32_t baseHeight, uint32_t textColour, uint32_t shadowColour, int32_t unused,
                                    int32_t extraGap) {
    CMsgWindow* win = Window(0);
    return win && win->DrawPage(entry, x, y, target, rect, baseHeight, textColour, shadowColour, unused, extraGap);
}

// Windows are drawn in rising number order, so where two overlap the higher number is drawn later.
void CMsgWindowSet::DrawAll(CSurface& dest, Point destPoint, const Rect& area) {
    for (auto& w : m_pWindows)
        if (w) w->Draw(dest, destPoint, area);
}

void CMsgWindowSet::Tick() {
    for (auto& w : m_pWindows)
        if (w) w->Tick();
}

// Mouse events are offered to all windows without stopping at the first that might use them, so
// each has to decide from the point whether it is concerned.
void CMsgWindowSet::OnLButtonDown(unsigned flags, Point point) {
    for (auto& w : m_pWindows)
        if (w) w->MouseDown(flags, point);
}

void CMsgWindowSet::OnLButtonUp(unsigned flags, Point point) {
    for (auto& w : m_pWindows)
        if (w) w->MouseUp(flags, point);
}

void CMsgWindowSet::OnMouseMove(unsigned flags, Point point) {
    for (auto& w : m_pWindows)
        if (w) w->MouseMove(flags, point);
}

// Unlike the mouse, a key reaches a single window, so two windows never act on the same press.
void CMsgWindowSet::OnKeyDown(int key) {
    if (CMsgWindow* win = Window(m_nCurrent)) win->KeyDown(key);
}

void CMsgWindowSet::OnKeyUp(int key) {
    if (CMsgWindow* win = Window(m_nCurrent)) win->KeyUp(key);
}

bool CMsgWindowSet::IsAnyWaitingClick() {
    for (auto& w : m_pWindows)
        if (w && w->PrintState() == PRINT_WAIT) return true;
    return false;
}

void CMsgWindowSet::AbortAll() {
    for (auto& w : m_pWindows)
        if (w) w->AbortMessage();
}

bool CMsgWindowSet::IsAnySliding() {
    for (auto& w : m_pWindows)
        if (w && w->IsSliding()) return true;
    return false;
}

// Takes the shortest wait among the windows, so the one that needs attention soonest decides:
// answers of 40 and 15 give at most 15. With no windows made, the result is MSG_WAIT_FOR_EVENTS.
uint32_t CMsgWindowSet::IdleWaitMs(uint32_t now) {
    uint32_t wait = MSG_WAIT_FOR_EVENTS;
    for (auto& w : m_pWindows)
        if (w) wait = std::min(wait, w->IdleWaitMs(now));
    return wait;
}

void CMsgWindowSet::ResetHoverAll(Point point) {
    for (auto& w : m_pWindows)
        if (w) w->ResetHover(point);
}
