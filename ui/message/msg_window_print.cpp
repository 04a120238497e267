// A message window's printing: reveal timing, the reader over the stream,
// wrapping, new lines and pages, click waits, the end of a message, read marks
// and the slot info.
#include "ui/message/msg_window.h"

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "core/message_codes.h"
#include "graphics/font.h"
#include "graphics/surface.h"
#include "graphics/text_advance.h"
#include "ui/message/msg_window_host.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr char FULL_WIDTH_SPACE[] = "\x81\x40";

bool IsSpaceChar(const MsgItem& item) { return item.textSize == 1 && item.text[0] == ' '; }

}  // namespace

// While a delay runs, a call only subtracts the time gone by and prints nothing, even when the
// delay runs out in it. At 30 ms a character and calls 16 ms apart, the delay goes 30, 14, -2, and
// the next character comes at 48 ms.
void CMsgWindow::PrintText() {
    const uint32_t now = theFrameTimer.m_dwNow;
    if (m_nRevealLeft > 0) {
        // The signed difference stays right when the millisecond counter wraps round to zero, and
        // a time that went backwards takes nothing off.
        if (int32_t(now - m_dwLastTime) > 0) m_nRevealLeft -= int32_t(now - m_dwLastTime);
        m_dwLastTime = now;
        return;
    }
    m_nRevealLeft = IsSkipping() ? 0 : m_nMsPerChar;
    // The delay runs from now, so the first one after an idle time is kept whole.
    m_dwLastTime = now;
    ReadOn();
}

void CMsgWindow::ReadOn() {
    while (m_nPrintState == PRINT_TEXT) {
        bool goOn = false;
        switch (m_nRunState) {
        case RUN_TEXT: goOn = PrintRun(); break;
        case RUN_STRING: goOn = PrintString(); break;
        default: goOn = ReadCode(); break;
        }
        if (!goOn) return;
    }
}

// One control code, or the start of a text run; false when the pass ends.
bool CMsgWindow::ReadCode() {
    CMsgTextStream look = m_Stream;
    MsgItem item;
    if (!look.Next(item)) {
        m_Stream = look;
        EndMessage();
        return false;
    }
    if (item.kind != MsgItemKind::CODE) {
        // A text run: its characters are taken by the run's own step.
        m_nRunState = RUN_TEXT;
        m_nRunStartX = m_ptPen.x;
        return true;
    }
    m_Stream = look;
    switch (item.code) {
    case MSGCODE_RESET_INDENT:
        // Only a pen still at the indented start moves back; text already on the line stays where
        // it is, and just the later lines lose the indent.
        if (m_ptPen.x == m_nLineStart) m_ptPen.x = m_rcText.left;
        m_nLineStart = m_rcText.left;
        m_bIndentPending = 0;
        break;
    case MSGCODE_COLOR: SetColor(item.arg[0], item.arg[1], item.arg[2], item.arg[3]); break;
    case MSGCODE_WAIT:
        if (m_bWaitsOn && !IsSkipping() && m_bShown) {
            WaitClick();
            return false;
        }
        break;
    case MSGCODE_PAGE: NewPage(); break;
    case MSGCODE_SLOT_INLINE: {
        const char* text = StringSlot(item.arg[0]);
        if (text && *text) {
            const int32_t x = m_rcText.left;
            const int32_t width = DrawRun(text, x, m_ptPen.y + 2, x, true);
            m_ptPen.x = x + width;
            // What follows on this line and the next ones starts behind the drawn text. A string
            // 72 wide at left 16 sets both the pen and the line start to 88.
            m_nLineStart = m_ptPen.x;
        }
        break;
    }
    case MSGCODE_HIDE_END:
        Hide();
        m_wnd.ResumeEngine();
        m_nPrintState = PRINT_IDLE;
        return false;
    case MSGCODE_NEWLINE:
        if (NewLine()) return false;
        break;
    case MSGCODE_MESSAGE_ID: HandleMessageId(); break;
    case MSGCODE_SLOT_TEXT: {
        const char* text = StringSlot(item.arg[0]);
        m_szStringBuf = text ? std::string(text, std::min<size_t>(std::strlen(text), 256)) : std::string();
        m_nStringAt = 0;
        if (!m_szStringBuf.empty()) m_nRunState = RUN_STRING;
        break;
    }
    case MSGCODE_VARIABLE:
        m_szStringBuf = FormatMsgVariable(m_wnd.VariableValue(item.variable), item.arg[0], item.arg[1] != 0);
        m_nStringAt = 0;
        m_nRunState = RUN_STRING;
        break;
    case MSGCODE_FACE:
        m_nFace = int32_t(item.number);
        ShowFace(m_nFace, true);
        break;
    case MSGCODE_VOICE:
        // The name kept for the log is cut to its byte limit, while PlayVoice gets it whole.
        m_szVoiceName.assign(item.voice.substr(0, MSG_LOG_VOICE_BYTES - 1));
        PlayVoice(item.voice);
        break;
    default: break;
    }
    // A message whose last item is a code ends in this pass; a string still to be printed leaves
    // that to PrintString.
    if (m_Stream.AtEnd() && m_nRunState == RUN_CODES) {
        EndMessage();
        return false;
    }
    return true;
}

