#pragma once
// One message window: it reveals a message stream character by character at
// the configured speed, stops at click waits and full pages, starts voices,
// shows faces, feeds its log and resumes the engine when the message is done;
// it also prints multi-line messages, slides in and out, and offers choices.
// The mouse and key entry points have names of their own: the CSysMenu ones
// belong to the button bar, which gets every event first.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/message/msg_choice.h"
#include "ui/message/msg_log.h"
#include "ui/message/text_stream.h"

class CMsgWindowHost;

constexpr int MSG_LINE_COUNT = 32;
// Counted in bytes, not characters. AppendSlotInfo does not split a two-byte character, so a run
// made up of them fills only 78 bytes: 39 characters fit, and the 40th would need byte 80.
constexpr size_t MSG_SLOT_INFO_BYTES = 79;
constexpr int MSG_VOICE_CHARACTERS = 255;

enum : uint8_t { MSG_MODE_CLOSED = 0, MSG_MODE_MESSAGE = 1, MSG_MODE_SELECT = 2 };
enum : uint8_t {
    PRINT_IDLE = 0,
    PRINT_TEXT = 1,
    PRINT_WAIT = 2,
    PRINT_LINES = 3,
    PRINT_LINES_WAIT = 4,
};
// What the reader takes next: a control code, the characters of a text run, or the bytes of a slot
// or variable string. A LineState moves only between RUN_CODES and RUN_STRING, since StepLine
// takes plain characters straight from its codes state.
enum : uint8_t { RUN_CODES = 0, RUN_TEXT = 1, RUN_STRING = 2 };
enum : int32_t { SELECT_NONE = 0, SELECT_MOUSE = 1, SELECT_KEYS = 2 };

class CMsgWindow : public CMsgLog {
public:
    CMsgWindow(CUiWindow& window, CMsgWindowHost& host);

    bool OpenMessage();
    bool CloseMessage();
    void StartMessage(const uint8_t* stream, size_t length);
    void AbortMessage();
    void SetLineText(const uint8_t* text, size_t length, int line);
    void StartLineMessage(const uint8_t* frame, size_t length);
    void Tick();
    // Milliseconds until the window's next step of its own, at least 1; MSG_WAIT_FOR_EVENTS for none.
    uint32_t IdleWaitMs(uint32_t now) const;

    void MouseDown(unsigned flags, Point screen);
    void MouseUp(unsigned flags, Point screen);
    void MouseMove(unsigned flags, Point screen);
    void KeyDown(int key);
    void KeyUp(int key);

    void AddVoicePrefix(int character, const char* prefix);
    bool IsVoiceOn(std::string_view voice) const;
    // The scenario may name 255, one past the characters.
    void SetDefaultCharacter(uint8_t character) {
        m_nDefaultCharacter = std::min<uint8_t>(character, MSG_VOICE_CHARACTERS - 1);
    }

    void SlideIn(int32_t ms);
    void SlideOut(int32_t ms);
    void SlideHide(bool hide);
    bool IsSliding() const { return m_bSlide != 0; }

    // Text area and text speed, as the set gives them.
    void SetTextArea(const Rect& area);
    void SetTextSpeed(int32_t ms) { m_nMsPerChar = ms; }
    bool HasTextArea() const { return m_bTextAreaSet != 0; }
    void ResetTextArea();

    // Choice mode.
    void OpenSelect(int32_t count, uint32_t flags);
    void CloseSelect();
    void AddSelectItem(int index, const char* text, int32_t x, int32_t y, int32_t width, int32_t height);
    void ClearSelectItems();
    void ShuffleSelectItems();
    void AddLabel(const char* text, int32_t x, int32_t y, int32_t width, int32_t height, ColorRef colour,
                  ColorRef shadow);
    void SetSelectColors(const ColorRef (&colours)[6]);
    void BeginSelect(uint32_t variable, int32_t mode);

    uint8_t Mode() const { return m_nWindowMode; }
    uint8_t PrintState() const { return m_nPrintState; }
    uint32_t ShownChars() const { return m_nShownChars; }
    void SetShownChars(uint32_t count) { m_nShownChars = count; }
    Point Pen() const { return m_ptPen; }
    const std::string& SlotInfo() const { return m_szSlotInfo; }
    const SelectItem& Item(int i) const { return m_Items[i]; }
    int32_t SelectMode() const { return m_nSelectMode; }
    int32_t CommittedIndex() const { return m_nCommitted; }

private:
    bool IsSkipping() const;
    bool IsInstant() const;
    bool IsShownAndVisible() const { return m_bShown && m_bVisible; }

    // Printing.
    void PrintText();
    void ReadOn();
    bool ReadCode();
    bool PrintRun();
    bool PrintString();
    void FlushText();
    void DrawPending();
    int32_t CharWidth(const uint8_t* text, int size) const;
    int32_t WordWidth(CMsgTextStream look) const;
    bool NewLine();
    void NewPage();
    void WaitClick();
    void TickWait();
    void ResumePrinting();
    void EndMessage();
    void SendSlotInfo();
    void HandleMessageId();
    void PlayVoice(std::string_view name);
    bool PageFull() const;
    int32_t DrawRun(const std::string& text, int32_t x, int32_t y, int32_t endX, bool log);
    int32_t DrawCharacters(const std::string& text, int32_t x, int32_t y);
    void AppendSlotInfo(const std::string& run);
    uint8_t VoiceCharacter() const;
    void AddDirty(const Rect& rect);
    void AppendBacklog(const std::string& text);
    std::string IndentSpaces(int32_t lineStart) const;
    void ClearTextSurface();

