// Saving and loading in the real program on the headless host, as a player
// does it: a game saved through the save screen, the program ended and
// started again, the game loaded through the load screen; quick save and
// quick load on F3 and F4 across a restart; a slot saved again in every run,
// larger and smaller, in a file that keeps its size; and a slot damaged on
// disk between two runs, which the load screen and F4 refuse without
// touching the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/virtual_keys.h"
#include "app/main_wnd.h"
#include "graphics/screen.h"
#include "platform/local_time.h"
#include "resources/byte_reader.h"
#include "resources/save_file.h"
#include "resources/save_slot.h"
#include "state/flag_array.h"
#include "state/var_array.h"
#include "scenario/scenario_engine.h"
#include "sound/sound_device.h"
#include "sound/sound_slots.h"
#include "sound/sound_system.h"
#include "tests/e2e/bar_window.h"
#include "tests/support/headless_program.h"
#include "tools/images/kkp_writer.h"
#include "tools/images/picture_recipe.h"
#include "tools/images/png_writer.h"
#include "tools/menus/menu_images.h"
#include "tools/menus/slot_menu_images.h"
#include "tools/scenario/assembler.h"
#include "tools/sounds/ogg_writer.h"
#include "tools/sounds/wave_builder.h"
#include "ui/layer/sys_menu_manager.h"
#include "ui/menus/slot_panel_menu.h"

namespace {

using platform::EventType;

constexpr int SLOT = 23;  // page 3, position 3: reached through a page button
constexpr const char* SAVE_FILE = "QUELB.SAV";
constexpr const char* LOAD_FAILED = "セーブデータの読み込みに失敗しました。";
constexpr const char* DAMAGE_REPORTED = "が壊れていたため読み込みませんでした。";

// The first run's picture: a scene, a figure blended over it and a fill, all
// built in other slots and copied into the shown one. The scene's slot is
// painted over after the copy, so only the replayed copy brings the picture back.
constexpr std::string_view FIRST_RUN = R"(
    set_flag_count 255
    set_var_count 299
    enable_quick_save 1
    load_image 2, "SCENE_A"
    load_image 3, "FIGURE"
    create_slot 4, 200, 100
    fill_slot 4, 250, 220, 30
    fill_slot 0, 20, 40, 60
    slot_op 0, 2, 0, 0, 800, 600, 0, 0, 0
    slot_op 20, 3, 0, 0, 200, 300, 0, 300, 150, 160
    slot_op 0, 4, 0, 0, 200, 100, 0, 560, 460
    fill_rect 0, 0, 200, 90, 0, 40, 500, 150, 60
    fill_slot 2, 0, 0, 0
    show_slot 0, 0, 0
    set_var 5, 1234
    set_var 119, -7
    set_var 299, 99
    fill_vars 100, 109, 42
    set_flag 3, 1
    set_flag 255, 1
    set_flag_range 10, 20, 1
    load_music "LOUD.ogg", 0
    set_var 1, 1
)";
// The first run then opens the save screen, or waits for the player.
constexpr std::string_view THEN_SAVE = "wait 500\nopen_save_load_menu 0\nwait 100000000\n";
constexpr std::string_view THEN_WAIT = "wait 100000000\n";

// The second run: another picture, other values and other music, with flag
// and variable counts of its own (given by the last index of each).
std::string SecondRun(int lastFlag, int lastVar) {
    const std::string flags = std::to_string(lastFlag), vars = std::to_string(lastVar);
    return "set_flag_count " + flags + "\nset_var_count " + vars + R"(
    enable_quick_save 1
    enable_game_menu 1
    set_system_value 21, 0
    load_image 2, "SCENE_B"
    slot_op 0, 2, 0, 0, 800, 600, 0, 0, 0
    show_slot 0, 0, 0
    fill_vars 0, )" + vars + R"(, 9
    set_flag_range 0, )" + flags + R"(, 1
    load_music "QUIET.ogg", 0
    set_var 1, 1
    wait 100000000
)";
}
constexpr int FIRST_LAST_FLAG = 255, FIRST_LAST_VAR = 299;

// What the player sees and hears, and the game's values.
struct GameState {
    std::vector<uint32_t> frame;
    std::vector<int32_t> vars;
    std::vector<bool> flags;
    std::string music;
    bool musicPlays = false;
    int loudness = 0;
};

// The local time as the tests set it: each reading a second after the last.
struct FixedClock {
    platform::LocalTime now{2026, 12, 6, 19, 7, 30, 0, 0};
    FixedClock() {
        platform::SetLocalTimeSource([this] {
            auto t = now;
            if (++now.second == 60) {
                now.second = 0;
                ++now.minute;
            }
            return t;
        });
    }
    ~FixedClock() { platform::SetLocalTimeSource({}); }
};

