// The backlog screen over message window 0's log: where it opens, scrolling
// by keys, buttons, the wheel and the bar, its closes, and the voices it
// replays.
#include "fake_msg_window_host.h"
#include "slot_menus_fixture.h"
#include "tests/sound/fake_sound_host.h"
#include "tools/sounds/wave_builder.h"
#include "ui/menus/backlog_menu.h"
#include "ui/message/msg_window.h"
#include "ui/message/msg_window_set.h"
#include "platform/audio/audio_device.h"
#include "resources/file_set.h"
#include "sound/sound_device.h"
#include "sound/sound_slots.h"
#include "sound/sound_system.h"

namespace {

using tools::BacklogButtonBox;
using tools::BacklogIconColour;

// Puts a message window set into the base fixture's screen, with one voice file on disk behind it.
// Tests log entries first, then open the backlog and drive it through the manager.
struct BacklogFixture : SlotMenusFixture {
    BacklogFixture() {
        uint32_t err = 0;
        EXPECT_EQ(sound.Init(&output, err), SOUND_READY);
        window.sound = &sound;
        std::vector<uint8_t> pcm(4000, 0x20);
        program.Game().AddFolderPart("VOICE", {{"V1.WAV", sounds::MakePcmWave(1, 22050, 16, pcm)}});
        EXPECT_TRUE(voices.Open(program.Game().Path("VOICE"), 0, 0));
        window.voiceSet = &voices;
        auto set = std::make_unique<CMsgWindowSet>(window, host);
        set->Create();
        // The raw pointer is kept because the next line gives the set's ownership to screen.
        windows = set.get();
        screen.AttachMsgWindows(std::move(set));
    }
    // n complete entries: entry i is "line i", spoken by character i with
    // voice V1 when it is in the voiced list.
    void Log(int n, std::vector<int> voiced = {}) {
        CMsgWindow* w = windows->Window(0);
        // Runs to n inclusive, so n + 1 entries are begun. The last is not counted by the backlog:
        // after Log(12) Count() is 12 and the newest index is 11.
        for (int i = 0; i <= n; ++i) {
            w->BeginEntry();
            const std::string text = "line " + std::to_string(i);
            const bool voice = std::find(voiced.begin(), voiced.end(), i) != voiced.end();
            w->Append(text.c_str(), 20, 0, 0, uint8_t(i), voice ? "V1.WAV" : "");
            w->Append("\n", 20, 0, 0, uint8_t(i), "");
        }
    }
    CBacklogMenu& Menu() { return *static_cast<CBacklogMenu*>(manager.Menu(MENU_BACKLOG)); }
    void OpenBacklog() {
        ASSERT_TRUE(manager.OpenBacklog());
        Pass();
        ASSERT_EQ(Menu().State(), MENU_STATE_RUNNING);
    }
    // Gives the press both as an input latch and as a window message, then runs a pass; the button
    // stays down until Release.
    void Press(int x, int y) {
        Point(x, y);
        theInput->Press(VK_LBUTTON);
        manager.OnLButtonDown(0, {x, y});
        Pass();
    }
    // Runs no pass, so what a test reads afterwards is the work of OnMouseMove alone.
    void DragTo(int x, int y) {
        program.Host().WarpCursor(x, y);
        manager.OnMouseMove(0, {x, y});
    }
    void Release(int x, int y) {
        manager.OnLButtonUp(0, {x, y});
        theInput->Release(VK_LBUTTON);
        // Cleared by hand so that the next pass sees no leftover press.
        theInput->SetPressed(VK_LBUTTON, false);
        Pass();
    }

