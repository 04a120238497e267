// Multi-line messages: a frame stream with up to 32 line streams revealed side by side.
#include "ui/message/msg_window.h"

#include "core/game_app.h"
#include "core/input_state.h"
#include "core/virtual_keys.h"
#include "core/message_codes.h"
#include "ui/message/msg_window_host.h"

namespace {

// A stream can be at its end while the string from its last slot code is still being printed, so
// RUN_STRING keeps the line unfinished.
bool LineFinished(const CMsgWindow::LineState& line) { return line.stream.AtEnd() && line.state != RUN_STRING; }

}  // namespace

// Keeps the pointer, not a copy, so the buffer must stay valid at least until StartLineMessage has
// read it. A call is dropped while the window is not shown or when the line is outside 0 to 31.
void CMsgWindow::SetLineText(const uint8_t* text, size_t length, int line) {
    if (!m_bShown || line < 0 || line >= MSG_LINE_COUNT) return;
    m_Lines[line].text = text;
    m_Lines[line].length = length;
}

void CMsgWindow::StartLineMessage(const uint8_t* frame, size_t length) {
    if (!m_bShown) {
        m_wnd.ResumeEngine();
        return;
    }
    m_Frame = CMsgTextStream(frame, length, MsgStreamForm::FRAME);
    m_bGradual = 1;
    m_bWaitsOn = 1;
    m_nRevealLeft = 0;
    m_nPrintState = PRINT_LINES;
    m_bFrameDone = 0;
    m_bNewPagePending = 0;
    for (int k = 0; k < MSG_LINE_COUNT; ++k) {
        LineState& l = m_Lines[k];
        l.stream = CMsgTextStream(l.text, l.length, MsgStreamForm::LINE);
        l.state = RUN_CODES;
        l.lineStart = m_rcTextArea.left;
        l.pen = {m_rcTextArea.left, m_rcTextArea.top + (m_nFontSize + 6) * (k - 1)};
        l.slotText.clear();
        l.slotAt = 0;
        l.bWaiting = 0;
        l.bPaused = 0;
        l.bLogIndent = 0;
        l.printed.clear();
    }
    m_szSlotInfo.clear();
    m_bSlotInfoFull = 0;
}

// Frame codes up to the end of the frame part; false when the pass ends here.
bool CMsgWindow::ReadFrame() {
    MsgItem item;
    while (m_Frame.Next(item)) {
        switch (item.code) {
        case MSGCODE_WAIT:
            if (m_bWaitsOn && !IsSkipping()) {
                m_nPrintState = PRINT_LINES_WAIT;
                if (!m_wnd.IsWaitedSoundPlaying()) m_wnd.SetTemporaryCursor(0);
                return false;
            }
            break;
        case MSGCODE_PAGE: NewPage(); break;
        case MSGCODE_MESSAGE_ID: HandleMessageId(); break;
        case MSGCODE_FACE:
            m_nFace = int32_t(item.number);
            ShowFace(m_nFace, true);
            break;
        case MSGCODE_LINES_END: m_bFrameDone = 1; return true;
        default: break;
        }
    }
    // The frame ended without its end code: the lines it set still print.
    m_bFrameDone = 1;
    return true;
}

void CMsgWindow::AddPrinted(LineState& l, const std::string& text) {
    if (l.bLogIndent) {
        l.printed = IndentSpaces(l.lineStart);
        l.bLogIndent = 0;
    }
    l.printed += text;
}

