#include "core/game_app.h"
#include "menus_fixture.h"
#include "platform/audio/audio_device.h"
#include "sound/sound_device.h"
#include "sound/sound_system.h"
#include "tests/sound/fake_sound_host.h"
#include "ui/menus/config_menu.h"

#include <cstring>
#include <functional>

namespace {

using tools::ConfigControlBox;
using tools::MenuLookColour;
using C = CConfigMenu;

// Puts a real sound system behind the window and sets the global speeds and levels to known
// values, which the cancel tests expect to find again.
struct ConfigFixture : MenusFixture {
    ConfigFixture() {
        uint32_t err = 0;
        EXPECT_EQ(sound.Init(&output, err), SOUND_READY);
        window.sound = &sound;
        theApp.m_nTextSpeed = 3;
        theApp.m_nSeVolume = theApp.m_nBgmVolume = theApp.m_nVoiceVolume = 128;
    }
    // A single pass after the manager's opening must bring the screen to its running state.
    void Open() {
        ASSERT_TRUE(manager.OpenConfig());
        Pass();
        ASSERT_EQ(Menu().State(), MENU_STATE_RUNNING);
    }
    CConfigMenu& Menu() { return *static_cast<CConfigMenu*>(manager.Menu(MENU_CONFIG)); }
    void ClickId(int id) { Click(ConfigControlBox(id)); }
    // A press at x within a slider's box.
    void PressSlider(int id, int x) {
        const auto b = ConfigControlBox(id);
        Point(b.x + x, b.cy());
        // A press is given twice over, as held input state and as a message: the message takes
        // hold of the slider, the held state keeps the drag going in later passes.
        theInput->Press(VK_LBUTTON);
        manager.OnLButtonDown(0, {b.x + x, b.cy()});
        Pass();
    }
    // The point need not lie on the control that was pressed. The held state is cleared before the
    // pass, so that pass no longer drags.
    void Release(int x, int y) {
        manager.OnLButtonUp(0, {x, y});
        theInput->SetPressed(VK_LBUTTON, false);
        Pass();
    }

    FakeSoundHost host;
    platform::ManualAudioDevice output;
    CSoundSystem sound{host};
};

// Settings from outside the screen may lie beyond a slider's range.
TEST_F(ConfigFixture, SlidersOpenWithinTheirRanges) {
    // The sliders run against the stored values: auto is 51 - autoAdvance kept within 0 to 50,
    // text is 128 - textSpeed kept within 0 to 128. So 26 gives 25, 0 gives 51 and is cut to 50,
    // and a text speed of 200 gives -72 and is cut to 0.
    const struct {
        uint8_t autoAdvance, textSpeed;
        int wantAuto, wantText;
    } cases[] = {
        {1, 0, 50, 128}, {0, 3, 50, 125}, {26, 128, 25, 0}, {60, 200, 0, 0}, {255, 255, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.autoAdvance));
        theSaveFile.Header().autoAdvance = c.autoAdvance;
        theApp.m_nTextSpeed = c.textSpeed;
        Open();
        EXPECT_EQ(Menu().Working().autoSlider, c.wantAuto);
        EXPECT_EQ(Menu().Working().textSlider, c.wantText);
        // Cancelling must leave even an out-of-range value as it was, not write back the one cut
        // to the slider's range.
        Key(VK_ESCAPE);
        RunToEnd();
        EXPECT_EQ(theSaveFile.Header().autoAdvance, c.autoAdvance) << "cancel writes nothing";
        EXPECT_EQ(theApp.m_nTextSpeed, c.textSpeed);
    }
}