    // Multi-line messages.
public:
    struct LineState {
        const uint8_t* text = nullptr;
        size_t length = 0;
        CMsgTextStream stream{nullptr, 0, MsgStreamForm::LINE};
        uint8_t state = RUN_CODES;
        Point pen;
        int32_t lineStart = 0;
        std::string slotText;
        size_t slotAt = 0;
        uint8_t bWaiting = 0;
        // The line showed its character of this pass.
        uint8_t bPaused = 0;
        // The line's next logged text begins with spaces as wide as its indent.
        uint8_t bLogIndent = 0;
        std::string printed;
    };
private:
    void PrintLines();
    bool ReadFrame();
    bool StepLine(LineState& line);
    void AddPrinted(LineState& line, const std::string& text);
    void ReleaseLines();
    void GatherLines();
    void TickLinesWait();

    // Slides.
    void StartSlide(int32_t fromY, int32_t toY, int32_t ms, bool closeAtEnd, bool hideSlide);
    void TickSlide();
    void SetY(int32_t y);

    // Choice mode.
    void DrawItem(int i, bool highlighted);
    void DrawLabel(const TextLabel& label);
    Rect ItemArea(int i) const;
    void DrawAllItems();
    int ItemAt(Point client) const;
    void SelectMouseMove(Point client);
    void SelectMouseUp(Point client);
    void HighlightOnly(int item);

    CMsgWindowHost& m_wnd;

    uint8_t m_nWindowMode = MSG_MODE_CLOSED;
    uint8_t m_nOpenBits = 0;
    uint8_t m_nPrintState = PRINT_IDLE;
    uint8_t m_nRunState = RUN_CODES;
    // What remains of the reveal delay. PrintText may leave it below zero, and a value not above
    // zero lets the next pass print.
    int32_t m_nRevealLeft = 0;
    uint32_t m_dwLastTime = 0;
    int32_t m_nMsPerChar = 0;
    uint8_t m_bGradual = 1;
    Point m_ptPen;
    // Where NewLine and NewPage put the pen. An inline slot string moves it behind the text just
    // drawn, so later lines hang under the first one until a reset code.
    int32_t m_nLineStart = 16;
    int32_t m_nRunStartX = 0;
    // Wrapping and the page-full test use this rectangle, while the rows of line messages and the
    // whole-area repaint use m_rcTextArea.
    Rect m_rcText{};
    Rect m_rcTextArea{16, 16, 16, 16};
    uint8_t m_bTextAreaSet = 0;
    CMsgTextStream m_Stream{nullptr, 0};
    std::string m_szRun;
    std::string m_szStringBuf;
    size_t m_nStringAt = 0;
    // Zero makes the readers pass over wait codes; the wait at a full page does not look at it.
    uint8_t m_bWaitsOn = 1;
    uint32_t m_nShownChars = 0;
    uint8_t m_bIndentPending = 0;
    std::string m_szSlotInfo;
    // Set once a run had to be cut, so that a shorter run coming later is not joined on behind the
    // gap.
    uint8_t m_bSlotInfoFull = 0;
    std::string m_szVoiceName;
    int32_t m_nFace = -1;
    std::vector<std::string> m_voicePrefixes[MSG_VOICE_CHARACTERS];
    uint8_t m_nDefaultCharacter = 0;
    Rect m_rcDirty{};
    uint8_t m_bWholeAreaDirty = 0;
    uint8_t m_bCaptured = 0;

    CMsgTextStream m_Frame{nullptr, 0, MsgStreamForm::FRAME};
    LineState m_Lines[MSG_LINE_COUNT];
    uint8_t m_bFrameDone = 0;
    // ReleaseLines sets it, and PrintLines turns the page at its next printing pass, before a line
    // draws at its reset pen.
    uint8_t m_bNewPagePending = 0;

    uint8_t m_bSlide = 0;
    uint32_t m_dwSlideStart = 0;
    int32_t m_nSlideMs = 0;
    int32_t m_nSlideFrom = 0, m_nSlideTo = 0;
    uint8_t m_bCloseAtEnd = 0;
    uint8_t m_bHideSlide = 0;
    int32_t m_nHideY = 0;

    SelectItem m_Items[SELECT_ITEM_COUNT];
    TextLabel m_Labels[TEXT_LABEL_COUNT];
    uint8_t m_nItemCount = 0;
    uint8_t m_bDrawItems = 0;
    uint8_t m_bCentred = 0;
    uint8_t m_bFullBars = 0;
    int m_nLabelCount = 0;
    ColorRef m_crSelect[6] = {0xFFFFFF, 0, 0, 0x00FFFF, 0, 0x404040};
    int32_t m_nSelectMode = SELECT_NONE;
    uint32_t m_nResultVar = 0;
    int32_t m_nPressed = -1;
    int32_t m_nCommitted = -2;
};
