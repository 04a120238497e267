// A message window over the text layer's fixture: reveal on a hand-moved
// clock, waits, pages, hidden windows, slot info, slides, multi-line messages,
// choices, and the set's window numbers.
#include "ui/message/msg_window.h"

#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/virtual_keys.h"
#include "fake_msg_window_host.h"
#include "msg_fixture.h"
#include "resources/save_file.h"
#include "tests/support/scoped_value.h"
#include "tools/scenario/message_text.h"
#include "ui/message/msg_window_set.h"

#include <algorithm>
#include <map>
#include <utility>

#include <gtest/gtest.h>

namespace {

// A stream as the assembler writes it, ending zero included.
std::string Stream(std::string_view text) {
    // A text that does not encode marks the test as failed but does not stop it; the result is
    // then just the ending zero. The zero counts in size(), so a caller that wants the bare length
    // subtracts one.
    std::string error;
    auto s = tools::EncodeMessage(text, &error);
    EXPECT_TRUE(s) << error;
    return s.value_or("") + std::string(1, '\0');
}

struct WindowFixture : MsgFixture {
    WindowFixture() {
        // EXPECT and not ASSERT, because a fatal assertion returns from the function and cannot be
        // used in a constructor.
        EXPECT_TRUE(win.Setup("FRAME.kkp", nullptr, nullptr, nullptr));
        win.ResetTextArea();
        // The member below first puts the clock at 0; the constructor body runs after it, so tests
        // start at 1000.
        theFrameTimer.m_dwNow = 1000;
    }
    // Starts a message and keeps its bytes alive while it prints.
    void Start(std::string_view text) {
        stream = Stream(text);
        // The length leaves out the ending zero, though the byte is still there behind the text.
        // The window reads the bytes during later ticks, so a second Start may come only when the
        // first message is no longer needed.
        win.StartMessage(reinterpret_cast<const uint8_t*>(stream.data()), stream.size() - 1);
    }
    // One pass of the main loop: the clock moves first, then the window looks at it. A bare Tick
    // is a pass at an unchanged time.
    void Pass(uint32_t ms = 17) {
        theFrameTimer.m_dwNow += ms;
        win.Tick();
    }
    void Click() {
        // Taken from the current position, so the click also hits after a move. The offset (50,
        // 30) lies inside the 400 x 60 frame.
        const Point inside{win.Position().x + 50, win.Position().y + 30};
        win.MouseDown(1, inside);
        win.MouseUp(0, inside);
    }

    // The release the main window simulates when Enter comes up: no press before it, no point.
    void Enter() {
        wh.syntheticClick = true;
        win.MouseUp(0, {-1, -1});
        wh.syntheticClick = false;
    }
    // Line k's stream for the next multi-line message, kept alive while it prints.
    void Line(int k, std::string_view text) {
        lines[k] = Stream(text);
        win.SetLineText(reinterpret_cast<const uint8_t*>(lines[k].data()), lines[k].size() - 1, k);
    }
    void StartLines(std::string_view frameText) {
        frame = Stream(frameText);
        win.StartLineMessage(reinterpret_cast<const uint8_t*>(frame.data()), frame.size() - 1);
    }
    // The leftmost and rightmost inked columns of the text surface between two rows, -1 without ink.
    std::pair<int, int> InkColumns(int top, int bottom) {
        const CSurface& s = *win.TextSurface();
        int first = -1, last = -1;
        for (int x = 0; x < s.Width(); ++x) {
            for (int y = top; y < bottom; ++y) {
                if (s.AlphaPlane()[size_t(y) * size_t(s.Width()) + size_t(x)] == 0) continue;
                if (first < 0) first = x;
                last = x;
                break;
            }
        }
        return {first, last};
    }

