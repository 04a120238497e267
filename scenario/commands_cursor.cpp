#include "scenario/commands_cursor.h"

#include "core/message_box.h"
#include "scenario/cursor_window.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

namespace {

constexpr const char* MSG_CHOICE_MAP_FAILED = "選択レイアウト画像ロード失敗";
// Independent bits of one operand byte: 6, for example, waits and acts on release but does not
// allow cancel.
constexpr uint8_t RUN_CANCEL = 1, RUN_WAIT = 2, RUN_ON_RELEASE = 4;

}  // namespace

void CCursorCommands::Register(CDispatchTable& table) {
    table.Bind<&CCursorCommands::CmdLoadCursor>(0x80, *this);
    table.Bind<&CCursorCommands::CmdSetCursor>(0x81, *this);
    table.Bind<&CCursorCommands::CmdClipCursor>(0x82, *this);
    table.Bind<&CCursorCommands::CmdSetCursorPos>(0x83, *this);
    table.Bind<&CCursorCommands::CmdDefineClickArea>(0x84, *this);
    table.Bind<&CCursorCommands::CmdRunClickAreas>(0x85, *this);
    table.Bind<&CCursorCommands::CmdDefineChoice>(0x88, *this);
    table.Bind<&CCursorCommands::CmdSetDefaultChoice>(0x89, *this);
    table.Bind<&CCursorCommands::CmdLoadChoiceMap>(0x8a, *this);
    table.Bind<&CCursorCommands::CmdFreeChoiceMap>(0x8b, *this);
    table.Bind<&CCursorCommands::CmdSetChoiceRegions>(0x8c, *this);
    table.Bind<&CCursorCommands::CmdGetCursor>(0x8e, *this);
}

// Null when the engine has no main window, so callers test the result before using it.
CCursorWindow* CCursorCommands::Window() const { return m_e.Window() ? m_e.Window()->CursorWindow() : nullptr; }

bool CCursorCommands::Done() {
    m_e.Resume();
    return true;
}

bool CCursorCommands::CmdLoadCursor() {
    const int id = m_e.FetchByte();
    const std::string name = m_e.FetchName();
    if (CCursorWindow* w = Window()) w->LoadCustomCursor(id, name);
    return Done();
}

bool CCursorCommands::CmdSetCursor() {
    const int id = m_e.FetchByte();
    // The normal cursor is set on the main window itself, so this tests the engine's window and
    // not Window().
    if (m_e.Window()) m_e.Window()->SetNormalCursor(id);
    return Done();
}

bool CCursorCommands::CmdClipCursor() {
    // Initialisers in one declaration run from left to right, so left is read before top. The same
    // calls written as function arguments would have no fixed order.
    const int32_t left = m_e.FetchValue(), top = m_e.FetchValue();
    const int32_t right = m_e.FetchValue(), bottom = m_e.FetchValue();
    if (CCursorWindow* w = Window()) w->ClipCursor(left, top, right, bottom);
    return Done();
}

bool CCursorCommands::CmdSetCursorPos() {
    const int32_t x = m_e.FetchValue(), y = m_e.FetchValue();
    if (CCursorWindow* w = Window()) w->SetCursorPos(x, y);
    return Done();
}

bool CCursorCommands::CmdDefineClickArea() {
    // The mask keeps the index within 0 to 63: 64 becomes 0 and 70 becomes 6.
    const int index = m_e.FetchByte() & 63;
    const int32_t left = m_e.FetchValue(), top = m_e.FetchValue();
    const int32_t right = m_e.FetchValue(), bottom = m_e.FetchValue();
    const uint8_t kind = m_e.FetchByte();
    const uint16_t number = m_e.FetchWord();
    const uint8_t red = m_e.FetchByte(), green = m_e.FetchByte(), blue = m_e.FetchByte();
    if (CCursorWindow* w = Window())
        w->DefineClickArea(index, left, top, right, bottom, kind, number, red, green, blue);
    return Done();
}

bool CCursorCommands::CmdRunClickAreas() {
    const int resultVar = m_e.FetchWord(), inputVar = m_e.FetchWord();
    const int count = m_e.FetchByte();
    const uint8_t flags = m_e.FetchByte();
    CCursorWindow* w = Window();
    const bool cancel = flags & RUN_CANCEL, onRelease = flags & RUN_ON_RELEASE;
    // Waiting needs a window, since nothing else here would resume the engine. Without one the
    // wait bit is ignored and the command goes on through Done.
    if (w && (flags & RUN_WAIT)) {
        // The window resumes the engine when an area is chosen.
        w->BeginClickAreaWait(resultVar, inputVar, count, cancel, onRelease);
        return true;
    }
    if (w) w->PollClickAreas(resultVar, inputVar, count, cancel, onRelease);
    return Done();
}

bool CCursorCommands::CmdDefineChoice() {
    const int index = m_e.FetchByte() & 63;
    int8_t links[8];
    // The remainder keeps the sign, so -1 stays -1: no neighbour.
    for (int8_t& link : links) link = int8_t(m_e.FetchValue() % 64);
    if (CCursorWindow* w = Window()) w->DefineChoiceNav(index, links);
    return Done();
}

bool CCursorCommands::CmdSetDefaultChoice() {
    const int32_t choice = m_e.FetchValue();
    // As with the links, the remainder keeps its sign: 70 becomes 6 and -1 stays -1.
    if (CCursorWindow* w = Window()) w->SetDefaultChoice(choice % 64);
    return Done();
}

bool CCursorCommands::CmdLoadChoiceMap() {
    const std::string name = m_e.FetchString();
    const int32_t x = m_e.FetchValue(), y = m_e.FetchValue();
    CCursorWindow* w = Window();
    // A non-null w means that the engine's window exists too, so it can show the message without a
    // second test. A failed load is reported, and the scenario still goes on.
    if (w && !w->LoadChoiceMap(name, x, y)) m_e.Window()->ShowMessage(MSG_CHOICE_MAP_FAILED, MB_OK);
    return Done();
}

bool CCursorCommands::CmdFreeChoiceMap() {
    if (CCursorWindow* w = Window()) w->FreeChoiceMap();
    return Done();
}

bool CCursorCommands::CmdSetChoiceRegions() {
    int32_t v[9];
    // The loop fixes the reading order, which nine fetches written as call arguments would not.
    // The ninth value serves only as a yes or no.
    for (int32_t& value : v) value = m_e.FetchValue();
    if (CCursorWindow* w = Window()) w->SetChoiceMapFromSlot(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8] != 0);
    return Done();
}

bool CCursorCommands::CmdGetCursor() {
    const int32_t variable = m_e.FetchValue();
    // Without a window the variable keeps its old value.
    if (CCursorWindow* w = Window()) m_e.SetVariable(variable, w->ShownCursorId());
    return Done();
}
