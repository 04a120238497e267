// Save slots through the engine and the main window: what a save keeps, what a
// load gives back, and that a failed save or load changes nothing.
#include "app/main_wnd.h"
#include "graphics/screen.h"
#include "platform/files/journaled_file.h"
#include "platform/local_time.h"
#include "resources/byte_reader.h"
#include "resources/save_file.h"
#include "resources/save_slot.h"
#include "state/flag_array.h"
#include "state/read_mark_set.h"
#include "state/var_array.h"
#include "tests/scenario/engine_harness.h"
#include "tools/scenario/assembler.h"
#include "ui/layer/sys_menu_manager.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A game whose START waits at once and whose LOAD marks that it ran.
CScenarioEngine& StartGame(EngineHarness& h) {
    // The long wait takes the engine out of its running state, so Run returns with the scenario
    // still in place. Variable 0 at 77 later proves that a load went on into LOAD.
    h.AddSource("START.isf", "wait 1000000\n");
    h.AddSource("LOAD.isf", "set_var 0, 77\nwait 1000000\n");
    auto& e = h.Start();
    h.Run();
    return e;
}

// Returns a copy, so bytes taken before a save can be compared with the slot after it.
std::vector<uint8_t> SlotBytes(int slot) {
    auto s = theSaveFile.SectionData(slot);
    return {s.begin(), s.end()};
}

// The local time as a test sets it: each save one millisecond after the last.
struct FixedClock {
    platform::LocalTime now{2026, 12, 6, 19, 7, 30, 15, 0};
    FixedClock() {
        // The source captures this object, so it must be taken back before the object dies; the
        // destructor does that. Only the milliseconds advance, so every save in a test shares the
        // same second.
        platform::SetLocalTimeSource([this] {
            auto t = now;
            ++now.milliseconds;
            return t;
        });
    }
    ~FixedClock() { platform::SetLocalTimeSource({}); }
};

}  // namespace

TEST(EngineSlots, ALoadGivesBackWhatTheSaveKept) {
    // Flags and variables come back up to the smaller of the saved and the current counts.
    struct Case { int varsAtLoad; int flagsAtLoad; };
    // The slot is always saved with 2048 of each. The cases load it into equal, larger and smaller
    // arrays, changing one count at a time.
    const Case cases[] = {{2048, 2048}, {4000, 2048}, {100, 2048}, {2048, 4100}, {2048, 8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.varsAtLoad << " variables, " << c.flagsAtLoad << " flags");
        EngineHarness h;
        FixedClock clock;
        auto& e = StartGame(h);
        for (int i = 1; i < 2048; ++i) e.Vars().Set(i, i * 3);
        for (int i = 0; i < 2048; i += 3) e.Flags().Set(i, 1);
        e.SetSlotInfoLine1("CHAPTER 1");
        e.SetSlotInfoLine2("second line");
        std::strcpy(theMainWnd->m_szThumbImage, "THUMB01");
        // A drawn stage: its log's shape is what finds a slot saved with other counts.
        theMainWnd->m_pScreen->FillSlot(0, 10, 20, 30);
        ASSERT_TRUE(e.SaveSlot(7, -1)) << h.Messages();
        ASSERT_TRUE(CScenarioEngine::IsSlotUsed(7));

        // Resizing comes after the save, so that the saved counts and the current ones differ at
        // the load.
        ASSERT_TRUE(e.Vars().Resize(c.varsAtLoad));
        ASSERT_TRUE(e.Flags().Resize(c.flagsAtLoad));
        // The fill values differ from what was saved, so an element the load did not reach can be
        // told from one it restored.
        for (int i = 1; i < c.varsAtLoad; ++i) e.Vars().Set(i, -1);
        e.Flags().SetRange(0, c.flagsAtLoad - 1, 1);
        std::memset(theMainWnd->m_szThumbImage, 0, sizeof theMainWnd->m_szThumbImage);
        e.SetSlotInfoLine1("other");

        ASSERT_TRUE(e.LoadGame(7)) << h.Messages();
        h.Run();
        EXPECT_EQ(e.ScenarioName(), "LOAD.isf");
        EXPECT_EQ(e.Vars().Get(0), 77);
        // Starts at 1 because LOAD has written variable 0. With 4000 variables, number 2047 comes
        // back as 6141 and 2048 keeps its -1; with 100, only 1 to 99 are checked.
        for (int i = 1; i < c.varsAtLoad; ++i)
            ASSERT_EQ(e.Vars().Get(i), i < 2048 ? i * 3 : -1) << "variable " << i;
        // Saved flags were set at every third number. With 4100 flags, those from 2048 on keep the
        // 1 of the fill.
        for (int i = 0; i < c.flagsAtLoad; ++i)
            ASSERT_EQ(e.Flags().Get(i), i < 2048 ? i % 3 == 0 : true) << "flag " << i;
        char info[SLOT_INFO_BYTES];
        // Slot -1 stands for the engine's current text, not a saved slot, so this shows that the
        // load replaced "other".
        ASSERT_TRUE(e.GetSlotInfo(-1, info));
        EXPECT_STREQ(info, "CHAPTER 1");
        EXPECT_STREQ(info + SLOT_INFO_LINE_BYTES, "second line");
        EXPECT_STREQ(theMainWnd->m_szThumbImage, "THUMB01");
        // LOAD does not replay the log here, so it must still be pending.
        EXPECT_TRUE(e.HasDrawLog());
        SlotDate d;
        ASSERT_TRUE(e.GetSlotDate(7, d));
        EXPECT_EQ(d.year, 2026);
        EXPECT_EQ(d.second, 15);
        // The part starts 28696 bytes into the slot, in each case, whatever the arrays' present
        // sizes.
        EXPECT_EQ(e.SeekSlotPart(7, 7), theSaveFile.Section(7).offset + 28440u + 256u);
    }
}