TEST_F(ConfigFixture, OkAppliesTheSettingsAndPutsThemOnDisk) {
    const std::string path = program.Game().Path("QUELB.SAV");
    // The header has to belong to an open file, or OK would have nothing on disk to update.
    ASSERT_TRUE(theSaveFile.Open(path));
    SaveFileHeader& h = theSaveFile.Header();
    h.effectSpeed = 0;
    h.skipMode = 0;
    h.optionA = 0;
    h.quickNoConfirm = 0;
    h.autoAdvance = 26;
    // Each character gets a value of its own, so a change to a wrong entry shows.
    for (int c = 0; c < 255; ++c) h.voice[c] = uint8_t(c);
    window.skipping = true;
    Open();
    ClickId(C::ID_SKIP_READ);
    ClickId(C::ID_OPTION_A);
    ClickId(C::ID_QUICK_CONFIRM);
    ClickId(C::ID_EFFECT_50);
    ClickId(C::ID_CHARACTER0);
    ClickId(C::ID_CHARACTER0 + 4);
    // The slider's left end is 0, which is stored as 51 - 0 = 51.
    PressSlider(C::ID_AUTO_SLIDER, 0);
    Release(795, 595);
    // The last pixel of the box gives the slider's top, 128, which is stored as a text speed of 0.
    PressSlider(C::ID_TEXT_SLIDER, ConfigControlBox(C::ID_TEXT_SLIDER).w - 1);
    Release(795, 595);
    EXPECT_EQ(h.skipMode, 0) << "nothing is written before OK";
    ClickId(C::ID_OK);
    RunToEnd();
    EXPECT_FALSE(manager.IsAnyOpen());

    EXPECT_EQ(theApp.m_nTextSpeed, 0);
    // The whole map is compared, so no other variable may have been set.
    EXPECT_EQ(window.variables, (std::map<int, int32_t>{{43, 1}, {22, 50}}));
    EXPECT_EQ(window.commands, std::vector<int>{32802}) << "the skip of the mode left is ended";
    // On disk while the game goes on, not only at the next save or at exit.
    const std::vector<uint8_t> file = program.Game().ReadFile("QUELB.SAV");
    // The parser reads a full header, so the size is checked first.
    ASSERT_GE(file.size(), size_t(SAVE_HEADER_SIZE));
    const SaveFileHeader d = ParseSaveFileHeader(file.data());
    EXPECT_EQ(d.skipMode, 1);
    EXPECT_EQ(d.optionA, 1);
    EXPECT_EQ(d.quickNoConfirm, 1);
    EXPECT_EQ(d.effectSpeed, 50);
    EXPECT_EQ(d.autoAdvance, 51);
    // Clicking a character flips the bit of value 2 and keeps the rest: 0 becomes 2 and 4 becomes
    // 6. The loop below shows that other characters were left alone.
    EXPECT_EQ(d.voice[0], 0 ^ 2);
    EXPECT_EQ(d.voice[4], 4 ^ 2);
    for (int c : {1, 2, 3, 5, 6, 100, 254}) EXPECT_EQ(d.voice[c], c) << "character " << c;
}

TEST_F(ConfigFixture, OkActsOnItsReleaseWhereverThePointerIsAndHoldsEverythingElse) {
    theSaveFile.Header().skipMode = 0;
    Open();
    const auto ok = ConfigControlBox(C::ID_OK);
    Point(ok.cx(), ok.cy());
    theInput->Press(VK_LBUTTON);
    manager.OnLButtonDown(0, {ok.cx(), ok.cy()});
    Pass();
    EXPECT_TRUE(Menu().IsOkArmed());
    const auto skip = ConfigControlBox(C::ID_SKIP_READ);
    Point(skip.cx(), skip.cy());
    // While OK is armed, neither this press on another control nor Escape may do anything.
    manager.OnLButtonDown(0, {skip.cx(), skip.cy()});
    Key(VK_ESCAPE);
    EXPECT_EQ(Menu().Working().skipMode, 0) << "no other control reacts";
    EXPECT_EQ(Menu().State(), MENU_STATE_RUNNING);
    // The button is let go over the skip control, far from OK, and still completes OK.
    Release(skip.cx(), skip.cy());
    // The screen may be closing or already gone; it only must not be both active and running.
    EXPECT_FALSE(Menu().IsActive() && Menu().State() == MENU_STATE_RUNNING);
    RunToEnd();
    EXPECT_FALSE(manager.IsAnyOpen());
}

TEST_F(ConfigFixture, OkAndCancelByTheKeys) {
    const struct {
        int rights;
        bool applied;
    } cases[] = {{1, true}, {2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rights);
        // Set anew for each case, or the 100 applied by the first would make the second look
        // applied too.
        theSaveFile.Header().effectSpeed = 0;
        Open();
        ClickId(C::ID_EFFECT_100);
        // Takes the pointer off the control just clicked, so the keys start from no focus.
        Point(795, 595);
        // The first Up focuses help; OK lies right of it, Cancel right of OK.
        Key(VK_UP);
        for (int i = 0; i < c.rights; ++i) Key(VK_RIGHT);
        Key(VK_RETURN);
        RunToEnd();
        EXPECT_FALSE(manager.IsAnyOpen());
        EXPECT_EQ(theSaveFile.Header().effectSpeed, c.applied ? 100 : 0);
    }
}