class SaveLoadTest : public testing::Test {
protected:
    void SetUp() override {
        m_program.Host().SetRecordSound(true);
        tools::TempGame& game = m_program.Game();
        game.AddFile("QUELB.SUF", std::string_view("[StartUpInfo]\r\nTITLE=Save Load Test\r\n"));
        auto images = tools::MenuImageFiles();
        const auto slotImages = tools::SlotMenuImageFiles();
        images.insert(images.end(), slotImages.begin(), slotImages.end());
        const auto bar = bar_window::Files();
        images.insert(images.end(), bar.begin(), bar.end());
        for (const char* recipe : {"SCENE_A.kkp 800 600 stripes 204060 C08040", "SCENE_B.kkp 800 600 gradient 102030 30C0A0",
                                   "FIGURE.kkp 200 300 sprite E0E0F0 4030A0"}) {
            const auto picture = ParsePictureRecipe(recipe);
            ASSERT_TRUE(picture);
            images.push_back({picture->name, WriteKkp(WritePng(picture->image))});
        }
        game.AddFolderPart("KKD", images);
        const std::vector<uint8_t> click(800, 0x20);
        std::vector<tools::PackFile> sounds;
        for (const char* name : {"TITLE01.wav", "TITLE02.wav", "TITLE03.wav"})
            sounds.push_back({name, sounds::MakePcmWave(1, 22050, 16, click)});
        game.AddFolderPart("SE", sounds);
        // Two tracks told apart by their loudness at the output.
        game.AddFile("WMSC/LOUD.ogg", sounds::EncodeOggVorbis(sounds::Sine(22050, 2, 22050, 330, 0.6), 2, 22050));
        game.AddFile("WMSC/QUIET.ogg", sounds::EncodeOggVorbis(sounds::Sine(22050, 2, 22050, 220, 0.03), 2, 22050));
        Scenario("LOAD", "replay_draw_log\nrestore_sounds 0\nwait 100000000\n");
    }

    void Scenario(std::string_view name, std::string_view source) {
        std::vector<std::string> errors;
        const auto file = tools::AssembleScenarioFile(source, &errors);
        ASSERT_TRUE(file) << name << ": " << (errors.empty() ? "" : errors[0]);
        m_program.Game().AddFile("ISF/" + std::string(name) + ".isf", *file);
    }
    // A run of the program over a start scenario, up to where the scenario
    // has drawn its picture and started its music.
    void Start(std::string_view start, std::string_view then = {}) {
        Scenario("START", std::string(start) + std::string(then));
        ASSERT_EQ(m_program.SetMainWindow(std::make_unique<CMainWnd>()).CreateMainWindow(), 1) << m_program.Messages();
        for (int i = 0; i < 100 && Engine().Vars().Get(1) != 1; ++i) ASSERT_TRUE(m_program.Pass(17));
        ASSERT_EQ(Engine().Vars().Get(1), 1) << m_program.Messages();
        Passes(12);
    }
    // The program ends without a question, as when its window is closed at once.
    void End() { m_program.EndMainWindow(); }

    CSysMenuManager& Menus() { return *theMainWnd->m_pMenuMgr; }
    CScenarioEngine& Engine() { return *theMainWnd->m_pEngine; }
    CSlotPanelMenu& Screen(int index) { return *static_cast<CSlotPanelMenu*>(Menus().Menu(index)); }
    bool IsRunning(int index) {
        const CSysMenu* menu = Menus().Menu(index);
        return menu && menu->IsActive() && menu->State() == MENU_STATE_RUNNING;
    }
    bool RunUntilRunning(int index) {
        for (int i = 0; i < 300; ++i) {
            if (IsRunning(index)) return true;
            if (!m_program.Pass(17)) return false;
        }
        return false;
    }
    // Passes until no menu is open and the loaded game's LOAD scenario has
    // replayed its picture.
    testing::AssertionResult RunUntilLoaded() {
        for (int i = 0; i < 300; ++i) {
            if (!Menus().IsAnyOpen() && Engine().ScenarioName() == "LOAD.isf" && !Engine().HasDrawLog())
                return testing::AssertionSuccess();
            if (!m_program.Pass(17)) return testing::AssertionFailure() << "the program ended";
        }
        return testing::AssertionFailure() << "scenario " << Engine().ScenarioName() << ", state " << Engine().GetState()
                                           << (Menus().IsAnyOpen() ? ", a menu open" : "") << "\n"
                                           << m_program.Messages();
    }
    void Passes(int n) {
        for (int i = 0; i < n && m_program.Pass(17); ++i) {
        }
    }
    void Point(const tools::MenuBox& b) {
        m_program.Deliver(EventType::MouseMove, 0, b.cx(), b.cy());
        m_program.Pass(17);
    }
    void Click(const tools::MenuBox& b, int button = 1) {
        Point(b);
        m_program.Deliver(EventType::ButtonDown, button, b.cx(), b.cy());
        m_program.Pass(30);
        m_program.Deliver(EventType::ButtonUp, button, b.cx(), b.cy());
        // Past the screen's 200 ms step fade.
        Passes(15);
    }
    void Key(int key) {
        m_program.Deliver(EventType::KeyDown, key);
        m_program.Pass(30);
        m_program.Deliver(EventType::KeyUp, key);
        Passes(15);
    }
    // The pointer where no button of the slot screens lies.
    void PointAway() { Point({370, 290, 12, 12}); }