TEST(EngineSlots, AFailedLoadChangesNothingAndSaysWhy) {
    // Each damage of a saved slot, made in the save file's memory.
    struct Case { const char* what; std::function<void(std::span<uint8_t>)> damage; const char* message; };
    // Points 37722 bytes into the slot, at the stored size of the draw log. The sum follows the
    // slot's layout for the saved counts and has to change along with it.
    const auto logSizeAt = [](std::span<uint8_t> s) { return s.data() + 28440 + 256 + 8192 + 574 + 260; };
    // The size 0xFFFFFFF0 is chosen near the 32-bit limit: added to an offset such as 37726 in 32
    // bits it would wrap round to 37710 and seem to lie inside the slot.
    const Case cases[] = {
        {"empty slot", nullptr, "セーブデータがありません。"},
        {"log size past the end", [&](std::span<uint8_t> s) { WriteLe32(logSizeAt(s), 0xFFFFFFF0u); },
         "セーブデータの読み込みに失敗しました。"},
        {"log count past the log",
         [&](std::span<uint8_t> s) { WriteLe32(logSizeAt(s) + 4 + 8, 1000); }, "セーブデータの読み込みに失敗しました。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EngineHarness h;
        auto& e = StartGame(h);
        e.Vars().Set(5, 5);
        theMainWnd->m_pScreen->FillSlot(0, 10, 20, 30);
        // A case without damage saves nothing, which leaves slot 2 empty.
        if (c.damage) {
            ASSERT_TRUE(e.SaveSlot(2, -1));
            c.damage(theSaveFile.MutableSectionData(2));
        }
        // The slot holds 5 and the engine now holds 6, so a load that restored variables before
        // finding the damage would show.
        e.Vars().Set(5, 6);
        const auto pc = e.ProgramOffset();
        EXPECT_FALSE(e.LoadGame(2));
        EXPECT_TRUE(h.Shown(c.message)) << h.Messages();
        EXPECT_EQ(e.Vars().Get(5), 6);
        EXPECT_EQ(e.ScenarioName(), "START.isf");
        EXPECT_EQ(e.ProgramOffset(), pc);
        EXPECT_FALSE(e.HasDrawLog());
    }
}

TEST(EngineSlots, AFailedSaveKeepsTheOldSlotAndSaysSo) {
    // Each step of the journaled write fails in turn, in a new program each time.
    for (int step = platform::JOURNAL_WRITE; step <= platform::JOURNAL_CLEAR; ++step) {
        SCOPED_TRACE(step);
        EngineHarness h;
        auto& e = StartGame(h);
        e.Vars().Set(1, 111);
        ASSERT_TRUE(e.SaveSlot(4, -1));
        const auto before = SlotBytes(4);
        e.Vars().Set(1, 222);
        bool failed = false;
        // The assignment inside the condition makes the fault strike once: the first time the step
        // is reached it sets failed and returns true, and later visits pass. Whatever is written
        // after the failure is therefore not disturbed.
        theSaveFile.SetCommitFault([&](int s) { return s == step && !failed && (failed = true); });
        EXPECT_FALSE(e.SaveSlot(4, -1));
        // Slot -1 does not exist; this save fails by its number, as the fault has already been
        // spent.
        EXPECT_FALSE(e.SaveSlot(-1, -1));
        EXPECT_TRUE(h.Shown("セーブに失敗しました。")) << h.Messages();
        EXPECT_EQ(SlotBytes(4), before);
        // A new slot that could not be written stays empty.
        failed = false;
        EXPECT_FALSE(e.SaveSlot(9, -1));
        EXPECT_FALSE(CScenarioEngine::IsSlotUsed(9));
        theSaveFile.SetCommitFault({});
        // A new run of the program finds the old slot.
        h.Start();
        h.Run();
        EXPECT_EQ(SlotBytes(4), before);
        EXPECT_FALSE(CScenarioEngine::IsSlotUsed(9));
        ASSERT_TRUE(h.Engine().LoadSlot(4));
        EXPECT_EQ(h.Engine().Vars().Get(1), 111);
    }
}

TEST(EngineSlots, RangeOperationsStayInsideTheSlotAndTheArrays) {
    EngineHarness h;
    auto& e = StartGame(h);
    // Each variable holds 1000 plus its own number, so a copied value tells which saved variable
    // it came from.
    for (int i = 0; i < 2048; ++i) e.Vars().Set(i, 1000 + i);
    e.Flags().Set(0, 1);
    e.Flags().Set(2047, 1);
    ASSERT_TRUE(e.SaveSlot(0, -1));
    struct Case { int first, source, count; int wantFirst; int32_t want0, want1; };
    // Variables 10 and 11 after LoadSlotVars (first, 0, source, count).
    const Case cases[] = {
        {10, 5, 2, 10, 1005, 1006},
        {10, -1, 2, 10, 0, 0},      // negative source: nothing
        {-5, 5, 20, 10, 0, 0},      // negative first: nothing
        {10, 5, -2, 10, 0, 0},      // negative count: nothing
        {10, 2047, 5, 10, 3047, 0}, // stops at the last saved variable
        {2047, 0, 5, 2047, 1000, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "," << c.source << "," << c.count);
        for (int i = 0; i < 2048; ++i) e.Vars().Set(i, 0);
        // A negative first variable refuses the whole copy and does not just cut it. Cut to fit,
        // first -5 with source 5 would put 1020 into variable 10, but 0 is expected.
        e.LoadSlotVars(c.first, 0, c.source, c.count);
        EXPECT_EQ(e.Vars().Get(c.wantFirst), c.want0);
        // In the last case this reads variable 2048, one past the array, which must give 0.
        EXPECT_EQ(e.Vars().Get(c.wantFirst + 1), c.want1);
    }
    // Saved flags into variables, and which slots are used.
    for (int i = 0; i < 2048; ++i) e.Vars().Set(i, 9);
    // Flags 2046 and 2047 go to variables 100 and 101, and the copy ends there although five were
    // asked for.
    e.LoadSlotFlags(100, 0, 2046, 5, 1);
    EXPECT_EQ(e.Vars().Get(100), 0);
    EXPECT_EQ(e.Vars().Get(101), 1);
    EXPECT_EQ(e.Vars().Get(102), 9);  // past the last saved flag
    // Saved flag 0 is 1, so a copy made by mistake would turn variable 100 from 0 to 1.
    e.LoadSlotFlags(100, 0, 0, 1, 7);  // another kind copies nothing
    EXPECT_EQ(e.Vars().Get(100), 0);
    e.LoadSlotFlags(100, 3, 0, 1, 1);  // an empty slot copies nothing
    EXPECT_EQ(e.Vars().Get(100), 0);
    e.GetSlotsUsed(200, 58, 5, 1);
    EXPECT_EQ(e.Vars().Get(200), 0);
    EXPECT_EQ(e.Vars().Get(201), 0);
    EXPECT_EQ(e.Vars().Get(202), 9);  // stops at slot 60
    // Slot -1 counts as unused but does not stop the call: variable 300 gets 0 for it and 301 gets
    // 1 for slot 0.
    e.GetSlotsUsed(300, -1, 2, 1);
    EXPECT_EQ(e.Vars().Get(300), 0);
    EXPECT_EQ(e.Vars().Get(301), 1);
    // Slots run from 0 to 59. A slot or a part that does not exist gives no offset.
    EXPECT_FALSE(e.SeekSlotPart(60, 1).has_value());
    EXPECT_FALSE(e.SeekSlotPart(0, 5).has_value());
    EXPECT_EQ(e.SeekSlotPart(0, 1), theSaveFile.Section(0).offset);
}

TEST(EngineSlots, SaveDataCommandsFromAScenario) {
    EngineHarness h;
    FixedClock clock;
    h.AddSource("START.isf",
                "set_save_title \"TITLE LINE\"\n"
                "enable_quick_save 2\n"
                "save_data 1, 3, -1\n"
                "save_data 4, 3, 10, 11, 12, 13, 14, 15\n"
                "save_data 4, 5, 20, 21, 22, 23, 24, 25\n"
                "save_data 3, 2, 30, 2, 3, 1\n"
                "save_data 3, 3, 40\n"
                "save_data 9\n"
                "set_var 50, 1\n"
                "wait 1000000\n");
    auto& e = h.Start();
    // Set between Start and Run: the window exists only after Start, and the scenario must not
    // have run yet. The check below then sees what enable_quick_save 2 leaves.
    theMainWnd->m_bQuickLoadEnabled = 0;
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    // Year, month, day, hour, minute and second; the 6 that follows the month in the clock's value
    // is not handed out.
    const int32_t date[] = {2026, 12, 19, 7, 30, 15};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(e.Vars().Get(10 + i), date[i]);
    EXPECT_EQ(e.Vars().Get(20), 0);  // slot 5 holds no save
    // Three slots from slot 2 on are asked for, and only slot 3 was saved, so variables 30 to 32
    // read 0, 1, 0.
    EXPECT_EQ(e.Vars().Get(30), 0);
    EXPECT_EQ(e.Vars().Get(31), 1);
    EXPECT_EQ(e.Vars().Get(32), 0);
    // The newest slot is the only one saved, number 3.
    EXPECT_EQ(e.Vars().Get(40), 3);
    EXPECT_EQ(e.Vars().Get(50), 1);  // an unknown sub-operation goes on
    EXPECT_TRUE(theMainWnd->IsQuickSaveEnabled());
    EXPECT_FALSE(theMainWnd->IsQuickLoadEnabled());
    char info[SLOT_INFO_BYTES];
    ASSERT_TRUE(e.GetSlotInfo(3, info));
    EXPECT_STREQ(info, "TITLE LINE");
}

TEST(QuickSave, TenSlotsTheOldestOverwrittenTheNewestLoaded) {
    EngineHarness h;
    FixedClock clock;
    auto& e = StartGame(h);
    // With this set, each QuickSave call below writes its slot at once.
    theSaveFile.Header().quickNoConfirm = 1;
    for (int n = 0; n < 10; ++n) {
        e.Vars().Set(1, n);
        ASSERT_TRUE(theMainWnd->QuickSave());
        // Empty slots are taken in order, from 50 to 59.
        EXPECT_TRUE(CScenarioEngine::IsSlotUsed(50 + n));
    }
    // All ten within one second: the milliseconds tell the oldest.
    EXPECT_EQ(theMainWnd->FindQuickSlot(true), 50);
    e.Vars().Set(1, 10);
    // With all ten full, the eleventh save goes over slot 50, the oldest. That makes 50 the newest
    // and 51 the oldest.
    ASSERT_TRUE(theMainWnd->QuickSave());
    EXPECT_EQ(theMainWnd->FindQuickSlot(false), 50);
    EXPECT_EQ(theMainWnd->FindQuickSlot(true), 51);
    EXPECT_EQ(CScenarioEngine::FindNewestSlot(), -1);  // a quick slot is never the newest

    e.Vars().Set(1, -1);
    // Both switches are turned on so that the key is obeyed and the last two checks can see the
    // load turn them off.
    theMainWnd->m_bQuickLoadEnabled = 1;
    theMainWnd->m_bQuickSaveEnabled = 1;
    theMainWnd->OnQuickLoadKey();
    h.Run();
    // The 10 comes from slot 50, the eleventh save; the 77 shows that LOAD ran after it.
    EXPECT_EQ(e.Vars().Get(1), 10);
    EXPECT_EQ(e.Vars().Get(0), 77);
    EXPECT_FALSE(theMainWnd->IsQuickLoadEnabled());
    EXPECT_FALSE(theMainWnd->IsQuickSaveEnabled());
}

TEST(QuickSave, TheNoticeComesOnlyAfterTheSaveWasMade) {
    struct Case { bool enabled; bool fails; bool wantSaved; bool wantNotice; };
    const Case cases[] = {{false, false, false, false}, {true, false, true, true}, {true, true, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.enabled << c.fails);
        EngineHarness h;
        StartGame(h);
        theMainWnd->m_bQuickSaveEnabled = c.enabled;
        if (c.fails) theSaveFile.SetCommitFault([](int step) { return step == platform::JOURNAL_SYNC; });
        theMainWnd->OnQuickSaveKey();
        // The fault is lifted before the checks, so it covers only the save made by the key.
        theSaveFile.SetCommitFault({});
        EXPECT_EQ(CScenarioEngine::IsSlotUsed(50), c.wantSaved);
        // The notice is the confirmation screen's, or a message box without its pictures.
        const bool notice = h.Shown("セーブを行いました。") || theMainWnd->IsMenuOpen(MENU_CONFIRM);
        EXPECT_EQ(notice, c.wantNotice) << h.Messages();
        EXPECT_EQ(h.Shown("セーブに失敗しました。"), c.fails) << h.Messages();
    }
}

TEST(SystemCommands, AResourceSetSwitchedToAnotherName) {
    // goesOn is true where the scenario jumps into NEXT, which sets variable 1 to 9. Without a
    // message and without goesOn, START itself carries on and sets it to 5.
    struct Case { const char* command; const char* message; bool goesOn; };
    const Case cases[] = {
        {"switch_file_set 0, \"ISF2\"\njump_scenario \"NEXT\"\n", nullptr, true},
        {"switch_file_set 0, \"NOSET\"\n", "シナリオファイル NOSET が使用できません。", false},
        {"switch_file_set 1, \"NOSET\"\n", "グラフィックファイル NOSET が使用できません。", false},
        {"switch_file_set 5, \"NOSET\"\n", "音楽ファイル NOSET が使用できません。", false},
        {"switch_file_set 7, \"NOSET\"\n", "データファイル NOSET が使用できません。", false},
        {"switch_file_set 7, \"DAT2\"\nset_var 1, 5\nwait 1000000\n", nullptr, false},
        {"switch_file_set 2, \"..\"\n", "効果音ファイル .. が使用できません。", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EngineHarness h;
        h.AddSource("START.isf", c.command);
        std::vector<std::string> errors;
        // AddSource writes to ISF only, so the file for the second folder is assembled here and
        // added by its path.
        h.Game().AddFile("ISF2/NEXT.isf", *tools::AssembleScenarioFile("set_var 1, 9\nwait 1000000\n", &errors));
        h.Game().AddFile("DAT2/X.DAT", std::string_view("x"));
        auto& e = h.Start();
        h.Run();
        if (c.message) {
            EXPECT_TRUE(h.Shown(c.message)) << h.Messages();
            EXPECT_TRUE(e.HasError());
        } else {
            EXPECT_FALSE(e.HasError()) << h.Messages();
            EXPECT_EQ(e.Vars().Get(1), c.goesOn ? 9 : 5);
        }
    }
}

TEST(ReadMarks, ANameIsKeptCutAsTheGamesFilesKeepItAndFoundAgainByItsCutForm) {
    // Entries name a scenario with its extension cut to 13 bytes.
    struct Case { const char* name; const char* other; const char* entry; };
    // PROLOGUE01.isf has 14 bytes and loses its last letter, while SHORT.isf fits whole.
    // CHAPTER_TWEL1 fills all 13 bytes, so its cut form also fits CHAPTER_TWEL1_OLD and names
    // neither of them.
    const Case cases[] = {
        {"PROLOGUE01", nullptr, "PROLOGUE01.is"},
        {"CHAPTER_TWEL1", "CHAPTER_TWEL1_OLD", nullptr},  // the cut form begins two names
        {"SHORT", "SHORTER", "SHORT.isf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineHarness h;
        h.AddSource("START.isf", std::string("jump_scenario \"") + c.name + "\"\n");
        h.AddSource(std::string(c.name) + ".isf", ".messages 10\nwait 1000000\n");
        if (c.other) h.AddSource(std::string(c.other) + ".isf", ".messages 10\nwait 1000000\n");
        // A save file of the game's own, where message 3 of the scenario was read.
        CReadMarkSet saved;
        if (c.entry) {
            saved.Select(c.entry, 10);
            saved.MarkRead(3);
        }
        auto& e = h.Start();
        // Stored after Start, which opens the save file, and before Run, in which the jump selects
        // the scenario's marks.
        ASSERT_TRUE(theSaveFile.StoreSection(SECTION_READ_MARKS, 2, saved.BuildImage()));
        h.Run();
        ASSERT_EQ(e.ScenarioName(), std::string(c.name) + ".isf") << h.Messages();
        EXPECT_EQ(e.ReadMarks().IsRead(3), c.entry != nullptr);
        // For the ambiguous name, marking has no effect: message 4 stays unread and no entry is
        // made.
        e.ReadMarks().MarkRead(4);
        EXPECT_EQ(e.ReadMarks().IsRead(4), c.entry != nullptr);
        ASSERT_EQ(e.ReadMarks().EntryCount(), c.entry ? 1u : 0u);
        if (c.entry) {
            EXPECT_EQ(e.ReadMarks().EntryName(0), c.entry);
        }
    }
}

TEST(EngineSlots, ASavedPictureComesBackInANewRunOfTheProgram) {
    EngineHarness h;
    h.AddSource("START.isf", "wait 1000000\n");
    h.AddSource("LOAD.isf", "replay_draw_log\nwait 1000000\n");
    auto& e = h.Start();
    h.Run();
    CScreen& stage = *theMainWnd->m_pScreen;
    stage.CreateSlot(5, 800, 600);
    stage.FillSlot(5, 40, 80, 120);
    stage.FillSlotRect(5, 200, 10, 10, 100, 100, 50, 50, false);
    stage.CopySlot(5, 0, 0, 800, 600, 0, 0, 0);
    // The replay must repeat the drawing in its order. Copying slot 5 as it stands at the end
    // would give a black stage.
    stage.FillSlotRect(5, 0, 0, 0, 0, 0, 800, 600, false);  // the source changes after the copy
    e.Vars().Set(3, 33);
    ASSERT_TRUE(e.SaveSlot(12, -1));
    // The pixels are copied out, because the second Start below ends the window that owns this
    // stage.
    std::vector<uint8_t> want(stage.GetSlot(0)->Bits(), stage.GetSlot(0)->Bits() + 800 * 600 * 4);

    // From here e and stage belong to the ended window; the new stage is fetched again through
    // theMainWnd.
    auto& again = h.Start();
    h.Run();
    ASSERT_TRUE(again.LoadGame(12)) << h.Messages();
    h.Run();
    EXPECT_FALSE(again.HasDrawLog());  // replayed once
    EXPECT_EQ(again.Vars().Get(3), 33);
    const CSurface& shown = *theMainWnd->m_pScreen->GetSlot(0);
    EXPECT_TRUE(std::equal(want.begin(), want.end(), shown.Bits()));
    // Pixel 120, 120 lies in the 50 by 50 square drawn at 100, 100. Byte 2 of its four holds the
    // red value 200, so an all-black picture cannot pass.
    EXPECT_EQ(shown.Bits()[(120 * 800 + 120) * 4 + 2], 200);
}