// The characters of a text run, one a reveal step unless shown at once.
bool CMsgWindow::PrintRun() {
    if (!m_bShown) {
        FlushText();
        return true;
    }
    const bool instant = IsInstant();
    int taken = 0;
    for (;;) {
        CMsgTextStream look = m_Stream;
        MsgItem item;
        if (!look.Next(item) || item.kind == MsgItemKind::RUN_END || item.kind == MsgItemKind::CODE) {
            m_Stream = look;
            DrawPending();
            m_nRunState = RUN_CODES;
            if (m_Stream.AtEnd()) {
                EndMessage();
                return false;
            }
            return true;
        }
        // One character has been taken and another follows, so the pass ends here. The end of the
        // run is tested first, so the codes behind the last character still run in the same pass.
        if (!instant && taken > 0) {
            DrawPending();
            return false;
        }
        const int32_t width = CharWidth(item.text, item.textSize);
        // In language 1 only a space can start a new line, and it is measured together with the
        // word behind it. With the pen at 290, the edge at 300 and a width of 6 for the space and
        // each of three letters, 290 + 24 passes the edge and the word moves down.
        const bool wrap = theLanguage == 1 ? IsSpaceChar(item) && m_ptPen.x + WordWidth(m_Stream) > m_rcText.right
                                           : m_ptPen.x + width > m_rcText.right;
        // A character wider than a whole line is put on it all the same.
        if (wrap && m_ptPen.x > m_nLineStart) {
            // Must come before NewLine, since DrawRun gets its y from the pen and the characters
            // belong to the line being left.
            DrawPending();
            if (theLanguage == 1) {
                MsgItem space;
                CMsgTextStream skip = m_Stream;
                while (skip.Next(space) && space.kind == MsgItemKind::CHAR && IsSpaceChar(space)) m_Stream = skip;
            }
            const bool full = NewLine();
            m_nRunStartX = m_ptPen.x;
            if (full) return false;
            continue;
        }
        m_Stream = look;
        m_szRun.append(reinterpret_cast<const char*>(item.text), item.textSize);
        m_ptPen.x += width;
        ++taken;
    }
}

// A window that is not shown takes the rest of the run at once, without layout.
void CMsgWindow::FlushText() {
    MsgItem item;
    std::string text;
    while (m_Stream.Next(item) && item.kind == MsgItemKind::CHAR)
        text.append(reinterpret_cast<const char*>(item.text), item.textSize);
    if (!text.empty()) {
        DrawRun(text, m_ptPen.x, m_ptPen.y + 2, m_ptPen.x, true);
        AppendSlotInfo(text);
        // The pen does not move here, so a line that is already full ends now.
        if (m_ptPen.x >= m_rcText.right) NewLine();
    }
    m_nRunState = RUN_CODES;
}

