#include "scenario/commands_message.h"

#include <algorithm>
#include <string>

#include "core/game_app.h"
#include "graphics/screen.h"
#include "resources/save_file.h"
#include "state/var_array.h"
#include "scenario/dispatch_table.h"
#include "scenario/engine_window.h"
#include "scenario/scenario_engine.h"

namespace {

// Rectangles from the scenario are kept on the stage.
Rect ClipStageRect(int32_t x, int32_t y, int32_t width, int32_t height) {
    Rect r;
    r.left = std::min(x, SCREEN_WIDTH);
    r.top = std::min(y, SCREEN_HEIGHT);
    // The sum is made in 64 bits so that a huge width cannot overflow before it is cut to the
    // stage. A negative width counts as 0: x 20 with width -5 gives left 20 and right 20, an empty
    // rectangle.
    r.right = ClampToInt32(std::min<int64_t>(int64_t(r.left) + std::max(width, 0), SCREEN_WIDTH));
    r.bottom = ClampToInt32(std::min<int64_t>(int64_t(r.top) + std::max(height, 0), SCREEN_HEIGHT));
    return r;
}

// The three bytes are read in separate statements because the order of fetches inside MakeRgb's
// argument list would not be fixed.
ColorRef FetchColourBytes(CScenarioEngine& e) {
    const uint8_t r = e.FetchByte();
    const uint8_t g = e.FetchByte();
    const uint8_t b = e.FetchByte();
    return MakeRgb(r, g, b);
}

// Here each component is a full value instead of a byte, and only its low eight bits are kept: 255
// stays 255, 256 becomes 0.
ColorRef FetchColourValues(CScenarioEngine& e) {
    const int32_t r = e.FetchValue();
    const int32_t g = e.FetchValue();
    const int32_t b = e.FetchValue();
    return MakeRgb(uint8_t(r), uint8_t(g), uint8_t(b));
}

// An empty name becomes null. Otherwise the pointer belongs to the string passed in, which must
// stay alive and unchanged while the pointer is used.
const char* NameOrNull(const std::string& name) { return name.empty() ? nullptr : name.c_str(); }

}  // namespace

void CMessageCommands::Register(CDispatchTable& table) {
    table.Bind<&CMessageCommands::CmdSetSelectColours>(0x13, *this);
    table.Bind<&CMessageCommands::CmdAddSelectItem>(0x15, *this);
    table.Bind<&CMessageCommands::CmdOpenSelect>(0x16, *this);
    table.Bind<&CMessageCommands::CmdCloseSelect>(0x17, *this);
    table.Bind<&CMessageCommands::CmdBeginSelect>(0x18, *this);
    table.Bind<&CMessageCommands::CmdClearSelectItems>(0x1a, *this);
    table.Bind<&CMessageCommands::CmdShuffleSelectItems>(0x1b, *this);
    table.Bind<&CMessageCommands::CmdAddLabel>(0x1c, *this);
    table.Bind<&CMessageCommands::CmdMoveWindow>(0x20, *this);
    table.Bind<&CMessageCommands::CmdSetupWindow>(0x21, *this);
    table.Bind<&CMessageCommands::CmdSetStringSlot>(0x25, *this);
    table.Bind<&CMessageCommands::CmdSetTextSpeed>(0x26, *this);
    table.Bind<&CMessageCommands::CmdSetFontSize>(0x27, *this);
    table.Bind<&CMessageCommands::CmdSetFontStyle>(0x28, *this);
    table.Bind<&CMessageCommands::CmdOpenWindow>(0x29, *this);
    table.Bind<&CMessageCommands::CmdCloseWindow>(0x2a, *this);
    table.Bind<&CMessageCommands::CmdNumberedMessage>(0x2b, *this);
    table.Bind<&CMessageCommands::CmdMessage>(0x2c, *this);
    table.Bind<&CMessageCommands::CmdHideWindow>(0x2d, *this);
    table.Bind<&CMessageCommands::CmdShowWindow>(0x2e, *this);
    table.Bind<&CMessageCommands::CmdClearBacklog>(0xa0, *this);
    table.Bind<&CMessageCommands::CmdSetBacklogSpacing>(0xa6, *this);
    table.Bind<&CMessageCommands::CmdSetFacePos>(0xad, *this);
    table.Bind<&CMessageCommands::CmdSetBacklogRect>(0xae, *this);
    table.Bind<&CMessageCommands::CmdSetTextRect>(0xaf, *this);
    table.Bind<&CMessageCommands::CmdLineText>(0xd6, *this);
    table.Bind<&CMessageCommands::CmdAddVoicePrefixes>(0xd7, *this);
    table.Bind<&CMessageCommands::CmdSetDefaultCharacter>(0xda, *this);
    table.Bind<&CMessageCommands::CmdSetStyleFlags>(0xf8, *this);
    table.Bind<&CMessageCommands::CmdSetColour>(0xf9, *this);
    table.Bind<&CMessageCommands::CmdSystemControl>(0x4c, *this);
}