    ScopedValue<uint32_t> now{theFrameTimer.m_dwNow, 0};
    ScopedValue<uint8_t> backlog{theApp.m_bBacklogOn, 0};
    FakeMsgWindowHost wh;
    CMsgWindow win{window, wh};
    std::string stream, frame;
    std::map<int, std::string> lines;
};

TEST(MsgWindow, RevealsOneCharacterPerDelayCountedFromTheStep) {
    struct RevealCase {
        int32_t msPerChar;
        std::vector<uint32_t> shownAfterPass;  // the first pass runs at the message's start
    };
    // The pass that finds the delay run out shows nothing yet; the next one does. At speed 20 the
    // first character shows at 1000 and arms the delay to 1020; 1017 is too early, 1034 finds it
    // over, 1051 shows the second. At speed 1 the pass at 1017 already finds it over, so a
    // character comes every second pass.
    const RevealCase cases[] = {
        // Speed 20 at 17 ms passes: the delay is armed when a character shows, so even
        // the first one after an idle second waits its 20 ms (three passes).
        {20, {1, 1, 1, 2, 2, 2, 3, 3, 3, 4}},
        {1, {1, 1, 2, 2, 3, 3, 4}},
        {0, {4}},
    };
    for (const RevealCase& c : cases) {
        SCOPED_TRACE(c.msPerChar);
        WindowFixture f;
        f.win.OpenMessage();
        f.win.SetTextSpeed(c.msPerChar);
        f.Start("abcd");
        std::vector<uint32_t> shown;
        f.win.Tick();
        shown.push_back(f.win.ShownChars());
        // The length of the wanted list sets the number of passes, so speed 0 with its single
        // entry must show all four characters in the first tick.
        while (shown.size() < c.shownAfterPass.size()) {
            f.Pass();
            shown.push_back(f.win.ShownChars());
        }
        EXPECT_EQ(shown, c.shownAfterPass);
        // Two passes beyond the last character let the message reach its end, and would also catch
        // a second resume.
        f.Pass();
        f.Pass();
        EXPECT_EQ(f.wh.resumed, 1) << "the end of the message resumes the engine once";
        EXPECT_EQ(f.win.PrintState(), PRINT_IDLE);
    }
}

TEST(MsgWindow, AnIdleLoopSleepsUntilTheNextCharacterOrForInput) {
    WindowFixture f;
    f.win.OpenMessage();
    f.win.SetTextSpeed(20);
    EXPECT_EQ(f.win.IdleWaitMs(theFrameTimer.m_dwNow), MSG_WAIT_FOR_EVENTS) << "nothing to print";
    f.Start("ab{wait}c");
    EXPECT_EQ(f.win.IdleWaitMs(theFrameTimer.m_dwNow), 1u) << "the first character is due";
    f.win.Tick();
    // The delay was armed for 20 ms by the tick above, so 5 ms later 15 are left. The time is an
    // argument, and the clock itself does not move.
    EXPECT_EQ(f.win.IdleWaitMs(theFrameTimer.m_dwNow + 5), 15u);
    // The limit of four passes keeps a window that never reaches its wait from hanging the test;
    // the ASSERT then reports it.
    for (int i = 0; i < 4 && f.win.PrintState() != PRINT_WAIT; ++i) f.Pass();
    ASSERT_EQ(f.win.PrintState(), PRINT_WAIT);
    EXPECT_EQ(f.win.IdleWaitMs(theFrameTimer.m_dwNow), MSG_WAIT_FOR_EVENTS) << "only a click ends the wait";
    // No tick follows the switch, so the answer has to come from asking the host at the time of
    // the call.
    f.wh.skippingStrict = true;
    EXPECT_EQ(f.win.IdleWaitMs(theFrameTimer.m_dwNow), 1u) << "skipping ends it on the next pass";
}

TEST(MsgWindow, ClickWaitsEndOnAReleaseOrWhileSkipping) {
    enum class End { CLICK, ENTER, SKIPPING_FROM_THE_START, SKIP_TURNED_ON_IN_THE_WAIT };
    for (const End end : {End::CLICK, End::ENTER, End::SKIPPING_FROM_THE_START, End::SKIP_TURNED_ON_IN_THE_WAIT}) {
        SCOPED_TRACE(int(end));
        WindowFixture f;
        f.win.OpenMessage();
        f.win.SetTextSpeed(0);
        f.wh.skippingStrict = end == End::SKIPPING_FROM_THE_START;
        f.Start("ab{wait}cd");
        f.win.Tick();
        if (end != End::SKIPPING_FROM_THE_START) {
            EXPECT_EQ(f.win.PrintState(), PRINT_WAIT);
            EXPECT_EQ(f.win.ShownChars(), 2u);
            f.Pass(1000);
            EXPECT_EQ(f.win.PrintState(), PRINT_WAIT) << "time alone ends no click wait";
            if (end == End::CLICK) f.Click();
            else if (end == End::ENTER) f.Enter();
            else f.wh.skippingStrict = true;
        }
        f.Pass();
        f.Pass();
        EXPECT_EQ(f.win.ShownChars(), 4u);
        EXPECT_EQ(f.wh.resumed, 1);
    }
}

TEST(MsgWindow, AClickWhileSkippingAfterTheMessageResumesNothingMore) {
    WindowFixture f;
    f.win.OpenMessage();
    f.win.SetTextSpeed(0);
    f.wh.skippingStrict = true;
    f.Start("ab");
    // At speed 0 and skipping, this one tick prints the whole message and resumes the engine, so
    // the click below meets a finished message.
    f.win.Tick();
    ASSERT_EQ(f.wh.resumed, 1);
    f.Click();
    f.Pass();
    EXPECT_EQ(f.win.PrintState(), PRINT_IDLE);
    EXPECT_EQ(f.wh.resumed, 1) << "a finished message is not printed again";
}

TEST(MsgWindow, AClickWhilePrintingShowsThePageAndAVoiceSwitchesWaitsOff) {
    WindowFixture f;
    f.win.OpenMessage();
    f.win.SetTextSpeed(50);
    f.Start("abcdef{wait}gh");
    f.win.Tick();
    EXPECT_EQ(f.win.ShownChars(), 1u);
    // Must be on before the rest is printed, since the wait is passed over only because a voice is
    // playing.
    f.wh.voicePlaying = true;
    f.Click();
    // The delay already armed runs out first (50 ms), then the rest shows in one step.
    for (int i = 0; i < 3; ++i) f.Pass();
    EXPECT_EQ(f.win.ShownChars(), 1u);
    // The clock runs 1017, 1034, 1051 in the loop, and the delay ends at 1050. The pass at 1051
    // only finds it over; this one, at 1068, prints the six letters and the two after the wait.
    f.Pass();
    EXPECT_EQ(f.win.ShownChars(), 8u) << "the rest at once, and the wait skipped while the voice played";
    EXPECT_EQ(f.wh.resumed, 1);
}

TEST(MsgWindow, AFullPageWaitsOrTurnsAtOnceWhileSkipping) {
    for (const bool skipping : {false, true}) {
        SCOPED_TRACE(skipping);
        WindowFixture f;
        // Two lines of 22 pixels fit into a 50-pixel area.
        f.win.SetTextArea({16, 0, 300, 50});
        f.win.OpenMessage();
        f.win.SetTextSpeed(0);
        f.wh.skippingStrict = skipping;
        f.Start("a{nl}b{nl}c");
        f.win.Tick();
        // Two lines take 44 of the 50 pixels and a third would need 66, so "c" belongs to the next
        // page. While skipping, the tick turns the page but leaves "c" to the next pass, hence a
        // state that is still printing and not idle.
        EXPECT_EQ(f.win.PrintState(), skipping ? PRINT_TEXT : PRINT_WAIT);
        if (!skipping) f.Click();
        f.Pass();
        EXPECT_EQ(f.win.Pen().y, 0) << "the new page starts at the top";
        EXPECT_EQ(f.win.ShownChars(), 1u) << "the count starts again with the page";
        EXPECT_EQ(f.wh.resumed, 1);
    }
}

TEST(MsgWindow, AWindowThatIsNotShownNeverWaits) {
    WindowFixture f;
    f.win.SetTextSpeed(50);
    // OpenMessage is left out on purpose, which keeps the window hidden. The run of line breaks
    // needs far more height than the 60-pixel frame has, so pages fill up as well.
    f.Start("ab{wait}cd{nl}{nl}{nl}{nl}{nl}{nl}{nl}ef");
    // No click can reach it: its click wait and its full pages do not stop it.
    for (int i = 0; i < 40 && f.wh.resumed == 0; ++i) {
        f.Pass();
        // Checked after each pass and not only at the end, so a wait that is entered and left
        // again is caught too.
        ASSERT_NE(f.win.PrintState(), PRINT_WAIT);
    }
    EXPECT_EQ(f.wh.resumed, 1);
    EXPECT_EQ(f.win.PrintState(), PRINT_IDLE);
}

TEST(MsgWindow, AHiddenWindowWhosePenStandsAtTheRightEdgeBeginsOneNewLine) {
    struct EdgeCase {
        const char* before;
        int32_t right;
        Point pen;  // after the run
    };
    // The variable's two full-width digits bring the pen to x 32; the frame is 60 high.
    const EdgeCase cases[] = {
        {"", 32, {0, 22}},      // at the edge: one new line, the run itself does not move the pen
        {"", 40, {32, 0}},      // short of it: no layout at all
        {"{nl}", 32, {0, 0}},   // that new line fills the page, which turns at once
    };
    // The area's bottom of 100 lies below the frame, so the frame's 60 decides when a page is
    // full. With "{nl}" the digits stand on the line at 22, the new line would start at 44 and end
    // at 66, and so the page turns and the pen returns to the top.
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " right " << c.right);
        WindowFixture f;
        f.win.SetTextArea({0, 0, c.right, 100});
        f.win.SetTextSpeed(0);
        // The value 12 gives two digits of 16 pixels each, which puts the pen at x 32: exactly the
        // right edge in the first and third case and 8 short of it in the second.
        f.wh.vars[1] = 12;
        f.Start(std::string(c.before) + "{var $1,0,0}abcdef");
        for (int i = 0; i < 10 && f.wh.resumed == 0; ++i) f.Pass();
        ASSERT_EQ(f.wh.resumed, 1);
        EXPECT_EQ(f.win.Pen().x, c.pen.x);
        EXPECT_EQ(f.win.Pen().y, c.pen.y);
    }
}