// One character of a line; false when the line waits or is used up.
bool CMsgWindow::StepLine(LineState& l) {
    for (;;) {
        if (l.state == RUN_STRING) {
            if (l.slotAt < l.slotText.size()) {
                const size_t n = std::min<size_t>(2, l.slotText.size() - l.slotAt);
                const std::string ch = l.slotText.substr(l.slotAt, n);
                l.pen.x += DrawRun(ch, l.pen.x, l.pen.y + 2, l.pen.x, false);
                AddPrinted(l, ch);
                l.slotAt += n;
                return true;
            }
            l.state = RUN_CODES;
        }
        CMsgTextStream look = l.stream;
        MsgItem item;
        if (!look.Next(item)) {
            l.stream = look;
            return false;
        }
        if (item.kind == MsgItemKind::CODE) {
            l.stream = look;
            switch (item.code) {
            case MSGCODE_NEWLINE: l.bWaiting = 1; return false;
            case MSGCODE_SLOT_TEXT: {
                const char* text = StringSlot(item.arg[0]);
                l.slotText = text ? text : "";
                l.slotAt = 0;
                l.state = RUN_STRING;
                break;
            }
            case MSGCODE_SLOT_INLINE: {
                // A speaker's name, shown at once; the line's text goes on behind it, on later pages too.
                const char* text = StringSlot(item.arg[0]);
                if (!text || !*text) break;
                const int32_t left = m_rcTextArea.left;
                AddPrinted(l, text);
                l.pen.x = left + DrawRun(text, left, l.pen.y + 2, left, false);
                l.lineStart = l.pen.x;
                break;
            }
            case MSGCODE_RESET_INDENT:
                if (l.pen.x == l.lineStart) l.pen.x = m_rcTextArea.left;
                l.lineStart = m_rcTextArea.left;
                l.bLogIndent = 0;
                break;
            default: break;
            }
            continue;
        }
        if (item.kind == MsgItemKind::RUN_END) {
            l.stream = look;
            continue;
        }
        const int32_t width = CharWidth(item.text, item.textSize);
        if (l.pen.x + width > m_rcText.right && l.pen.x > l.lineStart) {
            l.bWaiting = 1;
            return false;
        }
        l.stream = look;
        const std::string ch(reinterpret_cast<const char*>(item.text), item.textSize);
        int32_t drawn = DrawRun(ch, l.pen.x, l.pen.y + 2, l.pen.x, false);
        // A single-byte 0x7F literal steps back half a character.
        if (item.textSize == 1 && item.text[0] == 0x7F && l.pen.x > 16) drawn -= m_nFontSize / 2;
        l.pen.x += drawn;
        AddPrinted(l, ch);
        return true;
    }
}

void CMsgWindow::PrintLines() {
    if (m_nRevealLeft > 0) {
        --m_nRevealLeft;
        return;
    }
    m_nRevealLeft = IsSkipping() ? 0 : m_nMsPerChar;
    if (m_bNewPagePending) {
        m_bNewPagePending = 0;
        NewPage();
    }
    const bool instant = IsInstant();
    // The lines reveal side by side: each shows at most one character a pass.
    for (LineState& l : m_Lines) l.bPaused = 0;
    for (;;) {
        if (!m_bFrameDone && !ReadFrame()) return;
        bool progress = false, paused = false;
        for (LineState& l : m_Lines) {
            if (l.bWaiting || LineFinished(l)) continue;
            if (l.bPaused) {
                paused = true;
                continue;
            }
            if (StepLine(l)) {
                l.bPaused = instant ? 0 : 1;
                progress = true;
                break;
            }
        }
        if (progress) continue;
        if (paused) return;
        bool left = false;
        for (const LineState& l : m_Lines) left = left || !LineFinished(l);
        GatherLines();
        if (left) {
            if (IsSkipping()) {
                ReleaseLines();
            } else {
                m_nPrintState = PRINT_LINES_WAIT;
                if (!m_wnd.IsWaitedSoundPlaying()) m_wnd.SetTemporaryCursor(0);
            }
            return;
        }
        // Every line is used up: the frame goes on, and only its end ends the message.
        if (m_Frame.AtEnd()) {
            m_wnd.ResumeEngine();
            m_nPrintState = PRINT_IDLE;
            return;
        }
        m_bFrameDone = 0;
    }
}

void CMsgWindow::ReleaseLines() {
    bool waited = false;
    for (int k = 0; k < MSG_LINE_COUNT; ++k) {
        LineState& l = m_Lines[k];
        if (!l.bWaiting) continue;
        waited = true;
        l.bWaiting = 0;
    }
    // With no line stopped, the page and the pens stay as they are, for instance after a wait code
    // that comes before the lines.
    if (!waited) return;
    m_bNewPagePending = 1;
    for (int k = 0; k < MSG_LINE_COUNT; ++k)
        m_Lines[k].pen = {m_Lines[k].lineStart, m_rcTextArea.top + (m_nFontSize + 6) * (k - 1)};
}

void CMsgWindow::TickLinesWait() {
    if (IsKeyDownNow(VK_CONTROL) || !m_bShown) {
        ReleaseLines();
        m_nPrintState = PRINT_LINES;
    }
}

void CMsgWindow::GatherLines() {
    m_szSlotInfo.clear();
    std::string logged;
    for (int k = 1; k < MSG_LINE_COUNT; ++k) {
        LineState& l = m_Lines[k];
        logged += l.printed + "\n";
        if (l.printed.empty() || m_bSlotInfoFull) continue;
        const std::string piece = l.printed + "\n";
        if (m_szSlotInfo.size() + piece.size() <= MSG_SLOT_INFO_BYTES) m_szSlotInfo += piece;
        else AppendSlotInfo(l.printed);
    }
    SendSlotInfo();
    if (theApp.m_bBacklogOn) Append(logged.c_str(), m_nFontSize, m_bItalic, m_nFace, VoiceCharacter(), m_szVoiceName.c_str());
    for (LineState& l : m_Lines) {
        l.printed.clear();
        l.bLogIndent = 1;
    }
}