    FakeSoundHost soundHost;
    platform::ManualAudioDevice output;
    CSoundSystem sound{soundHost};
    CFileSet voices;
    FakeMsgWindowHost host;
    CMsgWindowSet* windows = nullptr;
};

TEST_F(BacklogFixture, OpensOnTheNewestEntryAndPagesBackByFive) {
    Log(12);
    OpenBacklog();
    EXPECT_EQ(Menu().Count(), 12);
    EXPECT_EQ(Menu().First(), 11);
    EXPECT_EQ(Menu().Thumb().y, 471);
    struct Step { int key; int wantFirst; };
    // A page is five entries and stops at the oldest: 11, 6, 1, then 0 rather than -4. Each key
    // starts from the last one's result, so their order matters.
    const Step steps[] = {{VK_PRIOR, 6}, {VK_PRIOR, 1}, {VK_PRIOR, 0}, {VK_END, 11}, {VK_HOME, 0},
                          {VK_NEXT, 5},  {VK_DOWN, 6},  {VK_UP, 5},    {VK_UP, 4}};
    for (const auto& s : steps) {
        Key(s.key);
        EXPECT_EQ(Menu().First(), s.wantFirst) << s.key;
    }
    Wheel(-120);
    EXPECT_EQ(Menu().First(), 5) << "towards the player is one entry on";
    Wheel(120);
    EXPECT_EQ(Menu().First(), 4);
    Click(BacklogButtonBox(7));
    EXPECT_EQ(Menu().First(), 5);
    Click(BacklogButtonBox(5));
    EXPECT_EQ(Menu().First(), 4);
    // First() is 4 here, so End is needed for Down to go past the newest.
    Key(VK_END);
    Key(VK_DOWN);
    RunToEnd();
    EXPECT_FALSE(manager.IsAnyOpen()) << "Down past the newest entry closes";
}

TEST_F(BacklogFixture, ItClosesPastTheNewestEntryAndByEscAndRightClick) {
    struct Case { int entries; int how; };  // 0 Down, 1 Page Down, 2 wheel, 3 Esc, 4 right click
    // With one entry the oldest is also the newest, so a single step on closes at once; with none,
    // Down does the same.
    const Case cases[] = {{1, 0}, {1, 1}, {1, 2}, {0, 0}, {5, 3}, {5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.entries << " entries, way " << c.how);
        // The window set is shared by all cases, so old entries would add to the count.
        windows->Window(0)->Clear();
        Log(c.entries);
        OpenBacklog();
        if (c.entries == 1) {
            const uint32_t panel = tools::BACKLOG_PANEL_COLOUR;
            EXPECT_TRUE(NearColour(Shown(BacklogButtonBox(5)), panel)) << "no arrows with one entry";
            EXPECT_TRUE(NearColour(Shown(748, 50), panel)) << "no thumb";
        }
        switch (c.how) {
        case 0: Key(VK_DOWN); break;
        case 1: Key(VK_NEXT); break;
        case 2: Wheel(-120); break;
        case 3: Key(VK_ESCAPE); break;
        default: RightClick(); break;
        }
        RunToEnd();
        EXPECT_FALSE(manager.IsAnyOpen());
    }
}

TEST_F(BacklogFixture, TheBarPagesAndTheThumbDragsOverTheEntries) {
    Log(12);
    OpenBacklog();
    Click(748, 100);  // above the thumb at the newest entry
    EXPECT_EQ(Menu().First(), 6);
    const int thumbY = Menu().Thumb().y;
    // Thumb tops run over 438 pixels for 11 steps: 6 * 438 / 11 is 238 in whole numbers, so the
    // top is at 271.
    EXPECT_EQ(thumbY, 33 + 6 * 438 / 11);
    Click(748, thumbY + tools::BACKLOG_THUMB_H + 5);
    EXPECT_EQ(Menu().First(), 11) << "below the thumb pages on, up to the newest";

    // The thumb's top maps 33..471 onto entries 0..11.
    Press(748, 471 + 10);
    EXPECT_TRUE(Menu().IsDragging());
    // The thumb is held ten pixels below its top. Moving up 219, half of the run, gives 11 * 219 /
    // 438 = 5 after truncation.
    DragTo(748, 481 - 219);
    EXPECT_EQ(Menu().First(), 11 * 219 / 438);
    DragTo(748, 10);
    EXPECT_EQ(Menu().First(), 0);
    EXPECT_EQ(Menu().Thumb().y, 33);
    // The move to 10 already put the thumb at its stop; after this one further up the drag has
    // ended.
    DragTo(748, 5);
    EXPECT_FALSE(Menu().IsDragging()) << "past the oldest end the drag lets go";
    Release(748, 5);

    // Past the newest end too; back on the thumb's run near its bottom it takes up again.
    Press(748, 40);
    // The thumb was taken seven pixels below its top at 33, so its top would land at 588, past
    // 471; the entry stops at 11.
    DragTo(748, 600 - 5);
    ASSERT_EQ(Menu().First(), 11);
    DragTo(748, 598);
    EXPECT_FALSE(Menu().IsDragging());
    // Two pixels inside the bottom edge of the thumb at its lowest place, with the button still
    // down.
    DragTo(748, 471 + tools::BACKLOG_THUMB_H - 2);
    EXPECT_TRUE(Menu().IsDragging());
    Release(748, 471);
    const int first = Menu().First();
    DragTo(748, 100);
    EXPECT_EQ(Menu().First(), first) << "a move after the release drags nothing";
}

TEST_F(BacklogFixture, ASpeakerIconReplaysItsVoiceUntilTheScreenCloses) {
    Log(3, {1});
    OpenBacklog();
    Key(VK_HOME);
    // Entries 0..2 in places 0..2: only entry 1 has a voice and an icon.
    EXPECT_TRUE(NearColour(Shown(BacklogButtonBox(1)), BacklogIconColour(1, 0)));
    EXPECT_TRUE(NearColour(Shown(BacklogButtonBox(0)), tools::BACKLOG_PANEL_COLOUR));
    CSoundDevice* device = sound.GetDevice();
    Click(BacklogButtonBox(0));
    EXPECT_FALSE(device->IsPlaying(SLOT_VOICE_TEST));
    Click(BacklogButtonBox(1));
    EXPECT_TRUE(device->IsPlaying(SLOT_VOICE_TEST));
    // Nothing here steps output, so the voice cannot run out by itself before the close.
    Key(VK_ESCAPE);
    RunToEnd();
    EXPECT_FALSE(device->IsPlaying(SLOT_VOICE_TEST)) << "closing stops the replay";
}

TEST_F(BacklogFixture, TheTextOfTheShownEntriesIsDrawnOverThePanel) {
    Log(2);
    OpenBacklog();
    Key(VK_HOME);
    auto inked = [this](int place) {
        // Places are 112 pixels apart from y 28, so place 1 covers rows 140 to 239; one pixel off
        // the panel colour is enough.
        for (int y = 28 + 112 * place; y < 28 + 112 * place + 100; ++y)
            for (int x = 144; x < 300; ++x)
                if (!NearColour(Shown(x, y), tools::BACKLOG_PANEL_COLOUR)) return true;
        return false;
    };
    EXPECT_TRUE(inked(0));
    EXPECT_TRUE(inked(1));
    EXPECT_FALSE(inked(2)) << "only two entries";
}

}  // namespace
