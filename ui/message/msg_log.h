#pragma once
// The message log of a window: the text it showed, as lines with inline size
// and style codes in a ring of 512, grouped into entries (one per page), an
// index of the entries, and the drawing of one entry for the backlog screen.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ui/message/msg_text.h"

constexpr int MSG_LOG_LINES = 512;
constexpr int MSG_LOG_REACHABLE = 99;
// A voice name is logged with at most 12 characters.
constexpr size_t MSG_LOG_VOICE_BYTES = 13;
constexpr int32_t MSG_LOG_EMPTY_SIZE = 14;
// Before a line's first size code the drawing takes this size.
constexpr int32_t MSG_LOG_BASE_SIZE = 28;

// One line of the ring.
struct MsgLogLine {
    uint8_t bEntryStart = 0;
    uint8_t bPendingStart = 0;
    int32_t nFontSize = MSG_LOG_EMPTY_SIZE;
    // The line's height in the entry layout is this + 2.
    int32_t nHeightTerm = MSG_LOG_EMPTY_SIZE;
    int32_t y = 0;
    std::string text;
    uint8_t nStyle = 0;
    // The backlog shows string slot [nFace] as the speaker's name.
    int32_t nFace = 0;
    uint8_t nCharacter = 0;
    char szVoice[MSG_LOG_VOICE_BYTES] = {};
};

class CMsgLog : public CMsgText {
public:
    CMsgLog(CUiWindow& window, CMsgHost& host);

    void Append(const char* text, int32_t fontSize, uint8_t style, int32_t face, uint8_t character,
                const char* voice);
    void BeginEntry();
    void Clear();
    // At least two entries with text.
    bool HasEntries() const;
    void BuildPages();
    // Reachable entries: at most the newest 99 complete ones.
    int32_t GetEntryCount() const { return m_nReachable; }
    // False (and an empty name or record) for an entry that is not reachable.
    bool GetEntryVoice(int32_t entry, char* voice) const;
    bool GetEntryLine(int32_t entry, MsgLogLine& line) const;
    int32_t SelectEntry(int32_t entry);
    // Colours are 0xRRGGBB; rect is left as it is.
    bool DrawPage(int32_t entry, int32_t x, int32_t y, CSurface* target, Rect* rect, int32_t baseHeight,
                  uint32_t textColour, uint32_t shadowColour, int32_t unused, int32_t extraGap);

    // Settings the scenario keeps for the backlog (the set derives the y);
    // the drawing does not read them.
    void SetBacklogRect(const Rect& rect) { m_rcBacklog = rect; }
    void SetLineSpacing(int32_t spacing) { m_nLineSpacing = spacing; }
    void SetDerivedY(int32_t y) { m_nDerivedY = y; }
    Rect BacklogRect() const { return m_rcBacklog; }
    int32_t LineSpacing() const { return m_nLineSpacing; }
    int32_t DerivedY() const { return m_nDerivedY; }

    const MsgLogLine& Line(int index) const { return m_Lines[index]; }
    int CurrentLine() const { return m_nCurrent; }
    int OldestLine() const { return m_nOldest; }

protected:
    MsgLogLine m_Lines[MSG_LOG_LINES];
    int m_nCurrent = 0;
    int m_nOldest = 0;
    size_t m_nLineBytes = 0;
    uint8_t m_bEntryPending = 0;

    int32_t m_nEntries[MSG_LOG_LINES] = {};
    int32_t m_nEntryCount = 0;
    int32_t m_nFirstReachable = 0;
    int32_t m_nReachable = 0;
    int32_t m_nSelected = -1;

    // Before a window is set up its size is 0, so each side is at its least, 16.
    Rect m_rcBacklog{16, 16, 16, 16};
    int32_t m_nLineSpacing = 2;
    int32_t m_nDerivedY = 0;

private:
    // The index slot of reachable entry i, -1 when there is none.
    int32_t EntryFirstLine(int32_t entry) const;
    static void ResetLine(MsgLogLine& line);
};