TEST(MsgWindow, InLanguageOneARunsCharactersLandAtTheMeasuredWidths) {
    for (const int language : {0, 1}) {
        SCOPED_TRACE(language);
        WindowFixture f;
        TextGlobals globals(language);
        f.win.OpenMessage();
        f.win.SetTextSpeed(0);
        const std::string text = "Wil.W";
        f.Start(text);
        f.win.Tick();
        ASSERT_EQ(f.wh.resumed, 1);
        const CSurface& got = *f.win.TextSurface();
        const CFont& font = f.win.Font();
        CSurface want;
        ASSERT_TRUE(want.Create32Bit(got.Width(), got.Height(), true));
        // The text layer keeps colour and coverage apart, so the reference needs an alpha plane of
        // its own, cleared like the layer's, for the second comparison.
        ASSERT_TRUE(want.CreateAlphaPlane(got.Width(), got.Height(), true));
        want.Clear(0, 0, 0);
        const Point start{16, 16};
        int32_t pen = start.x;
        const int32_t size = f.win.FontSize();
        if (language == 1) {
            // Each character is drawn by itself at the pen, and the pen moves by that character's
            // measured width, so drawing and layout agree.
            for (const char ch : text) {
                want.DrawTextAA(pen, start.y + 2, 0xFFFFFF, 0, font, size, std::string(1, ch).c_str(), f.win.HasShadow());
                pen += font.MeasureChar(uint8_t(ch));
            }
        } else {
            // The other languages draw the run in one go; the layout gives each character the font size.
            want.DrawTextAA(pen, start.y + 2, 0xFFFFFF, 0, font, size, text.c_str(), f.win.HasShadow());
            // Layout and drawing differ here: five characters of 16 pixels move the pen from 16 to
            // 96, however wide the drawn run is.
            pen += int32_t(text.size()) * size;
        }
        EXPECT_EQ(f.win.Pen().x, pen);
        const size_t pixels = size_t(got.Width()) * size_t(got.Height());
        EXPECT_TRUE(std::equal(got.Bits(), got.Bits() + pixels * 4, want.Bits()));
        EXPECT_TRUE(std::equal(got.AlphaPlane(), got.AlphaPlane() + pixels, want.AlphaPlane()));
    }
}

