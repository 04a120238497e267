#include "ui/message/msg_log.h"

#include "core/sjis_text.h"
#include "ui/message/msg_log_codes.h"

#include <algorithm>
#include <cstring>

CMsgLog::CMsgLog(CUiWindow& window, CMsgHost& host) : CMsgText(window, host) { BeginEntry(); }

void CMsgLog::ResetLine(MsgLogLine& line) {
    line.bEntryStart = line.bPendingStart = 0;
    line.nFontSize = line.nHeightTerm = MSG_LOG_EMPTY_SIZE;
    line.y = 0;
    line.text.clear();
}

void CMsgLog::Clear() {
    m_nCurrent = m_nOldest = 0;
    m_nLineBytes = 0;
    for (MsgLogLine& line : m_Lines) ResetLine(line);
    // The first text after an empty log begins an entry, or the first page,
    // which follows no page break, would be in none.
    BeginEntry();
}

// The mark goes on the current line at once and also stays pending, because Append sets a line's
// marks anew when it writes the first character there.
void CMsgLog::BeginEntry() {
    m_bEntryPending = 1;
    m_Lines[m_nCurrent].bPendingStart = 1;
}

void CMsgLog::Append(const char* text, int32_t fontSize, uint8_t style, int32_t face, uint8_t character,
                     const char* voice) {
    if (!text) return;
    for (const char* p = text; *p;) {
        MsgLogLine& line = m_Lines[m_nCurrent];
        if (m_nLineBytes == 0) {
            line.bPendingStart = m_bEntryPending;
            line.bEntryStart = line.bPendingStart;
            line.nFontSize = line.nHeightTerm = fontSize;
            line.text.clear();
            line.nStyle = 0;
            line.nFace = face;
            line.nCharacter = character;
            // Clearing the whole field and copying one byte less than it holds keeps the name
            // terminated even when voice is longer.
            std::memset(line.szVoice, 0, sizeof line.szVoice);
            if (voice) std::strncpy(line.szVoice, voice, MSG_LOG_VOICE_BYTES - 1);
            m_bEntryPending = 0;
        }
        if (*p == '\n') {
            m_nCurrent = (m_nCurrent + 1) % MSG_LOG_LINES;
            // After 512 newlines from an empty log m_nCurrent is back at 0, so m_nOldest moves to
            // 1 and the first line is given up.
            if (m_nCurrent == m_nOldest) m_nOldest = (m_nOldest + 1) % MSG_LOG_LINES;
            ResetLine(m_Lines[m_nCurrent]);
            m_nLineBytes = 0;
            ++p;
            continue;
        }
        // The first character of a line gets a code even when nothing changed, so a line can be
        // drawn without knowing the one before.
        if (m_nLineBytes == 0 || line.nFontSize != fontSize || line.nStyle != style) {
            line.text += MsgLogCode(fontSize, style);
            line.nFontSize = fontSize;
            line.nStyle = style;
        }
        const int n = GetSjisCharLength(p);
        line.text.append(p, size_t(n));
        m_nLineBytes += size_t(n);
        line.nHeightTerm = fontSize - 10;
        p += n;
    }
}

namespace {

bool StartsEntry(const MsgLogLine& line) { return line.bEntryStart || line.bPendingStart; }

}  // namespace

void CMsgLog::BuildPages() {
    m_nEntryCount = 0;
    int32_t y = 2;
    bool hadText = true;
    for (int i = m_nOldest;; i = (i + 1) % MSG_LOG_LINES) {
        MsgLogLine& line = m_Lines[i];
        if (StartsEntry(line)) {
            // An entry without text gives its slot to the next one.
            if (!hadText && m_nEntryCount > 0) --m_nEntryCount;
            // The gap stands above the first entry too, so that one starts at y 94.
            y += 92;
            m_nEntries[m_nEntryCount++] = i;
            hadText = false;
        }
        line.y = y;
        y += line.nHeightTerm + 2;
        if (MsgLogHasText(line.text)) hadText = true;
        if (i == m_nCurrent) break;
    }
    // The newest entry is still being written.
    const int32_t complete = m_nEntryCount - 1;
    if (complete <= 0) {
        // With no complete entry nothing is reachable, so no caller reads an
        // index slot that was never set.
        m_nFirstReachable = 0;
        m_nReachable = 0;
    } else {
        // With 150 entries 149 are complete, so entry 0 is slot 50 and entry 98 is slot 148.
        m_nReachable = std::min(complete, MSG_LOG_REACHABLE);
        m_nFirstReachable = complete - m_nReachable;
    }
}

// Reads the ring itself, so it needs no BuildPages first.
bool CMsgLog::HasEntries() const {
    int found = 0;
    bool text = false;
    for (int i = m_nOldest;; i = (i + 1) % MSG_LOG_LINES) {
        const MsgLogLine& line = m_Lines[i];
        if (MsgLogHasText(line.text)) text = true;
        if (StartsEntry(line)) {
            if (text && ++found >= 2) return true;
            text = false;
        }
        if (i == m_nCurrent) return false;
    }
}

int32_t CMsgLog::EntryFirstLine(int32_t entry) const {
    if (entry < 0 || entry >= m_nReachable) return -1;
    return m_nEntries[m_nFirstReachable + entry];
}

// The buffer must have room for MSG_LOG_VOICE_BYTES, as the whole field is copied.
bool CMsgLog::GetEntryVoice(int32_t entry, char* voice) const {
    if (!voice) return false;
    const int32_t first = EntryFirstLine(entry);
    if (first < 0) {
        voice[0] = 0;
        return false;
    }
    std::memcpy(voice, m_Lines[first].szVoice, MSG_LOG_VOICE_BYTES);
    return true;
}

bool CMsgLog::GetEntryLine(int32_t entry, MsgLogLine& line) const {
    const int32_t first = EntryFirstLine(entry);
    if (first < 0) {
        line = MsgLogLine{};
        return false;
    }
    line = m_Lines[first];
    return true;
}

int32_t CMsgLog::SelectEntry(int32_t entry) {
    const int32_t old = m_nSelected;
    m_nSelected = entry;
    return old;
}