    GameState State() {
        GameState s;
        s.frame.assign(m_program.Host().Frame().begin(), m_program.Host().Frame().end());
        for (uint32_t& p : s.frame) p &= 0xFFFFFF;
        for (int i = 0; i < Engine().Vars().GetCount(); ++i) s.vars.push_back(Engine().Vars().Get(i));
        for (int i = 0; i < Engine().Flags().GetCount(); ++i) s.flags.push_back(Engine().Flags().Get(i));
        s.music = Engine().SoundBook().GetChannelName(SLOT_BGM);
        s.musicPlays = theMainWnd->m_pSound->GetDevice()->IsPlaying(SLOT_BGM);
        // The loudest sample of the last 200 ms the output played.
        const auto& sound = m_program.Host().RecordedSound();
        const size_t recent = std::min(sound.size(), size_t(44100 * 2 / 5));
        for (auto it = sound.end() - ptrdiff_t(recent); it != sound.end(); ++it)
            s.loudness = std::max(s.loudness, std::abs(int(*it)));
        return s;
    }
    // The game after a load is the saved one: every value up to the smaller
    // count, and those past it as the loading run had them.
    template <typename T>
    static std::vector<T> Loaded(const std::vector<T>& saved, std::vector<T> before) {
        std::copy_n(saved.begin(), std::min(saved.size(), before.size()), before.begin());
        return before;
    }
    // The first index where two arrays differ, or -1.
    template <typename T>
    static int FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
        if (a.size() != b.size()) return int(std::min(a.size(), b.size()));
        const auto at = std::mismatch(a.begin(), a.end(), b.begin());
        return at.first == a.end() ? -1 : int(at.first - a.begin());
    }
    static void ExpectSameGame(const GameState& got, const GameState& saved, const GameState& before) {
        EXPECT_TRUE(got.frame == saved.frame) << "the picture saved is shown";
        EXPECT_EQ(FirstDifference(got.vars, Loaded(saved.vars, before.vars)), -1) << "the first variable not loaded";
        EXPECT_EQ(FirstDifference(got.flags, Loaded(saved.flags, before.flags)), -1) << "the first flag not loaded";
        EXPECT_EQ(got.music, saved.music);
        EXPECT_TRUE(got.musicPlays);
        EXPECT_GT(got.loudness, saved.loudness * 3 / 4) << "the saved track is heard";
    }
    static void ExpectUnchanged(const GameState& got, const GameState& before) {
        EXPECT_TRUE(got.frame == before.frame) << "the picture is as it was";
        EXPECT_EQ(got.vars, before.vars);
        EXPECT_EQ(got.flags, before.flags);
        EXPECT_EQ(got.music, before.music);
        EXPECT_TRUE(got.musicPlays);
        EXPECT_LT(got.loudness, before.loudness * 2 + 64) << "the track of the moment still plays";
    }
    // Saves into SLOT through the save screen the scenario opened, by mouse: the page, the slot, yes.
    void SaveThroughTheScreen() {
        ASSERT_TRUE(RunUntilRunning(MENU_SAVE)) << m_program.Messages();
        Click(tools::SlotButtonBox(CSlotPanelMenu::BUTTON_PAGE1 + SLOT / 10));
        ASSERT_EQ(Screen(MENU_SAVE).Page(), SLOT / 10);
        Click(tools::SlotButtonBox(SLOT % 10));
        ASSERT_EQ(Screen(MENU_SAVE).Mode(), CSlotPanelMenu::MODE_CONFIRM);
        Click(tools::SlotButtonBox(CSlotPanelMenu::BUTTON_YES));
        ASSERT_TRUE(CScenarioEngine::IsSlotUsed(SLOT)) << m_program.Messages();
        ASSERT_EQ(Screen(MENU_SAVE).Mode(), CSlotPanelMenu::MODE_LIST);
    }
    // The load screen by the player's way to it: a right click for the game
    // menu, then its load button.
    void OpenTheLoadScreen() {
        Click({400, 300, 0, 0}, 2);
        ASSERT_TRUE(RunUntilRunning(MENU_GAME)) << m_program.Messages();
        Click(tools::GameMenuButtonBox(1));
        ASSERT_TRUE(RunUntilRunning(MENU_LOAD)) << m_program.Messages();
        ASSERT_EQ(Screen(MENU_LOAD).Page(), SLOT / 10) << "it opens on the newest save's page";
        PointAway();
    }
    // Down reaches the only used slot of the page, passing the empty ones;
    // Enter chooses it and Enter again answers yes.
    void LoadByKeys() {
        Key(VK_DOWN);
        Key(VK_RETURN);
        ASSERT_EQ(Screen(MENU_LOAD).Mode(), CSlotPanelMenu::MODE_CONFIRM);
        ASSERT_EQ(Screen(MENU_LOAD).Selected(), SLOT);
        Key(VK_RETURN);
    }
    // Loads SLOT by the load screen and keys; the game is then the saved one.
    void LoadThroughTheScreen(const GameState& saved, const GameState& before) {
        OpenTheLoadScreen();
        LoadByKeys();
        ASSERT_TRUE(RunUntilLoaded()) << m_program.Messages();
        Passes(20);
        ExpectSameGame(State(), saved, before);
    }
    std::vector<uint8_t> SaveFileBytes() { return m_program.Game().ReadFile(SAVE_FILE); }
    int DifferingOutsideTheTitlesButtons(const std::vector<uint32_t>& before) const {
        const auto& f = m_program.Host().Frame();
        int n = 0;
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x) {
                bool onButton = false;
                for (int b = 0; b < 5; ++b) {
                    const tools::MenuBox box = tools::TitleButtonBox(b);
                    onButton = onButton || (x >= box.x && x < box.x + box.w && y >= box.y && y < box.y + box.h);
                }
                const size_t at = size_t(y) * 800 + size_t(x);
                if (!onButton && (f[at] & 0xFFFFFF) != (before[at] & 0xFFFFFF)) ++n;
            }
        return n;
    }

    FixedClock m_clock;
    HeadlessProgram m_program;
};