TEST(MsgWindow, SlotInfoKeepsWholeCharactersOfTheFirst79Bytes) {
    struct InfoCase {
        std::string text;
        std::string want;
    };
    const std::string a78(78, 'a');
    // In the first row the 78 letters leave one byte free, which cannot hold the next character,
    // so it is dropped whole instead of being cut. The second row shows that full-width spaces at
    // the front are not kept.
    const InfoCase cases[] = {
        {a78 + "漢字", a78},
        {"　　" + std::string(10, 'b'), std::string(10, 'b')},
        // One run of 300 bytes shown at once, far more than 127 between two breaks.
        {std::string(300, 'c'), std::string(79, 'c')},
    };
    for (const InfoCase& c : cases) {
        WindowFixture f;
        // Small enough for 300 characters to fit on the page without a wait; at the default size
        // of 16 they would need about 4800 pixels of line.
        f.win.SetFontSize(1);
        f.win.OpenMessage();
        f.win.SetTextSpeed(0);
        f.Start(c.text);
        f.win.Tick();
        // The table is in the source file's encoding, so the wanted text is converted before it is
        // compared with the bytes the host received.
        EXPECT_EQ(f.wh.slotInfo2, tools::ToGameText(c.want));
        EXPECT_EQ(f.wh.resumed, 1);
    }
}