// The string buffer of codes 9 and 10: two bytes a character.
bool CMsgWindow::PrintString() {
    const bool instant = IsInstant();
    int taken = 0;
    while (m_nStringAt < m_szStringBuf.size()) {
        if (!instant && taken > 0) return false;
        const size_t n = std::min<size_t>(2, m_szStringBuf.size() - m_nStringAt);
        const std::string ch = m_szStringBuf.substr(m_nStringAt, n);
        const int32_t width = CharWidth(reinterpret_cast<const uint8_t*>(ch.data()), int(n));
        bool wrap = m_ptPen.x + width > m_rcText.right;
        if (theLanguage == 1) {
            int32_t word = 0;
            for (size_t i = m_nStringAt; i < m_szStringBuf.size() && m_szStringBuf[i] != ' '; ++i)
                word += CharWidth(reinterpret_cast<const uint8_t*>(&m_szStringBuf[i]), 1);
            wrap = m_ptPen.x + word > m_rcText.right;
        }
        if (wrap && m_ptPen.x > m_nLineStart) {
            if (theLanguage == 1)
                while (m_nStringAt < m_szStringBuf.size() && m_szStringBuf[m_nStringAt] == ' ') ++m_nStringAt;
            if (NewLine()) return false;
            continue;
        }
        // Drawn piece by piece with logging on; unlike a text run, a string adds nothing to the
        // slot info.
        DrawRun(ch, m_ptPen.x, m_ptPen.y + 2, m_ptPen.x, true);
        m_ptPen.x += width;
        m_nStringAt += n;
        ++taken;
    }
    m_szStringBuf.clear();
    m_nStringAt = 0;
    m_nRunState = RUN_CODES;
    if (m_Stream.AtEnd()) {
        EndMessage();
        return false;
    }
    return true;
}

// The collected characters lie between m_nRunStartX and the pen. Moving the start up to the pen
// afterwards keeps the next characters from being drawn over them.
void CMsgWindow::DrawPending() {
    if (m_szRun.empty()) return;
    DrawRun(m_szRun, m_nRunStartX, m_ptPen.y + 2, m_ptPen.x, true);
    AppendSlotInfo(m_szRun);
    m_szRun.clear();
    m_nRunStartX = m_ptPen.x;
}

void CMsgWindow::AppendSlotInfo(const std::string& run) {
    if (m_bSlotInfoFull) return;
    const size_t room = MSG_SLOT_INFO_BYTES - m_szSlotInfo.size();
    if (run.size() <= room) {
        m_szSlotInfo += run;
        return;
    }
    // Cut at a character boundary, so no lone lead byte ends the line.
    size_t cut = 0;
    while (cut < run.size()) {
        const size_t n = size_t(SjisCharBytes(run, cut));
        if (cut + n > room) break;
        cut += n;
    }
    m_szSlotInfo.append(run, 0, cut);
    m_bSlotInfoFull = 1;
}

// Outside language 1 a character takes the full font size, whatever its byte count. Language 1
// takes half of it under a fixed advance, so 24 gives 12, and otherwise the measured width of the
// first byte.
int32_t CMsgWindow::CharWidth(const uint8_t* text, int size) const {
    if (theLanguage != 1) return m_nFontSize;
    if (theFixedAdvance) return m_nFontSize / 2;
    return size > 0 ? m_Font.MeasureChar(text[0]) : 0;
}

// From a space: its own width and the single-byte characters right behind it.
int32_t CMsgWindow::WordWidth(CMsgTextStream look) const {
    MsgItem item;
    int32_t width = 0;
    bool first = true;
    while (look.Next(item) && item.kind == MsgItemKind::CHAR && item.textSize == 1) {
        // The first item is let through even if it is a space, or the loop would stop on the very
        // space it was called for.
        if (!first && IsSpaceChar(item)) break;
        width += CharWidth(item.text, 1);
        first = false;
    }
    return width;
}