TEST_F(SaveLoadTest, AGameSavedThroughTheSaveScreenComesBackThroughTheLoadScreenAfterARestart) {
    Start(FIRST_RUN, THEN_SAVE);
    const GameState saved = State();
    ASSERT_EQ(saved.music, "LOUD.ogg");
    ASSERT_TRUE(saved.musicPlays);
    SaveThroughTheScreen();
    Key(VK_ESCAPE);
    Passes(40);
    EXPECT_FALSE(Menus().IsAnyOpen());
    EXPECT_TRUE(State().frame == saved.frame) << "the screen put the picture back";
    End();

    // More flags and fewer variables now: as many as there are of both come back.
    Start(SecondRun(511, 119));
    const GameState before = State();
    ASSERT_FALSE(before.frame == saved.frame);
    ASSERT_EQ(before.music, "QUIET.ogg");
    ASSERT_LT(before.loudness * 4, saved.loudness) << "the tracks are told apart";
    LoadThroughTheScreen(saved, before);
    EXPECT_EQ(m_program.Messages(), "");
}

TEST_F(SaveLoadTest, AQuickSaveComesBackOnF4InTheNextRun) {
    // With the question: no keeps the game, yes loads; without it F4 loads at once.
    for (const bool ask : {true, false}) {
        SCOPED_TRACE(ask ? "asked first" : "no question");
        Start(FIRST_RUN, THEN_WAIT);
        theSaveFile.Header().quickNoConfirm = ask ? 0 : 1;
        const GameState saved = State();
        Key(VK_F3);
        EXPECT_TRUE(theMainWnd->HasQuickSave()) << m_program.Messages();
        // The program ends while the notice is still up.
        EXPECT_EQ(Menus().IsOpen(MENU_CONFIRM), ask);
        End();

        // More flags now, the variables as they were: the flags past the saved
        // ones keep their values.
        Start(SecondRun(511, FIRST_LAST_VAR));
        const GameState before = State();
        ASSERT_FALSE(before.frame == saved.frame);
        if (ask) {
            Key(VK_F4);
            ASSERT_TRUE(RunUntilRunning(MENU_CONFIRM)) << m_program.Messages();
            Key(VK_ESCAPE);
            Passes(20);
            EXPECT_FALSE(Menus().IsAnyOpen());
            ExpectUnchanged(State(), before);
            EXPECT_TRUE(theMainWnd->IsQuickLoadEnabled()) << "no leaves the quick keys on";
            Key(VK_F4);
            ASSERT_TRUE(RunUntilRunning(MENU_CONFIRM));
            Click(tools::ConfirmButtonBox(0));
        } else {
            Key(VK_F4);
        }
        ASSERT_TRUE(RunUntilLoaded()) << m_program.Messages();
        Passes(20);
        ExpectSameGame(State(), saved, before);
        EXPECT_FALSE(theMainWnd->IsQuickLoadEnabled());
        EXPECT_EQ(m_program.Messages(), "");
        End();
        std::remove(m_program.Game().Path(SAVE_FILE).c_str());
    }
}