TEST(MsgWindow, VoicesPlayForCharactersWhoseVoiceIsOn) {
    struct VoiceCase {
        const char* voice;
        uint8_t bits0, bits1, bitsDefault;
        bool played;
    };
    const VoiceCase cases[] = {
        {"ka001", 0, 2, 0, true},    // character 1's prefix matches and its voice is on
        {"ka001", 2, 0, 2, false},   // matched, but off: the default does not decide
        {"zz001", 0, 0, 2, true},    // no prefix matches: the default character's bit
        {"zz001", 2, 2, 0, false},
    };
    for (const VoiceCase& c : cases) {
        SCOPED_TRACE(c.voice);
        WindowFixture f;
        SaveFileHeader& h = theSaveFile.Header();
        ScopedValue<uint8_t> v0(h.voice[0], c.bits0), v1(h.voice[1], c.bits1), v9(h.voice[9], c.bitsDefault);
        f.win.AddVoicePrefix(1, "ka");
        f.win.AddVoicePrefix(255, "zz");  // out of range: ignored
        f.win.SetDefaultCharacter(9);
        EXPECT_EQ(f.win.IsVoiceOn(c.voice), c.played);
        f.wh.skippingStrict = true;
        EXPECT_FALSE(f.win.IsVoiceOn(c.voice)) << "no voice while skipping";
    }
    // The scenario may name character 255, one past the voice table: the last one decides.
    for (const uint8_t bits : {uint8_t(2), uint8_t(0)}) {
        WindowFixture f;
        ScopedValue<uint8_t> last(theSaveFile.Header().voice[MSG_VOICE_CHARACTERS - 1], bits);
        f.win.SetDefaultCharacter(255);
        EXPECT_EQ(f.win.IsVoiceOn("zz001"), bits == 2);
    }
}

TEST(MsgWindow, SlidesOfNoDurationEndAtOnce) {
    for (const uint8_t speed : {uint8_t(100), uint8_t(120)}) {
        WindowFixture f;
        // 100 gives a duration of 0 and 120 gives -40. The negative one must count as no time at
        // all and not wrap round to a huge unsigned duration.
        ScopedValue<uint8_t> effect(theSaveFile.Header().effectSpeed, speed);
        f.win.MoveTo(100, 300);
        f.win.SlideIn(0);
        EXPECT_FALSE(f.win.IsSliding());
        EXPECT_EQ(f.win.Position().y, 300);
        EXPECT_TRUE(f.wh.engineReady);
        f.win.SlideHide(true);  // (100 - speed) x 2 is 0 or negative
        EXPECT_FALSE(f.win.IsSliding());
        // 600 is the bottom of the screen, so the window is just out of sight. Its place at 300 is
        // remembered, and the call below brings it back there.
        EXPECT_EQ(f.win.Position().y, 600);
        f.win.SlideHide(false);
        EXPECT_EQ(f.win.Position().y, 300);
        EXPECT_TRUE(f.win.IsVisible());
    }
}

TEST(MsgWindow, ASlideMovesOnTheClockAndHoldsTheEngine) {
    WindowFixture f;
    f.win.MoveTo(100, 300);
    f.win.SlideIn(100);
    EXPECT_TRUE(f.win.IsSliding());
    EXPECT_FALSE(f.wh.engineReady);
    EXPECT_EQ(f.win.Position().y, 600);
    f.Pass(50);
    // The way from 600 to 300 is covered evenly: half of the 100 ms gives 600 - 150 = 450.
    EXPECT_EQ(f.win.Position().y, 450);
    f.Pass(50);
    EXPECT_FALSE(f.win.IsSliding());
    EXPECT_EQ(f.win.Position().y, 300);
    EXPECT_TRUE(f.wh.engineReady);
}