CScreen* CMessageCommands::Stage() { return m_e.m_pWindow ? m_e.m_pWindow->Stage() : nullptr; }

// Null when the main window, the stage or the set itself is missing, so one test in the caller
// covers all three.
CMsgWindowSetBase* CMessageCommands::Windows() {
    CScreen* stage = Stage();
    return stage ? stage->MsgWindows() : nullptr;
}

// Windows slide only while the engine is not skipping and the bit of value 2 in the read-skip
// flags is clear. Otherwise CmdOpenWindow and CmdCloseWindow switch them at once.
bool CMessageCommands::SlidesWindows() const {
    return !m_e.IsSkipping(false) && (m_e.GetReadSkipFlags() & 2) == 0;
}

// A higher effect speed gives a shorter slide: 0 takes 200 ms, 60 takes 80 ms and 100 takes none.
// The setting is read on each call, so a change applies from the next slide.
int32_t CMessageCommands::SlideMs() const { return (100 - int32_t(theSaveFile.Header().effectSpeed)) * 2; }

bool CMessageCommands::Done() {
    m_e.Resume();
    return true;
}

bool CMessageCommands::CmdSetSelectColours() {
    const uint8_t w = m_e.FetchByte();
    SelectColours colours;
    // The array in SelectColours decides how many byte triples are read, so changing its size
    // would also change the instruction's expected length.
    for (ColorRef& c : colours.colour) c = FetchColourBytes(m_e);
    if (CMsgWindowSetBase* set = Windows()) set->SetSelectColors(w, colours);
    return Done();
}

bool CMessageCommands::CmdAddSelectItem() {
    const uint8_t w = m_e.FetchByte();
    const uint8_t item = m_e.FetchByte();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    const int32_t width = m_e.FetchValue();
    const int32_t height = m_e.FetchValue();
    const std::span<const uint8_t> rest = m_e.FetchText();
    // A copy ended at its first zero byte, whether or not the scenario wrote one.
    const std::string text(reinterpret_cast<const char*>(rest.data()), rest.size());
    if (CMsgWindowSetBase* set = Windows()) set->AddSelectItem(w, item, text.c_str(), x, y, width, height);
    return Done();
}

bool CMessageCommands::CmdOpenSelect() {
    const uint8_t w = m_e.FetchByte();
    const int32_t count = m_e.FetchValue();
    const uint8_t flags = m_e.FetchByte();
    if (CMsgWindowSetBase* set = Windows()) set->OpenSelect(w, count, flags);
    return Done();
}

bool CMessageCommands::CmdCloseSelect() {
    const uint8_t w = m_e.FetchByte();
    if (CMsgWindowSetBase* set = Windows()) set->CloseSelect(w);
    return Done();
}