// True when a line at the pen would reach the bottom edge. With font size 24, top 16 and bottom
// 136, lines at 16, 46, 76 and 106 fit, as 106 + 26 is 132, while the next one at 136 does not.
bool CMsgWindow::PageFull() const { return m_ptPen.y + m_nFontSize + 2 >= m_rcText.bottom; }

// Returns true when the page is full, and the caller must then end its pass: either a click wait
// has begun or NewPage has already moved the pen. The log gets a break here only if the page goes
// on, since NewPage writes its own.
bool CMsgWindow::NewLine() {
    m_ptPen.x = m_nLineStart;
    m_ptPen.y += m_nFontSize + 6;
    if (!PageFull()) {
        if (theApp.m_bBacklogOn) {
            Append("\n", m_nFontSize, m_bItalic, m_nFace, 0, m_szVoiceName.c_str());
            m_bIndentPending = 1;
        }
        return false;
    }
    if (!IsSkipping() && m_bShown) WaitClick();
    else NewPage();
    return true;
}

void CMsgWindow::NewPage() {
    m_bGradual = 1;
    ClearTextSurface();
    // While skipping, no repaint is asked for here; the next DrawRun marks the whole text area
    // instead and clears the flag.
    if (IsSkipping()) {
        m_bWholeAreaDirty = 1;
    } else {
        if (m_nFace == -1) ShowFace(-1, false);
        InvalidateAll();
    }
    m_ptPen = {m_nLineStart, m_rcText.top};
    m_nRunStartX = m_ptPen.x;
    m_nShownChars = 0;
    if (theApp.m_bBacklogOn) {
        Append("\n", m_nFontSize, m_bItalic, m_nFace, 0, m_szVoiceName.c_str());
        m_bIndentPending = 0;
        BeginEntry();
    }
}

// A window that is not shown cannot be clicked, so it never waits.
void CMsgWindow::WaitClick() {
    if (!m_bShown) {
        if (PageFull()) NewPage();
        return;
    }
    m_nPrintState = PRINT_WAIT;
    if (!m_wnd.IsWaitedSoundPlaying()) m_wnd.SetTemporaryCursor(0);
}

void CMsgWindow::TickWait() {
    if (IsSkipping() || !m_bShown) ResumePrinting();
}

// A wait begun by NewLine leaves the pen below the last line that fits, so the page turns here.
// After a wait code in the middle of a page the text stays and printing goes on behind it.
void CMsgWindow::ResumePrinting() {
    m_nPrintState = PRINT_TEXT;
    if (PageFull()) NewPage();
}

void CMsgWindow::EndMessage() {
    m_wnd.ResumeEngine();
    m_nPrintState = PRINT_IDLE;
    SendSlotInfo();
}

void CMsgWindow::SendSlotInfo() {
    if (m_szSlotInfo.empty()) return;
    // Leading full-width spaces are dropped two bytes at a time. The index cannot pass the end, as
    // a lone byte or an empty rest does not match, and a text of nothing but such spaces is sent
    // as an empty one.
    size_t at = 0;
    while (m_szSlotInfo.compare(at, 2, FULL_WIDTH_SPACE) == 0) at += 2;
    const std::string_view rest = std::string_view(m_szSlotInfo).substr(at);
    m_wnd.SetSlotInfoLine2(rest);
    if (theApp.m_bAutoSlotTitle) m_wnd.SetSlotInfoLine1(rest);
}