TEST(MsgWindow, AMultiLineFrameEndingWithItsEndCodePrintsItsLines) {
    WindowFixture f;
    f.win.OpenMessage();
    f.win.SetTextSpeed(0);
    const std::string line = Stream("ab");
    const std::string frame = Stream("{code 18}");
    // Both streams are locals that live to the end of the test, since the window prints from them
    // in later passes. The length here includes the ending zero, unlike in Start.
    f.win.SetLineText(reinterpret_cast<const uint8_t*>(line.data()), line.size(), 1);
    f.win.StartLineMessage(reinterpret_cast<const uint8_t*>(frame.data()), 1);
    for (int i = 0; i < 5 && f.wh.resumed == 0; ++i) f.Pass();
    EXPECT_EQ(f.win.ShownChars(), 2u);
    EXPECT_EQ(f.wh.resumed, 1);
    // The line break is not in the line's stream; it is added when the line is printed, and it
    // does not count as a shown character.
    EXPECT_EQ(f.wh.slotInfo2, "ab\n");
}

TEST(MsgWindow, MultiLineLinesRevealSideBySide) {
    WindowFixture f;
    f.win.OpenMessage();
    f.win.SetTextSpeed(1);  // in passes: a character every other pass
    f.Line(1, "abcd");
    f.Line(2, "ab");
    f.Line(3, "abc");
    f.StartLines("{end}{code 11}");
    std::vector<uint32_t> shown;
    for (int i = 0; i < 12 && f.wh.resumed == 0; ++i) {
        f.Pass();
        shown.push_back(f.win.ShownChars());
    }
    // Each pass that prints shows one character of every line that still has one.
    const std::vector<uint32_t> want{3, 3, 6, 6, 8, 8, 9, 9, 9};
    EXPECT_EQ(shown, want);
    EXPECT_EQ(f.wh.resumed, 1);
}

TEST(MsgWindow, AnInlineSlotInALineMovesItsStartOnLaterPagesAndInTheLog) {
    WindowFixture f;
    ScopedValue<uint8_t> backlog(theApp.m_bBacklogOn, 1);
    f.win.OpenMessage();
    f.win.SetTextSpeed(0);
    const std::string name = tools::ToGameText("名前");
    f.win.SetStringSlot(3, name.c_str());
    // Line 1 carries the speaker's name and two pages; line 2 has text on the first page only.
    f.Line(1, "{slot 3}ab{nl}cd");
    f.Line(2, "xy");
    f.StartLines("{end}{code 11}");
    f.Pass();
    ASSERT_EQ(f.win.PrintState(), PRINT_LINES_WAIT);
    const int size = f.win.FontSize();
    const int line1Top = 16, line1Bottom = 16 + size + 6;
    EXPECT_LE(f.InkColumns(line1Top, line1Bottom).first, 18) << "the name at the text area's left edge";
    f.Click();
    for (int i = 0; i < 5 && f.wh.resumed == 0; ++i) f.Pass();
    ASSERT_EQ(f.wh.resumed, 1);
    // The second page's text starts where the name ended: two characters of the font size in.
    EXPECT_GE(f.InkColumns(line1Top, line1Bottom).first, 16 + 2 * size - 1);
    EXPECT_EQ(f.InkColumns(line1Bottom, line1Bottom + size + 6).first, -1) << "line 2 has no second page";
    // Each page is one text: lines 1 to 31, each ended by a line feed.
    std::vector<std::string> texts;
    for (int i = 0; i < f.win.CurrentLine(); ++i) texts.push_back(f.win.Line(i).text);
    ASSERT_GE(texts.size(), 34u);
    const auto logged = [&](const std::string& t) { return t.empty() ? t : "\t" + std::to_string(size) + "0" + t; };
    EXPECT_EQ(texts[0], logged(name + "ab"));
    EXPECT_EQ(texts[1], logged("xy"));
    // The new page's own line feed comes before the second page.
    EXPECT_EQ(texts[32], logged(tools::ToGameText("　　cd"))) << "the name's width in full-width spaces";
    EXPECT_EQ(texts[33], "") << "a line that printed nothing logs no indent";
}

