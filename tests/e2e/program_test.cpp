#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/process.h"
#include "platform/settings_store.h"
#include "platform/single_instance.h"
#include "tools/scenario/assembler.h"
#include "tools/sounds/wave_builder.h"
#include "tools/testgame/temp_game.h"

namespace {

namespace fs = std::filesystem;

constexpr char DEMO_TITLE[] = "Tessaramune Demo";

class ProgramTest : public testing::Test {
protected:
    void SetUp() override {
        setenv("XDG_CONFIG_HOME", m_home.Path("config").c_str(), 1);
        setenv("XDG_RUNTIME_DIR", m_home.Dir().c_str(), 1);
        // A copy of the demo, so each test has its own save file and lock.
        fs::copy(TM_DEMO_DIR, m_game.Dir(), fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        for (const char* stray : {"QUELB.SAV", "QUELB.SAV.lock"}) fs::remove(m_game.Path(stray));
        // The demo keeps the player's settings in a key of its own, made by its installation.
        ASSERT_EQ(Run({"--install"}), 0) << Stderr();
    }
    void TearDown() override {
        unsetenv("XDG_CONFIG_HOME");
        unsetenv("XDG_RUNTIME_DIR");
    }
    // Runs the program with args (the game folder last) and returns its exit code; stdout and stderr go to files.
    int Run(std::vector<std::string> args) {
        args.push_back(m_game.Dir());
        return RunAlone(args);
    }
    // The same with the arguments as given, no game folder added.
    int RunAlone(std::vector<std::string> args) {
        args.insert(args.begin(), "tessaramune");
        auto p = platform::Process::Start("/bin/sh", Shell(args));
        return p ? p->Wait() : -1;
    }
    std::vector<std::string> Shell(const std::vector<std::string>& args) {
        // sh -c 'exec "$0" "$@" >FILE 2>FILE' PROGRAM ARGS... keeps every argument one word.
        std::vector<std::string> v = {"sh", "-c", "exec \"$0\" \"$@\" >\"$TM_STDOUT\" 2>\"$TM_STDERR\"", TM_PROGRAM};
        v.insert(v.end(), args.begin() + 1, args.end());
        setenv("TM_STDOUT", m_home.Path("stdout.txt").c_str(), 1);
        setenv("TM_STDERR", m_home.Path("stderr.txt").c_str(), 1);
        return v;
    }
    void AddStart(std::string_view source) {
        std::vector<std::string> errors;
        const auto start = tools::AssembleScenarioFile(source, &errors);
        ASSERT_TRUE(start) << (errors.empty() ? "" : errors[0]);
        m_game.AddFile("ISF/START.isf", *start);
    }
    std::string Stderr() { return Text("stderr.txt"); }
    std::string Stdout() { return Text("stdout.txt"); }
    std::string Text(const char* name) {
        std::ifstream in(m_home.Path(name));
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // m_home takes settings, input scripts and output files; m_game is the folder the program
    // plays from.
    tools::TempGame m_home, m_game;
};

TEST_F(ProgramTest, HeadlessRunWritesTheFinalFrameAndTheSound) {
    m_home.AddFile("input.txt", std::string_view("500 click 400 300\n900 key RETURN\n1500 wheel -120\n"));
    ASSERT_EQ(Run({"--headless", "--input", m_home.Path("input.txt"), "--run-for", "2000", "--screenshot",
                   m_home.Path("frame.png"), "--sound-out", m_home.Path("sound.wav")}),
              0)
        << Stderr();
    const auto png = m_home.ReadFile("frame.png");
    ASSERT_GE(png.size(), 8u);
    // A PNG file begins with a byte that is no letter, and the three letters follow it.
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    const auto wav = m_home.ReadFile("sound.wav");
    // 44 bytes are the plain WAVE header, so this passes even for a recording without samples.
    ASSERT_GE(wav.size(), 44u);
    EXPECT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF");
}

TEST_F(ProgramTest, AnAwaitedSoundEffectIsWrittenAndItsEndLetsTheScenarioGoOn) {
    std::vector<std::string> errors;
    const auto start = tools::AssembleScenarioFile("load_se \"SE01.wav\", 0\nplay_se 0, 0\nend\n", &errors);
    ASSERT_TRUE(start) << (errors.empty() ? "" : errors[0]);
    m_game.AddFile("ISF/START.isf", *start);

    // The effect's own length, from its header.
    const auto se = m_game.ReadFile("SE/SE01.wav");
    ASSERT_GE(se.size(), 44u);
    auto le32 = [](const std::vector<uint8_t>& b, size_t at) {
        return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
    };
    // Offset 40 holds the size of the sample data and 28 the bytes per second, in a header with a
    // 16-byte format chunk directly followed by the data. For example, 22050 bytes at 44100 bytes
    // per second last 0.5 s.
    const double seSeconds = double(le32(se, 40)) / le32(se, 28);
    // The end command asks the quit question once the effect has ended; Enter
    // a moment later answers yes, so the run ends long before its time limit.
    const int answerAt = int(seSeconds * 1000) + 200;
    // The answer must come after the question has opened: an effect of 0.5 s puts Enter at 700 ms.
    m_home.AddFile("input.txt", std::to_string(answerAt) + " key RETURN\n");
    ASSERT_EQ(Run({"--headless", "--input", m_home.Path("input.txt"), "--run-for", "20000", "--sound-out",
                   m_home.Path("sound.wav")}),
              0)
        << Stderr();

    const auto wav = m_home.ReadFile("sound.wav");
    ASSERT_GE(wav.size(), 44u);
    const uint32_t rate = le32(wav, 24);
    ASSERT_GT(rate, 0u);
    // Counts 16-bit values of both channels, so the length in seconds below divides by 2 once
    // more.
    const size_t samples = (wav.size() - 44) / 2;
    const double seconds = double(samples) / 2 / rate;
    int peak = 0;
    for (size_t i = 0; i < samples; ++i)
        peak = std::max(peak, std::abs(int(int16_t(uint16_t(wav[44 + 2 * i]) | uint16_t(wav[45 + 2 * i]) << 8))));
    EXPECT_GT(peak, 1000) << "the effect is heard";
    EXPECT_GE(seconds, seSeconds) << "the scenario waited for the whole effect";
    EXPECT_LT(seconds, seSeconds + 1.0) << "and went on to its end command when it ended, not at the time limit";
}

// A --sound-out file: its rate and its left channel.
struct Recording {
    // Stays 0 for a file too short to hold a header, and Seconds() then gives 0 instead of
    // dividing by it.
    uint32_t rate = 0;
    std::vector<int16_t> left;
    double Seconds() const { return rate ? double(left.size()) / rate : 0; }
    // The first frame from `from` on whose magnitude passes `above`; the end when none does.
    size_t FirstAbove(int above, size_t from = 0) const {
        while (from < left.size() && std::abs(int(left[from])) <= above) ++from;
        // The result may equal left.size(), so it has to be checked before it is used as an index.
        return from;
    }
    // For example, 40 ms at 44100 Hz are 1764 frames.
    size_t Frames(double ms) const { return size_t(ms * rate / 1000); }
};

Recording ReadRecording(const std::vector<uint8_t>& wav) {
    Recording r;
    if (wav.size() < 44) return r;
    r.rate = uint32_t(wav[24]) | uint32_t(wav[25]) << 8 | uint32_t(wav[26]) << 16 | uint32_t(wav[27]) << 24;
    // A stereo frame is four bytes, the left sample first; an incomplete frame at the end is
    // dropped.
    for (size_t at = 44; at + 4 <= wav.size(); at += 4) r.left.push_back(int16_t(uint16_t(wav[at] | wav[at + 1] << 8)));
    return r;
}

TEST_F(ProgramTest, AMusicFadeIsRecordedInVirtualTimeAndAlikeOnEveryRun) {
    // A steady level, so the recording shows the fade's envelope itself.
    m_game.AddFile("WMSC/LEVEL.WAV",
                   sounds::MakePcmWave(1, 22050, 16, sounds::Pcm16Bytes(std::vector<int16_t>(22050 * 2, 16000))));
    // The fade-in takes the first 1000 ms of a 1500 ms wait, which leaves about half a second of
    // steady level before the fade-out starts.
    AddStart("load_music \"LEVEL.WAV\", 1\nplay_music 0, 1000\nwait 1500\nfade_music 1000\nwait 1500\nend\n");
    std::vector<uint8_t> first;
    // Virtual time doesn't depend on how busy the machine is, so both files must match byte for
    // byte.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        ASSERT_EQ(Run({"--headless", "--run-for", "20000", "--sound-out", m_home.Path("sound.wav")}), 0) << Stderr();
        const auto wav = m_home.ReadFile("sound.wav");
        const Recording r = ReadRecording(wav);
        // The two waits alone come to 3.0 s; the bound leaves a little room.
        ASSERT_GT(r.Seconds(), 2.9);
        // The fade's first 40 ms step is the first sound; full level comes with the
        // last one 960 ms later, and the fade-out takes as long to silence.
        const size_t onset = r.FirstAbove(0);
        // Guards the read at 1200 ms below against a recording that is silent or cut short.
        ASSERT_LT(onset + r.Frames(2000), r.left.size());
        // 1200 ms after the onset lies between the end of the fade-in at 960 and the start of the
        // fade-out near 1500. The level is measured here, not assumed to be 16000, since playback
        // may scale it.
        const int16_t full = r.left[onset + r.Frames(1200)];
        // Passing full - 1 finds the first sample that reaches the full level. A fade of 1000 ms
        // has 25 steps of 40 ms, and from the first to the last are 24 intervals, hence 960.
        const size_t top = r.FirstAbove(full - 1, onset);
        EXPECT_NEAR(double(top - onset) * 1000 / r.rate, 960, 1) << "the fade-in's length";
        // Walks to the end of the steady level, then on to the first zero; both loops stop at the
        // end of the recording.
        size_t fall = top;
        while (fall < r.left.size() && r.left[fall] == full) ++fall;
        size_t silent = fall;
        while (silent < r.left.size() && r.left[silent] != 0) ++silent;
        EXPECT_NEAR(double(silent - fall) * 1000 / r.rate, 960, 1) << "the fade-out's length";
        if (run == 0) first = wav;
        else EXPECT_TRUE(wav == first) << "the second run recorded other samples";
    }
}

TEST_F(ProgramTest, ARecordingAcrossOutputRateChangesKeepsItsRateAndItsTime) {
    // The effect's expected place adds up as 1000 ms of waiting, 300 + 300 around the first rate
    // change and 1000 more, so 2.6 s. The last wait is far longer than the run, so the time limit
    // ends it at 7 s.
    AddStart("wait 1000\nset_output_rate 0\nwait 1000\nload_se \"SE01.wav\", 0\nplay_se 0, 0\nwait 2000\n"
             "set_output_rate 1\nwait 100000000\n");
    ASSERT_EQ(Run({"--headless", "--run-for", "7000", "--sound-out", m_home.Path("sound.wav")}), 0) << Stderr();
    const Recording r = ReadRecording(m_home.ReadFile("sound.wav"));
    EXPECT_EQ(r.rate, 44100u) << "the rate the output first opened at";
    EXPECT_NEAR(r.Seconds(), 7.0, 0.02);
    // Each change of rate pauses 300 ms on either side of the restart.
    EXPECT_NEAR(double(r.FirstAbove(100)) / r.rate, 2.6, 0.04) << "the effect is where the run played it";
}

// A scenario that never waits still sees its time pass (each pass costs a
// little virtual time): a busy loop and a loop that polls the stopwatch both
// end at the time limit, and the recording is as long as the run.
TEST_F(ProgramTest, ARunThatNeverWaitsEndsAtItsTimeLimit) {
    const struct {
        const char* what;
        const char* source;
    } cases[] = {
        {"a busy loop", "set_var_count 4\nloop:\ninc_var 1\ngoto loop\n"},
        {"a loop polling the stopwatch", "set_var_count 4\nstart_stopwatch 0\nloop:\nget_stopwatch 1\ngoto loop\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        AddStart(c.source);
        // Started without Run, because Run waits without limit and would hang along with a program
        // that never ends.
        auto p = platform::Process::Start("/bin/sh", Shell({"tessaramune", "--headless", "--run-for", "300", "--sound-out",
                                                            m_home.Path("sound.wav"), m_game.Dir()}));
        ASSERT_TRUE(p);
        const auto began = std::chrono::steady_clock::now();
        // The 60 seconds are real time, far more than 300 virtual milliseconds should need.
        while (!p->Poll() && std::chrono::steady_clock::now() - began < std::chrono::seconds(60))
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!p->Poll()) {
            kill(p->Pid(), SIGKILL);
            // Collects the killed child before FAIL leaves the test.
            p->Wait();
            FAIL() << "the run did not end";
        }
        EXPECT_EQ(p->ExitCode(), 0) << Stderr();
        EXPECT_NEAR(ReadRecording(m_home.ReadFile("sound.wav")).Seconds(), 0.3, 0.02) << "the run's virtual length";
    }
}

TEST_F(ProgramTest, ScriptedCloseEndsTheRunLongBeforeItsTimeLimit) {
    // The close button asks the quit question; Enter answers its first button, yes.
    m_home.AddFile("input.txt", std::string_view("300 close\n400 key RETURN\n"));
    const auto start = std::chrono::steady_clock::now();
    // The limit is about 23 days of virtual time, so an early exit with code 0 points to the
    // scripted close.
    EXPECT_EQ(Run({"--headless", "--input", m_home.Path("input.txt"), "--run-for", "2000000000"}), 0) << Stderr();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
}

// A transition that would run for days: the close button, SIGTERM or SIGINT end it at once, and
// the program leaves through its normal close path, writing the settings back.
TEST_F(ProgramTest, ACloseDuringALongTransitionEndsTheProgramAndWritesTheSettings) {
    struct Case {
        const char* how;
        int signal;
    } cases[] = {{"close button", 0}, {"SIGTERM", SIGTERM}, {"SIGINT", SIGINT}};
    std::vector<std::string> errors;
    const auto start = tools::AssembleScenarioFile(
        "create_slot 1, 800, 600\nfill_slot 1, 255, 0, 0\nshow_slot 0, 0, 0\n"
        "slot_op 7, 1, 0, 0, 800, 600, 500000000, 0, 0\nend\n",
        &errors);
    ASSERT_TRUE(start) << (errors.empty() ? "" : errors[0]);
    m_game.AddFile("ISF/START.isf", *start);
    m_home.AddFile("close.txt", std::string_view("2000 close\n2100 key RETURN\n"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        fs::remove_all(platform::SettingsKey::StoreFolder());
        ASSERT_EQ(Run({"--install"}), 0) << Stderr();
        std::vector<std::string> args = {"tessaramune", "--headless"};
        if (!c.signal) args.insert(args.end(), {"--input", m_home.Path("close.txt")});
        args.push_back(m_game.Dir());
        const auto begun = std::chrono::steady_clock::now();
        auto p = platform::Process::Start("/bin/sh", Shell(args));
        ASSERT_TRUE(p);
        if (c.signal) {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            ASSERT_FALSE(p->Poll()) << "the transition still runs";
            kill(p->Pid(), c.signal);
        }
        EXPECT_EQ(p->Wait(), 0) << Stderr();
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(20));
        std::optional<platform::SettingsKey> key;
        ASSERT_EQ(platform::SettingsKey::Open("SOFTWARE\\Tessaramune\\Demo", key), platform::SettingsStatus::Ok);
        std::vector<uint8_t> setup;
        EXPECT_EQ(key->ReadBinary("UserSetup", setup, 256), platform::SettingsStatus::Ok) << "settings written back";
    }
}

TEST_F(ProgramTest, MistakesOnTheCommandLineAreReported) {
    m_home.AddFile("bad.txt", std::string_view("100 dance\n"));
    EXPECT_EQ(Run({"--headless", "--input", m_home.Path("bad.txt")}), 2);
    EXPECT_NE(Stderr().find("line 1: 100 dance"), std::string::npos) << Stderr();
    // A time limit without --headless is refused with the same code as a bad script.
    EXPECT_EQ(Run({"--run-for", "10"}), 2);
}

TEST_F(ProgramTest, AGameWithASettingsKeyNeedsItsInstallation) {
    fs::remove_all(platform::SettingsKey::StoreFolder());
    EXPECT_EQ(Run({"--headless", "--run-for", "100"}), 1);
    EXPECT_NE(Stderr().find("レジストリ情報が正しくありません。再インストールしてください。"), std::string::npos) << Stderr();
    EXPECT_FALSE(fs::exists(platform::SettingsKey::StoreFolder())) << "a refused start writes nothing";

    EXPECT_EQ(Run({"--install"}), 0) << Stderr();
    EXPECT_EQ(Run({"--headless", "--run-for", "100"}), 0) << Stderr();
    std::optional<platform::SettingsKey> key;
    ASSERT_EQ(platform::SettingsKey::Open("SOFTWARE\\Tessaramune\\Demo", key), platform::SettingsStatus::Ok);
    std::vector<uint8_t> setup, pos;
    EXPECT_EQ(key->ReadBinary("UserSetup", setup, 256), platform::SettingsStatus::Ok);
    EXPECT_EQ(setup.size(), 10u);
    EXPECT_EQ(key->ReadBinary("WndPos", pos, 256), platform::SettingsStatus::Missing)
        << "a headless run has no desktop to take a window position from";
}

// Headless runs take no part in the one-copy-per-title rule: one starts while
// a window of the game holds the title, a second one starts beside a first,
// and neither holds the title against a window.
TEST_F(ProgramTest, AHeadlessRunNeitherRefusesNorIsRefused) {
    {
        platform::InstanceLock window;
        ASSERT_TRUE(window.Acquire(DEMO_TITLE, {}));
        EXPECT_EQ(Run({"--headless", "--run-for", "100"}), 0) << Stderr();
        EXPECT_EQ(Stderr().find("another copy"), std::string::npos) << Stderr();
    }
    auto first = platform::Process::Start(TM_PROGRAM, {"tessaramune", "--headless", "--run-for", "2000000000", m_game.Dir()});
    ASSERT_TRUE(first);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_FALSE(first->Poll()) << "the first run is still going";
    EXPECT_EQ(Run({"--headless", "--run-for", "100"}), 0) << Stderr();
    platform::InstanceLock window;
    EXPECT_TRUE(window.Acquire(DEMO_TITLE, {})) << "a window of the game could start";
    EXPECT_FALSE(first->Poll());
    kill(first->Pid(), SIGKILL);
    first->Wait();
}

TEST_F(ProgramTest, HelpAndVersionAreAnsweredOnStandardOutput) {
    EXPECT_EQ(RunAlone({"--help"}), 0);
    EXPECT_EQ(Stdout().rfind("usage: tessaramune [--window] [GAME_DIR]\n", 0), 0u) << Stdout();
    for (const char* line : {"tessaramune --headless [--input FILE] [--run-for MS] [--screenshot FILE.png] "
                             "[--sound-out FILE.wav] [GAME_DIR]\n",
                             "tessaramune --install GAME_DIR\n"})
        EXPECT_NE(Stdout().find(line), std::string::npos) << Stdout();
    EXPECT_EQ(Stderr(), "");
    EXPECT_EQ(RunAlone({"--version"}), 0);
    EXPECT_EQ(Stdout().rfind("tessaramune ", 0), 0u) << Stdout();
    EXPECT_GT(Stdout().size(), std::string("tessaramune \n").size()) << "a version follows the name";
}

// A folder that is not a game: missing, empty, or holding neither the setup
// file nor the image set. Each start ends with one message naming the folder
// and what is missing.
TEST_F(ProgramTest, AFolderThatIsNotAGameSaysSo) {
    const std::string missing = m_home.Path("no-such-game");
    EXPECT_EQ(RunAlone({"--headless", "--run-for", "100", missing}), 2);
    EXPECT_EQ(Stderr(), "tessaramune: the game folder " + missing + " does not exist\n");
    tools::TempGame empty, other;
    other.AddFile("notes.txt", std::string_view("not a game\n"));
    for (tools::TempGame* folder : {&empty, &other}) {
        EXPECT_EQ(RunAlone({"--headless", "--run-for", "100", folder->Dir()}), 1);
        EXPECT_NE(Stderr().find("フォルダ " + folder->Dir() +
                                " はゲームのフォルダではありません。設定ファイル QUELB.SUF も連結ファイル KKD もありません。"),
                  std::string::npos)
            << Stderr();
        EXPECT_EQ(Stderr().find("連結ファイル KKD が使用できません"), std::string::npos) << "one message, not two";
        EXPECT_FALSE(fs::exists(folder->Path("QUELB.SAV.lock")));
    }
}

TEST_F(ProgramTest, TheSaveFilesLockGoesWithTheProgram) {
    EXPECT_EQ(Run({"--headless", "--run-for", "100"}), 0) << Stderr();
    EXPECT_TRUE(fs::exists(m_game.Path("QUELB.SAV")));
    EXPECT_FALSE(fs::exists(m_game.Path("QUELB.SAV.lock")));
}

}  // namespace