// Flag 1 marks a message already read, and flag 2 decides whether the delay reacts. With 2 set, a
// read message gives 3 and no delay, while an unread one goes back to 2 with the full delay. The
// mark is made only after the test, so a first showing is still treated as unread.
void CMsgWindow::HandleMessageId() {
    const int read = m_wnd.IsMessageRead();
    if (read < 0) return;
    uint8_t flags = m_wnd.ReadSkipFlags();
    if (read) {
        flags |= 1;
        m_wnd.SetReadSkipFlags(flags);
        if (flags & 2) {
            m_wnd.SetReadSkipFlags(3);
            m_nRevealLeft = 0;
        }
        return;
    }
    if (flags & 2) {
        m_wnd.SetReadSkipFlags(2);
        m_nRevealLeft = m_nMsPerChar;
    }
    m_wnd.MarkMessageRead();
}

int32_t CMsgWindow::DrawRun(const std::string& text, int32_t x, int32_t y, int32_t endX, bool log) {
    for (size_t i = 0; i < text.size();) {
        const int n = SjisCharBytes(text, i);
        // Counts bytes rather than characters and leaves out spaces: "a b" and one two-byte
        // character give 4. A full-width space is left out in language 0 only.
        if (n == 1) m_nShownChars += text[i] != ' ' ? 1 : 0;
        else if (!(theLanguage == 0 && text.compare(i, 2, FULL_WIDTH_SPACE) == 0)) m_nShownChars += 2;
        i += size_t(n);
    }
    if (log && theApp.m_bBacklogOn) AppendBacklog(text);
    const int32_t width = DrawCharacters(text, x, y);
    if (m_bWholeAreaDirty) {
        AddDirty({m_rcTextArea.left, m_rcTextArea.top, m_rcTextArea.right + 5, m_rcTextArea.bottom});
        m_bWholeAreaDirty = 0;
    } else {
        AddDirty({x, y, std::max(endX, x + width) + m_nFontSize, y + m_nFontSize + 5});
    }
    return width;
}

// In language 1 each glyph goes where the layout's measured widths put it,
// not where the surface's own advances would.
int32_t CMsgWindow::DrawCharacters(const std::string& text, int32_t x, int32_t y) {
    if (theLanguage != 1) return DrawText(x, y, text.c_str());
    int32_t width = 0;
    for (size_t i = 0; i < text.size();) {
        const size_t n = size_t(SjisCharBytes(text, i));
        const std::string ch = text.substr(i, n);
        DrawText(x + width, y, ch.c_str());
        width += CharWidth(reinterpret_cast<const uint8_t*>(ch.data()), int(ch.size()));
        i += n;
    }
    return width;
}

void CMsgWindow::AppendBacklog(const std::string& text) {
    if (m_bIndentPending) {
        const std::string indent = IndentSpaces(m_nLineStart);
        if (!indent.empty()) Append(indent.c_str(), m_nFontSize, m_bItalic, m_nFace, VoiceCharacter(), m_szVoiceName.c_str());
        m_bIndentPending = 0;
    }
    Append(text.c_str(), m_nFontSize, m_bItalic, m_nFace, VoiceCharacter(), m_szVoiceName.c_str());
}

// Lines under a speaker's name keep their indent in the log.
std::string CMsgWindow::IndentSpaces(int32_t lineStart) const {
    std::string indent;
    int32_t width = 0;
    const int32_t want = lineStart - m_rcTextArea.left;
    while (width < want && m_nFontSize > 0) {
        indent += FULL_WIDTH_SPACE;
        width += m_nFontSize;
    }
    return indent;
}

// When prefixes of several characters match the voice name, the lowest index wins. With no name or
// no match the default character is returned.
uint8_t CMsgWindow::VoiceCharacter() const {
    const std::string_view voice = m_szVoiceName;
    for (int c = 0; c < MSG_VOICE_CHARACTERS; ++c) {
        for (const std::string& prefix : m_voicePrefixes[c]) {
            if (prefix.empty() || prefix.size() > voice.size()) break;
            if (voice.compare(0, prefix.size(), prefix) == 0) return uint8_t(c);
        }
    }
    return m_nDefaultCharacter;
}