TEST(MsgChoice, ArrowKeysMoveAlongRowsAndColumnsAndWrap) {
    // Two columns of two: 0 1 / 2 3, with 4 inactive.
    SelectItem items[SELECT_ITEM_COUNT];
    const Rect rects[] = {{10, 10, 50, 30}, {100, 10, 150, 30}, {10, 50, 50, 70}, {100, 50, 150, 70}};
    for (int i = 0; i < 4; ++i) {
        items[i].bActive = 1;
        items[i].rect = rects[i];
    }
    // Never made active, and placed above the others, so a search that forgot to check bActive
    // would land on it.
    items[4].rect = {10, 5, 20, 8};
    struct NavCase {
        int current, key, want;
    };
    // With no current item (-1), an inactive one (4) or a number past the count (40), the down key
    // goes to item 0. In the full rows and columns the move wraps: down from 2 gives 0, and left
    // from 0 gives 1.
    const NavCase cases[] = {
        {-1, VK_DOWN, 0},  {0, VK_DOWN, 2},  {2, VK_DOWN, 0}, {0, VK_UP, 2},   {2, VK_UP, 0},
        {0, VK_RIGHT, 1},  {1, VK_RIGHT, 0}, {1, VK_LEFT, 0}, {0, VK_LEFT, 1}, {3, VK_UP, 1},
        {4, VK_DOWN, 0},   {40, VK_DOWN, 0},
    };
    for (const NavCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.current << " key " << c.key);
        EXPECT_EQ(NextSelectItem(items, 5, c.current, c.key), c.want);
    }
    // A count from the scenario beyond the 32 items reads no further.
    EXPECT_EQ(NextSelectItem(items, 255, 0, VK_DOWN), 2);
    SelectItem alone[SELECT_ITEM_COUNT];
    alone[0].bActive = 1;
    alone[0].rect = {10, 10, 20, 20};
    EXPECT_EQ(NextSelectItem(alone, 1, 0, VK_DOWN), 0) << "a dead end stays";
}

TEST(MsgChoice, AMouseChoiceNeedsPressAndReleaseOnOneItem) {
    struct PressCase {
        Point press, move, release;
        int32_t want;  // the variable afterwards, -99 when nothing was stored
    };
    const PressCase cases[] = {
        {{30, 30}, {30, 30}, {30, 30}, 0},
        {{30, 70}, {35, 72}, {35, 72}, 1},
        {{30, 30}, {30, 30}, {30, 70}, -99},
        {{30, 30}, {30, 70}, {30, 70}, -99},  // the pointer went over to the other item first
        {{30, 30}, {30, 70}, {30, 32}, 0},    // and came back before the release
        {{30, 5}, {30, 70}, {30, 70}, -99},   // pressed outside every item
    };
    for (const PressCase& c : cases) {
        WindowFixture f;
        f.win.AddSelectItem(0, "yes", 0, 0, 100, 30);   // text area from (16, 16)
        f.win.AddSelectItem(1, "no", 0, 40, 100, 30);
        f.win.OpenSelect(2, 2);
        f.wh.vars[7] = -99;
        f.win.BeginSelect(7, 0);
        f.win.MouseDown(1, c.press);
        f.win.MouseMove(1, c.move);
        f.win.MouseUp(0, c.release);
        EXPECT_EQ(f.wh.vars[7], c.want);
        EXPECT_EQ(f.wh.resumed, c.want == -99 ? 0 : 1);
    }
}

TEST(MsgChoice, ItemBackgroundsAndBarsAreOpaque) {
    struct BackCase {
        uint32_t flags;
        Point at;        // in the window, clear of the text
        uint32_t want;   // blue, green, red as the surface holds them; 0 for untouched
    };
    const ColorRef colours[6] = {0xFFFFFF, 0, 0x332211, 0x00FFFF, 0, 0x665544};
    const BackCase cases[] = {
        {2, {110, 20}, 0x112233},      // the normal item's rectangle, right of its text
        {2, {110, 45}, 0x445566},      // the highlighted one
        {2, {200, 20}, 0},             // beside the item: nothing
        {2 | 8, {200, 20}, 0x112233},  // a full-width bar reaches across the window
        {2 | 8, {10, 20}, 0},          // but leaves 15 pixels at each side
    };
    for (const BackCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flags << " at " << c.at.x << "," << c.at.y);
        WindowFixture f;
        f.win.SetSelectColors(colours);
        f.win.AddSelectItem(0, "yes", 0, 0, 100, 18);   // the text area starts at (16, 16)
        f.win.AddSelectItem(1, "no", 0, 20, 100, 18);
        f.win.OpenSelect(2, c.flags);
        f.win.BeginSelect(3, 1);
        f.win.KeyDown(VK_DOWN);
        f.win.KeyDown(VK_DOWN);
        ASSERT_TRUE(f.win.Item(1).bHighlighted);
        const CSurface& s = *f.win.TextSurface();
        EXPECT_EQ(PixelOf(s, c.at.x, c.at.y), c.want);
        EXPECT_EQ(s.AlphaPlane()[size_t(c.at.y) * size_t(s.Width()) + size_t(c.at.x)], c.want ? 255 : 0);
    }
}