TEST_F(ConfigFixture, LevelsActAtOnceAndEveryWayOfCancellingPutsThemBack) {
    CSoundDevice* device = sound.GetDevice();
    // Each way of cancelling is a function on the fixture, so all of them go through the same
    // steps.
    const struct {
        const char* name;
        std::function<void(ConfigFixture&)> cancel;
    } cases[] = {
        {"Cancel", [](ConfigFixture& f) { f.ClickId(C::ID_CANCEL); }},
        {"Esc", [](ConfigFixture& f) { f.Key(VK_ESCAPE); }},
        {"right click", [](ConfigFixture& f) { f.RightClick(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        const int width = ConfigControlBox(C::ID_SE_SLIDER).w;
        PressSlider(C::ID_SE_SLIDER, width / 2);
        // The level is x times 255 over the width, rounded to nearest. In a box 100 wide, x = 50
        // gives (12750 + 50) / 100 = 128.
        EXPECT_EQ(Menu().Working().seLevel, (width / 2 * 255 + width / 2) / width);
        // Dragging follows the pointer while the button is held.
        const auto b = ConfigControlBox(C::ID_SE_SLIDER);
        // One pixel past the box's right edge, where the level must stop at 255.
        Point(b.x + width, b.cy());
        EXPECT_EQ(Menu().Working().seLevel, 255);
        EXPECT_EQ(device->GetLevel(0), 255) << "effects take the level at once";
        Release(b.x + width, b.cy());
        // The left end would give 0 if the drag were still going on.
        Point(b.x, b.cy());
        EXPECT_EQ(Menu().Working().seLevel, 255) << "no drag without the button";
        // The mute is changed as well, so cancelling has more than a level to put back.
        ClickId(C::ID_MUSIC);
        EXPECT_TRUE(Menu().Working().bgmMuted);
        c.cancel(*this);
        RunToEnd();
        EXPECT_FALSE(manager.IsAnyOpen());
        EXPECT_EQ(theApp.m_nSeVolume, 128);
        EXPECT_EQ(device->GetLevel(0), 128);
        EXPECT_EQ(theApp.m_bMusicOn, 1u);
    }
}

TEST_F(ConfigFixture, KeysMoveTheFocusedSliderWithinItsRange) {
    // The slider starts at 128 - textSpeed, so 78 stands at 50. The arrows move by 1 and the page
    // keys by 32: 50 - 32 = 18. From 10 a page down the scale stops at 0, and from 100 a page up
    // stops at 128.
    const struct {
        int textSpeed, key, want;
    } cases[] = {
        {0, VK_RIGHT, 128}, {28, VK_NEXT, 128}, {78, VK_HOME, 0}, {78, VK_END, 128},
        {78, VK_LEFT, 49},  {78, VK_RIGHT, 51}, {78, VK_PRIOR, 18}, {118, VK_PRIOR, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.textSpeed << " " << c.key);
        theApp.m_nTextSpeed = uint8_t(c.textSpeed);
        Open();
        // The first Up focuses help, the second reaches the text-speed slider above it.
        Key(VK_UP);
        Key(VK_UP);
        Key(c.key);
        EXPECT_EQ(Menu().Working().textSlider, c.want);
        // Cancelling keeps the moved slider out of the settings the next case starts from.
        Key(VK_ESCAPE);
        RunToEnd();
    }
}

TEST_F(ConfigFixture, OptionBDrawsFromCellsOfItsOwn) {
    theSaveFile.Header().optionB = 0;
    Open();
    const auto music = ConfigControlBox(C::ID_MUSIC_SLIDER);
    // Remembers a pixel of the music slider, to show later that drawing option B did not paint
    // over it.
    const uint32_t musicBefore = Shown(music.x + 1, music.cy());
    EXPECT_EQ(Menu().MapHit(C::ID_OPTION_B0), MENU_NO_BUTTON) << "the chosen radio is disabled";
    ClickId(C::ID_OPTION_B1);
    EXPECT_EQ(Menu().Working().optionB, 1);
    // The chosen radio shows look 2 although it takes no clicks, and the one given up goes back to
    // look 0.
    EXPECT_TRUE(NearColour(Shown(ConfigControlBox(C::ID_OPTION_B1)), MenuLookColour(3, C::ID_OPTION_B1, 2)));
    EXPECT_TRUE(NearColour(Shown(ConfigControlBox(C::ID_OPTION_B0)), MenuLookColour(3, C::ID_OPTION_B0, 0)));
    EXPECT_EQ(Shown(music.x + 1, music.cy()), musicBefore) << "the music slider is left alone";
}

TEST_F(ConfigFixture, WithoutASoundDeviceTheSoundControlsAreDisabled) {
    // Taken away before the opening, so the screen comes up without sound from the start.
    window.sound = nullptr;
    Open();
    for (int id : {C::ID_MUSIC, C::ID_SE, C::ID_VOICE, C::ID_VOICE_TEST, C::ID_MUSIC_SLIDER, C::ID_SE_SLIDER,
                   C::ID_VOICE_SLIDER, C::ID_CHARACTER0})
        EXPECT_EQ(Menu().MapHit(id), MENU_NO_BUTTON) << id;
    // Look 3 is the disabled one.
    EXPECT_TRUE(NearColour(Shown(ConfigControlBox(C::ID_MUSIC)), MenuLookColour(3, C::ID_MUSIC, 3)));
    // A control that needs no sound still answers with its own number.
    EXPECT_EQ(Menu().MapHit(C::ID_TEXT_SLIDER), C::ID_TEXT_SLIDER);
}

}  // namespace