TEST_F(SaveLoadTest, F4OverAnUnreadableQuickSaveSaysTheLoadFailed) {
    Start(FIRST_RUN, THEN_WAIT);
    theSaveFile.Header().quickNoConfirm = 1;
    Key(VK_F3);
    ASSERT_TRUE(CScenarioEngine::IsSlotUsed(SAVE_SLOT_FIRST_QUICK)) << m_program.Messages();
    End();
    const std::vector<uint8_t> good = SaveFileBytes();
    const size_t entryAt = SAVE_HEADER_SIZE + SAVE_SECTION_ENTRY_SIZE * size_t(SAVE_SLOT_FIRST_QUICK);
    const uint32_t size = ReadLe32(&good[entryAt + 4]);
    struct Case { const char* what; std::function<void(std::vector<uint8_t>&)> damage; };
    const Case cases[] = {
        {"recorded size inside the date", [&](auto& f) { WriteLe32(&f[entryAt + 4], 8); }},
        {"recorded size inside the info lines", [&](auto& f) { WriteLe32(&f[entryAt + 4], SLOT_INFO_OFFSET + 4); }},
        {"recorded size a record short", [&](auto& f) { WriteLe32(&f[entryAt + 4], size - 68); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = good;
        c.damage(damaged);
        m_program.Game().AddFile(SAVE_FILE, damaged);
        Start(SecondRun(511, 119));
        const GameState before = State();
        const size_t told = m_program.Host().MessageLog().size();
        Key(VK_F4);
        Passes(20);
        const auto& log = m_program.Host().MessageLog();
        ASSERT_EQ(log.size(), told + 1) << m_program.Messages();
        EXPECT_NE(log.back().find(LOAD_FAILED), std::string::npos) << log.back();
        EXPECT_EQ(Engine().ScenarioName(), "START.isf");
        ExpectUnchanged(State(), before);
        End();
        EXPECT_TRUE(SaveFileBytes() == damaged) << "the save file is as it was";
    }
}

TEST_F(SaveLoadTest, AnEntryDamagedOntoASavedSlotGoesAndTheSlotStillLoads) {
    Start(FIRST_RUN, THEN_SAVE);
    const GameState saved = State();
    SaveThroughTheScreen();
    End();
    // Slot 7's entry now points at the saved slot's data with a size past the file.
    std::vector<uint8_t> damaged = SaveFileBytes();
    const size_t entry = SAVE_HEADER_SIZE + SAVE_SECTION_ENTRY_SIZE * size_t(SLOT);
    const size_t other = SAVE_HEADER_SIZE + SAVE_SECTION_ENTRY_SIZE * 7;
    std::copy_n(damaged.begin() + ptrdiff_t(entry), 4, damaged.begin() + ptrdiff_t(other));
    WriteLe32(&damaged[other + 4], uint32_t(damaged.size()));
    m_program.Game().AddFile(SAVE_FILE, damaged);

    Start(SecondRun(FIRST_LAST_FLAG, 119));
    ASSERT_NE(m_program.Messages().find("セクション 7）" + std::string(DAMAGE_REPORTED)), std::string::npos)
        << m_program.Messages();
    EXPECT_FALSE(CScenarioEngine::IsSlotUsed(7));
    const GameState before = State();
    LoadThroughTheScreen(saved, before);
}

TEST_F(SaveLoadTest, EveryDamagedStartKeepsACopyOfItsOwn) {
    const std::vector<uint8_t> first(5000, 0x41), second(9000, 0x42);
    for (const auto* bytes : {&first, &second}) {
        m_program.Game().AddFile(SAVE_FILE, *bytes);
        Start(SecondRun(FIRST_LAST_FLAG, 119));
        End();
    }
    const std::string messages = m_program.Messages();
    const std::string kept = m_program.Game().Path(SAVE_FILE) + ".bad";
    EXPECT_NE(messages.find(kept + " として残し"), std::string::npos) << messages;
    EXPECT_NE(messages.find(kept + ".2 として残し"), std::string::npos) << messages;
    EXPECT_EQ(m_program.Game().ReadFile(std::string(SAVE_FILE) + ".bad"), first);
    EXPECT_EQ(m_program.Game().ReadFile(std::string(SAVE_FILE) + ".bad.2"), second);
}

// The first run's picture with n small boxes more, each a drawing-log record of its own.
std::string WithBoxes(int n) {
    std::string s(FIRST_RUN);
    for (int i = 0; i < n; ++i) s += "fill_rect 0, 200, 30, 30, 0, " + std::to_string(10 + 12 * i) + ", 10, 8, 8\n";
    return s;
}

TEST_F(SaveLoadTest, TheSaveFileKeepsItsSizeOverRunsWhoseSaveGrowsAndShrinks) {
    // One slot saved again in every run, its drawing log larger or smaller each
    // time; the first run's is the largest.
    const int boxes[] = {40, 4, 25, 12, 40, 2};
    std::vector<size_t> sizes;
    GameState saved;
    for (int n : boxes) {
        SCOPED_TRACE(n);
        Start(WithBoxes(n), THEN_SAVE);
        saved = State();
        SaveThroughTheScreen();
        if (HasFatalFailure()) return;
        End();
        sizes.push_back(SaveFileBytes().size());
    }
    EXPECT_EQ(sizes, std::vector<size_t>(sizes.size(), sizes[0])) << "no run adds to the file";

    // The last save is the smallest, in the room of the largest: it loads as saved.
    Start(SecondRun(FIRST_LAST_FLAG, 119));
    const GameState before = State();
    LoadThroughTheScreen(saved, before);
    EXPECT_EQ(m_program.Messages(), "");
}

TEST_F(SaveLoadTest, ADamagedSlotIsRefusedAndTheLoadScreenStaysWithTheGameUntouched) {
    Start(FIRST_RUN, THEN_SAVE);
    const size_t flagBytes = size_t(Engine().Flags().GetByteCount()), varCount = size_t(Engine().Vars().GetCount());
    SaveThroughTheScreen();
    End();
    const std::vector<uint8_t> good = SaveFileBytes();
    const uint8_t* entry = good.data() + SAVE_HEADER_SIZE + SAVE_SECTION_ENTRY_SIZE * size_t(SLOT);
    const uint32_t offset = ReadLe32(entry), size = ReadLe32(entry + 4);
    ASSERT_GT(size, SLOT_FIXED_BYTES);
    ASSERT_LE(uint64_t(offset) + size, good.size());
    const size_t logSizeAt =
        offset + SLOT_FLAGS_OFFSET + flagBytes + 4 * varCount + SLOT_SOUND_BYTES + SLOT_THUMB_NAME_BYTES;
    ASSERT_EQ(ReadLe32(&good[logSizeAt]) + logSizeAt + 4, uint64_t(offset) + size) << "the drawing log ends the slot";

    struct Case {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
        bool toldAtStart = false;  // the sections cut off with the file's end are reported
    };
    const auto setSize = [&](std::vector<uint8_t>& f, uint32_t v) {
        WriteLe32(&f[SAVE_HEADER_SIZE + SAVE_SECTION_ENTRY_SIZE * size_t(SLOT) + 4], v);
    };
    // A field of the drawing log's last record.
    const auto record = [&](size_t field) { return logSizeAt + 4 + ReadLe32(&good[logSizeAt]) - 68 + 4 * field; };
    const Case cases[] = {
        {"recorded size inside the info lines", [&](auto& f) { setSize(f, SLOT_INFO_OFFSET + 40); }},
        {"recorded size inside the variables", [&](auto& f) { setSize(f, uint32_t(SLOT_FLAGS_OFFSET + flagBytes + 400)); }},
        {"recorded size a record short", [&](auto& f) { setSize(f, size - 68); }},
        {"drawing log size past the file", [&](auto& f) { WriteLe32(&f[logSizeAt], 0xFFFFFFF0u); }},
        {"drawing log size past the slot", [&](auto& f) { WriteLe32(&f[logSizeAt], ReadLe32(&f[logSizeAt]) + 68); }},
        {"drawing log smaller than its header", [&](auto& f) { WriteLe32(&f[logSizeAt], 8); }},
        {"drawing log with a huge count", [&](auto& f) { WriteLe32(&f[logSizeAt + 4 + 8], 0x7FFFFFFFu); }},
        {"drawing-log record of an unknown kind", [&](auto& f) { WriteLe32(&f[record(1)], 11); }},
        {"drawing-log record of an unknown group operation", [&](auto& f) { WriteLe32(&f[record(11)], 4); }},
        {"drawing-log rectangle far outside any slot", [&](auto& f) { WriteLe32(&f[record(4)], 1u << 24); }},
        {"file ending inside the drawing log", [&](auto& f) { f.resize(offset + size - 68); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> damaged = good;
        c.damage(damaged);
        m_program.Game().AddFile(SAVE_FILE, damaged);
        const size_t told = m_program.Host().MessageLog().size();

        Start(SecondRun(FIRST_LAST_FLAG, 119));
        const GameState before = State();
        OpenTheLoadScreen();
        if (HasFatalFailure()) return;
        LoadByKeys();
        Passes(20);
        EXPECT_TRUE(IsRunning(MENU_LOAD)) << "the load screen stays open";
        EXPECT_EQ(Screen(MENU_LOAD).Mode(), CSlotPanelMenu::MODE_LIST);
        EXPECT_TRUE(Screen(MENU_LOAD).IsUsed(SLOT));
        const auto& log = m_program.Host().MessageLog();
        ASSERT_EQ(log.size(), told + (c.toldAtStart ? 2 : 1)) << m_program.Messages();
        if (c.toldAtStart) {
            EXPECT_NE(log[told].find(DAMAGE_REPORTED), std::string::npos) << log[told];
        }
        EXPECT_NE(log.back().find(LOAD_FAILED), std::string::npos) << log.back();
        EXPECT_EQ(Engine().ScenarioName(), "START.isf");
        EXPECT_FALSE(Engine().HasDrawLog());
        Key(VK_ESCAPE);
        Passes(40);
        EXPECT_FALSE(Menus().IsAnyOpen());
        ExpectUnchanged(State(), before);
        End();
        // The start drops what the file's end cut off; the load wrote nothing.
        const std::vector<uint8_t> after = SaveFileBytes();
        if (c.toldAtStart) {
            const size_t entryAt = SAVE_HEADER_SIZE + SAVE_SECTION_ENTRY_SIZE * size_t(SLOT);
            ASSERT_GE(after.size(), damaged.size());
            EXPECT_TRUE(std::equal(damaged.begin() + ptrdiff_t(entryAt), damaged.begin() + ptrdiff_t(entryAt + 12),
                                   after.begin() + ptrdiff_t(entryAt)));
            EXPECT_TRUE(std::equal(damaged.begin() + offset, damaged.end(), after.begin() + offset)) << "the slot";
        } else {
            EXPECT_TRUE(after == damaged) << "the save file is as it was";
        }
    }
}

// The running game's message window and its text go with a load: the picture
// is the saved one, with nothing of the window left over it.
TEST_F(SaveLoadTest, ALoadClosesTheRunningGamesWindows) {
    Start(FIRST_RUN, THEN_WAIT);
    theSaveFile.Header().quickNoConfirm = 1;
    const GameState saved = State();
    Key(VK_F3);
    ASSERT_TRUE(theMainWnd->HasQuickSave()) << m_program.Messages();
    End();

    Start("set_flag_count 255\nset_var_count 299\nfill_slot 0, 90, 10, 10\nshow_slot 0, 0, 0\n" +
          bar_window::SetupLines() +
          "open_msg_window 0\nset_var 1, 1\nmessage 0, \"abc\"\nwait_input 1, 0\nwait 100000000\n");
    const size_t probe = size_t(bar_window::ProbeY()) * 800 + size_t(bar_window::ProbeX());
    ASSERT_TRUE(bar_window::IsFrame(m_program.Host().Frame()[probe])) << "the window is up before the load";
    Key(VK_F4);
    ASSERT_TRUE(RunUntilLoaded()) << m_program.Messages();
    Passes(20);
    EXPECT_TRUE(State().frame == saved.frame) << "the saved picture, without the window over it";
    EXPECT_EQ(theMainWnd->m_pScreen->GetWindowsShowState(), MSG_SHOW_NONE);
    EXPECT_EQ(m_program.Messages(), "");
}

// A load whose LOAD scenario is missing stops the game with its message, and
// the program ends: also when the message's box has taken the focus.
TEST_F(SaveLoadTest, AGameWhoseLoadScenarioIsMissingEndsWithItsMessage) {
    for (const bool focusTaken : {false, true}) {
        SCOPED_TRACE(focusTaken ? "another window has the focus" : "the window keeps the focus");
        Start(FIRST_RUN, THEN_WAIT);
        theSaveFile.Header().quickNoConfirm = 1;
        Key(VK_F3);
        End();
        ASSERT_EQ(std::remove(m_program.Game().Path("ISF/LOAD.isf").c_str()), 0);

        Start(SecondRun(FIRST_LAST_FLAG, FIRST_LAST_VAR));
        const size_t told = m_program.Host().MessageLog().size();
        m_program.Deliver(EventType::KeyDown, VK_F4);
        m_program.Pass(30);
        m_program.Deliver(EventType::KeyUp, VK_F4);
        if (focusTaken) m_program.Deliver(EventType::AppActivate, 0);
        bool running = true;
        for (int i = 0; i < 50 && running; ++i) running = m_program.Pass(17);
        EXPECT_FALSE(running) << "the program ends";
        ASSERT_EQ(m_program.Host().MessageLog().size(), told + 1) << m_program.Messages();
        EXPECT_NE(m_program.Host().MessageLog().back().find("LOAD.isf の読み込みに失敗しました。"), std::string::npos)
            << m_program.Messages();
        End();
        Scenario("LOAD", "replay_draw_log\nrestore_sounds 0\nwait 100000000\n");
        std::remove(m_program.Game().Path(SAVE_FILE).c_str());
    }
}

// F4 on the title over a quick save that cannot be loaded: the failure is
// told, and the title stays as it was, with its result not written; its
// buttons then work as before.
TEST_F(SaveLoadTest, F4OnTheTitleOverASlotThatCannotBeLoadedKeepsTheTitle) {
    constexpr int QUICK_SLOT = 50, RESULT = 30, WENT_ON = 6;
    for (const bool ask : {false, true}) {
        SCOPED_TRACE(ask ? "asked first" : "no question");
        Start(FIRST_RUN, THEN_WAIT);
        theSaveFile.Header().quickNoConfirm = ask ? 0 : 1;
        Key(VK_F3);
        ASSERT_TRUE(theMainWnd->HasQuickSave()) << m_program.Messages();
        End();
        std::vector<uint8_t> file = SaveFileBytes();
        WriteLe32(&file[SAVE_HEADER_SIZE + SAVE_SECTION_ENTRY_SIZE * size_t(QUICK_SLOT) + 4], SLOT_INFO_OFFSET + 40);
        m_program.Game().AddFile(SAVE_FILE, file);

        Start("set_var_count 40\nset_var 30, -5\nset_var 1, 1\nopen_title_menu 30\nset_var 6, 1\nwait 100000000\n");
        ASSERT_TRUE(RunUntilRunning(MENU_TITLE)) << m_program.Messages();
        Passes(10);
        const std::vector<uint32_t> title(m_program.Host().Frame().begin(), m_program.Host().Frame().end());
        const size_t told = m_program.Host().MessageLog().size();
        Key(VK_F4);
        if (ask) {
            ASSERT_TRUE(RunUntilRunning(MENU_CONFIRM)) << m_program.Messages();
            Key(VK_RETURN);  // yes, the question's first button
        }
        Passes(20);
        ASSERT_EQ(m_program.Host().MessageLog().size(), told + 1) << m_program.Messages();
        EXPECT_NE(m_program.Host().MessageLog().back().find(LOAD_FAILED), std::string::npos) << m_program.Messages();
        EXPECT_TRUE(IsRunning(MENU_TITLE)) << "the title stays";
        EXPECT_FALSE(Menus().IsOpen(MENU_CONFIRM));
        // The picture as it was, but for the button looks the keys may have moved.
        EXPECT_EQ(DifferingOutsideTheTitlesButtons(title), 0) << "the title's picture stays";
        EXPECT_EQ(Engine().Vars().Get(RESULT), -5) << "the result is not written";
        EXPECT_EQ(Engine().Vars().Get(WENT_ON), 0) << "the scenario waits for the title";
        Click(tools::TitleButtonBox(0));
        Passes(20);
        EXPECT_FALSE(Menus().IsAnyOpen());
        EXPECT_EQ(Engine().Vars().Get(RESULT), 0) << "the start button ends the title";
        EXPECT_EQ(Engine().Vars().Get(WENT_ON), 1);
        End();
        std::remove(m_program.Game().Path(SAVE_FILE).c_str());
    }
}

}  // namespace