bool CMessageCommands::CmdBeginSelect() {
    const uint8_t w = m_e.FetchByte();
    const uint16_t variable = m_e.FetchWord();
    const uint8_t mode = m_e.FetchByte();
    CMsgWindowSetBase* set = Windows();
    // The set gets the variable's number, not its value, because the answer is stored there later.
    if (set) set->BeginSelect(w, variable, mode);
    // A mouse choice waits until the window stores the answer and resumes the engine.
    if ((mode & 3) == 0 && set) return true;
    // Reached when either low bit of mode is set or there is no set to give an answer. Mode 5 goes
    // on at once (5 & 3 is 1), while mode 4 waits (4 & 3 is 0).
    return Done();
}

// There is no window operand: the command applies to windows 0 to 4 together.
bool CMessageCommands::CmdClearSelectItems() {
    if (CMsgWindowSetBase* set = Windows())
        for (int w = 0; w < 5; ++w) set->ClearSelectItems(w);
    return Done();
}

bool CMessageCommands::CmdShuffleSelectItems() {
    if (CMsgWindowSetBase* set = Windows())
        for (int w = 0; w < 5; ++w) set->ShuffleSelectItems(w);
    return Done();
}

bool CMessageCommands::CmdAddLabel() {
    const uint8_t w = m_e.FetchByte();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    const int32_t width = m_e.FetchValue();
    const int32_t height = m_e.FetchValue();
    const std::string text = m_e.FetchLine(255);
    // The text colour is stored before the shadow colour, three values each, so swapping these two
    // lines would swap the colours.
    const ColorRef colour = FetchColourValues(m_e);
    const ColorRef shadow = FetchColourValues(m_e);
    if (CMsgWindowSetBase* set = Windows()) set->AddLabel(w, text.c_str(), x, y, width, height, colour, shadow);
    return Done();
}

bool CMessageCommands::CmdMoveWindow() {
    const uint8_t w = m_e.FetchByte();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    // Two values and a byte follow the position. They belong to the instruction but play no part
    // in the move.
    m_e.FetchValue();
    m_e.FetchValue();
    m_e.FetchByte();
    if (CMsgWindowSetBase* set = Windows()) set->MoveTo(w, x, y);
    return Done();
}

bool CMessageCommands::CmdSetupWindow() {
    const uint8_t w = m_e.FetchByte();
    // This byte is not used, but it lies before the frame name and has to be read, or the name
    // would start one byte early.
    m_e.FetchByte();
    const std::string frame = m_e.FetchString();
    std::string names[5];
    // The button and indicator sheets come as a pair; the rest one by one, while the instruction lasts.
    if (m_e.m_reader.Remaining() > 0) {
        names[0] = m_e.FetchString();
        names[1] = m_e.FetchString();
    }
    // Names that the instruction does not hold stay empty and reach SetupWindow as null. With the
    // pair and one more name present, names[2] is filled and names[3] and names[4] are null.
    for (int i = 2; i < 5 && m_e.m_reader.Remaining() > 0; ++i) names[i] = m_e.FetchString();
    if (CMsgWindowSetBase* set = Windows())
        set->SetupWindow(w, NameOrNull(frame), NameOrNull(names[0]), NameOrNull(names[1]), NameOrNull(names[2]),
                         NameOrNull(names[3]), NameOrNull(names[4]));
    return Done();
}

bool CMessageCommands::CmdSetStringSlot() {
    const uint8_t w = m_e.FetchByte();
    const uint8_t slot = m_e.FetchByte();
    const std::span<const uint8_t> text = m_e.FetchText();
    // The slots are kept by the stage, so this works even when the stage has no window set. The
    // text goes over as bytes with a length.
    if (CScreen* stage = Stage()) stage->SetStringSlot(w, slot, text.data(), text.size());
    return Done();
}

bool CMessageCommands::CmdSetTextSpeed() {
    const uint8_t w = m_e.FetchByte();
    const int32_t speed = m_e.FetchValue();
    // The operand works only as a switch, and the engine's copy of it is updated even without a
    // window set. The pace comes from the player's setting: with m_nTextSpeed at 50, any operand
    // other than 0 gives 25.
    m_e.m_bTextSpeedOn = speed != 0;
    if (CMsgWindowSetBase* set = Windows()) set->SetTextSpeed(w, speed == 0 ? 0 : theApp.m_nTextSpeed / 2);
    return Done();
}

