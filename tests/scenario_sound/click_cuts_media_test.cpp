/*
 * Checks that a left click on the picture or the Enter key ends a sound the scenario is waiting
 * for, and that a click outside it or a right click doesn't. Each case starts a script, confirms
 * the sound plays while the script is held, delivers the input and then looks at the sound slot
 * and variable 1.
 */
#include "tests/scenario_sound/sound_scenario_fixture.h"

namespace {

using ClickCutsMediaTest = SoundScenarioTest;

TEST_F(ClickCutsMediaTest, AClickOnThePictureCutsAWaitedVoiceOrSoundEffectShort) {
    // Variable 1 becomes 1 only once the script gets past the sound, and the long wait keeps the
    // script from ending.
    const char* voice = "set_var_count 10\nload_voice \"V0002\"\nplay_voice 0\nset_var 1, 1\nwait 100000000\n";
    const char* se = "set_var_count 10\nload_se \"SE01.wav\", 5\nplay_se 5, 0\nset_var 1, 1\nwait 100000000\n";
    const struct {
        const char* why;
        const char* script;
        int slot;
        int x, y;
        int button;
        bool cut;
    } cases[] = {
        {"a waited voice", voice, SLOT_VOICE, 400, 300, 1, true},
        {"a waited sound effect", se, 5, 400, 300, 1, true},
        {"Enter does it too", voice, SLOT_VOICE, 0, 0, 0, true},
        {"a click outside the picture does not", voice, SLOT_VOICE, -10, 300, 1, false},
        {"nor a right click", se, 5, 400, 300, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(Start(c.script));
        Run(4);
        ASSERT_TRUE(Device()->IsPlaying(c.slot));
        ASSERT_EQ(Engine().Vars().Get(1), 0) << "the scenario waits for the sound";
        // Button 0 stands for the Enter key here.
        if (c.button == 0) {
            Deliver(platform::EventType::KeyDown, VK_RETURN);
            Deliver(platform::EventType::KeyUp, VK_RETURN);
        } else {
            Deliver(platform::EventType::ButtonDown, c.button, c.x, c.y);
            Deliver(platform::EventType::ButtonUp, c.button, c.x, c.y);
        }
        Run(2);
        EXPECT_EQ(Device()->IsPlaying(c.slot), !c.cut);
        EXPECT_EQ(Engine().Vars().Get(1), c.cut ? 1 : 0);
        EndWindow();
    }
}

}  // namespace