TEST(MsgChoice, TextOnABackgroundLeavesItWhole) {
    WindowFixture f;
    const ColorRef colours[6] = {0xFFFFFF, 0x0000FF, 0x332211, 0x00FFFF, 0, 0x665544};
    f.win.SetSelectColors(colours);
    f.win.AddSelectItem(0, "WWWW", 0, 0, 200, 30);
    f.win.OpenSelect(1, 2);
    const CSurface& s = *f.win.TextSurface();
    int inked = 0;
    for (int y = 16; y < 46; ++y) {
        for (int x = 16; x < 216; ++x) {
            ASSERT_EQ(s.AlphaPlane()[size_t(y) * size_t(s.Width()) + size_t(x)], 255) << x << "," << y;
            inked += PixelOf(s, x, y) != 0x112233 ? 1 : 0;
        }
    }
    EXPECT_GT(inked, 50) << "the text and its shadow are there";
}

TEST(MsgChoice, KeysCommitAndACommitWithoutOneStoresMinusTwo) {
    WindowFixture f;
    f.win.AddSelectItem(0, "yes", 0, 0, 100, 30);
    f.win.AddSelectItem(1, "no", 0, 40, 100, 30);
    f.win.OpenSelect(255, 2);  // the count is cut to the 32 items
    f.win.BeginSelect(3, 1);
    // No key has been committed yet, so this call stores -2 at once instead of waiting for one.
    f.win.BeginSelect(4, 3);
    EXPECT_EQ(f.wh.vars[4], -2);
    f.win.KeyDown(VK_DOWN);
    // Nothing is highlighted at first, so the first press goes to item 0 and the second to item 1;
    // the highlight must leave the old item.
    f.win.KeyDown(VK_DOWN);
    EXPECT_TRUE(f.win.Item(1).bHighlighted);
    EXPECT_FALSE(f.win.Item(0).bHighlighted);
    // Releasing the key commits the highlighted item, and the next BeginSelect of the same kind
    // picks it up and stores 1.
    f.win.KeyUp(VK_RETURN);
    f.win.BeginSelect(4, 3);
    EXPECT_EQ(f.wh.vars[4], 1);
}

TEST(MsgChoice, ShufflingTwoItemsSwapsThem) {
    WindowFixture f;
    f.win.AddSelectItem(0, "a", 0, 0, 10, 10);
    f.win.AddSelectItem(5, "b", 0, 50, 10, 10);
    // With two items the outcome does not depend on chance, so no seed is needed. The items sit in
    // slots 0 and 5, and the unused slots between them must not take part; the tops 16 and 66 are
    // 0 and 50 plus the text area's 16.
    f.win.ShuffleSelectItems();
    EXPECT_EQ(f.win.Item(0).rect.top, 66);
    EXPECT_EQ(f.win.Item(5).rect.top, 16);
}

TEST(MsgWindowSet, NumbersOutsideTheEightWindowsAreIgnored) {
    MsgFixture f;
    FakeMsgWindowHost wh;
    CMsgWindowSet set(f.window, wh);
    ASSERT_TRUE(set.Create());
    // Valid numbers are 0 to 7, so -1 and 8 are the nearest misses. StartMessage gets a null
    // stream here, so the number has to be rejected before the stream is read.
    for (const int w : {-1, 8, 200, 255}) {
        EXPECT_EQ(set.Window(w), nullptr);
        set.OpenMessage(w);
        set.StartMessage(w, nullptr, 0);
        set.OpenSelect(w, 2, 2);
        EXPECT_EQ(set.GetShowState(w), MSG_SHOW_NONE);
        EXPECT_EQ(set.GetFrameSurface(w), nullptr);
    }
    EXPECT_EQ(set.Current(), 0) << "keys stay with window 0";
    EXPECT_FALSE(set.SetupWindow(1, "NOFRAME.kkp", nullptr, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(set.GetShowState(1), MSG_SHOW_NONE) << "a window whose setup failed is never shown";
    // Opening it explicitly changes nothing either; window 2 below shows that the same call works
    // once setup has succeeded.
    set.OpenMessage(1);
    EXPECT_EQ(set.GetShowState(1), MSG_SHOW_NONE);
    ASSERT_TRUE(set.SetupWindow(2, "FRAME.kkp", nullptr, nullptr, nullptr, nullptr, nullptr));
    set.OpenMessage(2);
    EXPECT_EQ(set.GetShowState(2), MSG_SHOW_VISIBLE);
}

}  // namespace