bool CMessageCommands::CmdSetFontSize() {
    const uint8_t w = m_e.FetchByte();
    const int32_t size = m_e.FetchValue();
    if (CMsgWindowSetBase* set = Windows()) set->SetFontSize(w, size);
    return Done();
}

bool CMessageCommands::CmdSetFontStyle() {
    const uint8_t w = m_e.FetchByte();
    const uint8_t style = m_e.FetchByte();
    if (CMsgWindowSetBase* set = Windows()) set->SetFontStyle(w, style);
    return Done();
}

bool CMessageCommands::CmdOpenWindow() {
    const uint8_t w = m_e.FetchByte();
    if (CMsgWindowSetBase* set = Windows()) {
        if (SlidesWindows()) set->SlideIn(w, SlideMs());
        else set->OpenMessage(w);
    }
    // Cleared on both the sliding and the immediate path, and also when there is no window set;
    // closing a window does not touch it.
    m_e.m_bInterruptPending = 0;
    return Done();
}

bool CMessageCommands::CmdCloseWindow() {
    const uint8_t w = m_e.FetchByte();
    if (CMsgWindowSetBase* set = Windows()) {
        if (SlidesWindows()) set->SlideOut(w, SlideMs());
        else set->CloseMessage(w);
    }
    return Done();
}

bool CMessageCommands::CmdNumberedMessage() {
    const uint32_t id = m_e.FetchDword();
    const uint8_t w = m_e.FetchByte();
    const std::span<const uint8_t> text = m_e.FetchText();
    // The number is recorded before the test for a window set, so it is up to date even when the
    // message cannot be shown.
    m_e.SetCurrentMessageId(id);
    CMsgWindowSetBase* set = Windows();
    // The window resumes the engine at the end of the message; without one nothing would.
    if (!set) return Done();
    // The length leaves out the last byte of the fetched text: 5 bytes give 4. Empty text is
    // handled apart, because 0 - 1 in an unsigned size would wrap to a huge length.
    set->StartMessage(w, text.data(), text.empty() ? 0 : text.size() - 1);
    return true;
}

// Unlike CmdNumberedMessage, this leaves the current message number alone and can pass over the
// text, depending on the player's voice and text settings.
bool CMessageCommands::CmdMessage() {
    const uint8_t w = m_e.FetchByte();
    const std::span<const uint8_t> text = m_e.FetchText();
    CMsgWindowSetBase* set = Windows();
    // Voices alone, without text: the line is heard, not shown.
    if (!set || (theApp.m_bVoiceOn && theApp.TextOn() == 0)) return Done();
    // The last byte is left out and empty text is handled apart, as in CmdNumberedMessage. The
    // window set now owes the engine its resume.
    set->StartMessage(w, text.data(), text.empty() ? 0 : text.size() - 1);
    return true;
}

bool CMessageCommands::CmdHideWindow() {
    const int32_t w = m_e.FetchValue();
    if (CMsgWindowSetBase* set = Windows()) set->SlideHide(w, true);
    return Done();
}

bool CMessageCommands::CmdShowWindow() {
    const int32_t w = m_e.FetchValue();
    CMsgWindowSetBase* set = Windows();
    // SlideHide serves both directions, with false to bring the window back. Numbers outside 0 to
    // 4 do nothing, and the scenario goes on.
    if (set && w >= 0 && w <= 4) set->SlideHide(w, false);
    return Done();
}

bool CMessageCommands::CmdClearBacklog() {
    if (CMsgWindowSetBase* set = Windows()) set->ClearBacklog();
    return Done();
}

bool CMessageCommands::CmdSetBacklogSpacing() {
    // An unused byte comes first; without this read, spacing and offset would both be taken from
    // the wrong bytes.
    m_e.FetchByte();
    const uint16_t spacing = m_e.FetchWord();
    const uint16_t offset = m_e.FetchWord();
    if (CMsgWindowSetBase* set = Windows()) set->SetBacklogSpacing(spacing, offset);
    return Done();
}

bool CMessageCommands::CmdSetFacePos() {
    const int32_t w = m_e.FetchValue();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    if (CMsgWindowSetBase* set = Windows()) set->SetFacePos(w, x, y);
    return Done();
}

bool CMessageCommands::CmdSetBacklogRect() {
    const uint8_t w = m_e.FetchByte();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    const int32_t width = m_e.FetchValue();
    const int32_t height = m_e.FetchValue();
    // The scenario gives a position and a size, while the set receives edges already cut to the
    // right and bottom of the stage.
    if (CMsgWindowSetBase* set = Windows()) set->SetBacklogRect(w, ClipStageRect(x, y, width, height));
    return Done();
}

bool CMessageCommands::CmdSetTextRect() {
    const uint8_t w = m_e.FetchByte();
    const int32_t x = m_e.FetchValue();
    const int32_t y = m_e.FetchValue();
    const int32_t width = m_e.FetchValue();
    const int32_t height = m_e.FetchValue();
    if (CMsgWindowSetBase* set = Windows()) set->SetTextArea(w, ClipStageRect(x, y, width, height));
    return Done();
}

bool CMessageCommands::CmdLineText() {
    const uint8_t w = m_e.FetchByte();
    const uint8_t line = m_e.FetchByte();
    const std::span<const uint8_t> text = m_e.FetchText();
    CMsgWindowSetBase* set = Windows();
    if (!set) return Done();
    if (line != 0) {
        set->SetLineText(w, text.data(), text.size(), line);
        return Done();
    }
    set->StartLineMessage(w, text.data(), text.size());
    return true;
}

bool CMessageCommands::CmdAddVoicePrefixes() {
    const int32_t character = m_e.FetchValue();
    const uint16_t count = m_e.FetchWord();
    CMsgWindowSetBase* set = Windows();
    // The count comes from the scenario and can be as high as 65535, so the loop also stops as
    // soon as a read fails. Prefixes are read even when there is no set to take them.
    for (uint32_t i = 0; i < count && m_e.m_reader.ok(); ++i) {
        const std::string prefix = m_e.FetchLine(13);
        if (set) set->AddVoicePrefix(character, prefix.c_str());
    }
    return Done();
}

bool CMessageCommands::CmdSetDefaultCharacter() {
    // This applies to the whole set, so the instruction has no window operand.
    const int32_t character = m_e.FetchValue();
    if (CMsgWindowSetBase* set = Windows()) set->SetDefaultCharacter(character);
    return Done();
}

bool CMessageCommands::CmdSetStyleFlags() {
    const uint8_t w = m_e.FetchByte();
    const uint8_t bits = m_e.FetchByte();
    if (CMsgWindowSetBase* set = Windows()) {
        // Every call sets all three flags, so a clear bit turns its flag off: bits 5 turns on
        // flags 0 and 2 and turns off flag 1. Higher bits are ignored.
        set->SetStyleFlag(w, 0, bits & 1, false);
        set->SetStyleFlag(w, 1, bits & 2, true);
        set->SetStyleFlag(w, 2, bits & 4, true);
    }
    return Done();
}

// Code 20 sets window 0's shown-character count, which paces auto mode; other codes do nothing.
bool CMessageCommands::CmdSystemControl() {
    // The operand is a variable's number, and the variable's value becomes the count: if variable
    // 7 holds 40, the count is 40.
    const uint16_t variable = m_e.FetchWord();
    const uint8_t code = m_e.FetchByte();
    CScreen* stage = Stage();
    if (code == 20 && stage) stage->SetShownCharCount(uint32_t(m_e.Vars().Get(variable)));
    return Done();
}

bool CMessageCommands::CmdSetColour() {
    const uint8_t w = m_e.FetchByte();
    const uint8_t slot = m_e.FetchByte();
    // This colour is stored as three values, not as the bytes CmdSetSelectColours reads; using the
    // other helper here would misread the instruction.
    const ColorRef colour = FetchColourValues(m_e);
    if (CMsgWindowSetBase* set = Windows()) set->SetColor(w, slot, colour);
    return Done();
}
