// The interpreter's guards: stacks, labels, instruction bounds, loading.
#include "core/game_app.h"
#include "core/virtual_keys.h"
#include "resources/save_file.h"
#include "platform/files/file.h"
#include "scenario/cipher_key.h"
#include "scenario/command_table.h"
#include "state/flag_array.h"
#include "state/read_mark_set.h"
#include "state/var_array.h"
#include "tests/scenario/engine_harness.h"
#include "tools/scenario/scenario_builder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace {

using tools::ScenarioBuilder;

// Runs the built START until the engine rests; it must end without an error
// and leave want in variable index.
void ExpectVarAfterRun(const ScenarioBuilder& b, int index, int32_t want) {
    // The ASSERT below returns only from this helper and not from the calling test, so callers
    // make this their last statement. On failure the collected messages are printed to show what
    // stopped the run.
    EngineHarness h;
    h.AddScenario("START.isf", b.File({}));
    auto& e = h.Start();
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    EXPECT_EQ(e.Vars().Get(index), want);
}

// Recursion to the given depth through gosub; variable 3 = 1 when it came back.
std::string Recursion(int depth) {
    // Each level adds 1 to variable 1 and calls itself again while that is below variable 2. With
    // depth 2 the first gosub makes it 1, 1 < 2 calls again, the second makes it 2 and returns. So
    // exactly depth calls are open at the deepest point, and variable 3 is set only after all of
    // them have returned.
    return "set_var_count 9\nset_var 2, " + std::to_string(depth) +
           "\ngosub rec\nset_var 3, 1\nend\nrec:\ninc_var 1\nif_compare $1 < $2, goto deeper\nreturn\n"
           "deeper:\ngosub rec\nreturn\n";
}

TEST(Engine, SubroutineStackHolds1024Calls) {
    // The two depths sit on both sides of the limit: 1024 open calls must still unwind, one more
    // must stop the engine.
    for (int depth : {1024, 1025}) {
        EngineHarness h;
        h.AddSource("START.isf", Recursion(depth));
        auto& e = h.Start();
        h.Run();
        if (depth == 1024) {
            EXPECT_FALSE(e.HasError()) << h.Messages();
            EXPECT_EQ(e.Vars().Get(3), 1);
        } else {
            // The 1025th gosub has no room left, so the run ends with the stack overflow message
            // and never gets back to the line that sets variable 3.
            EXPECT_TRUE(e.HasError());
            EXPECT_TRUE(h.Shown("スタックオーバーフロー"));
        }
    }
}

TEST(Engine, ScenarioCallsNestSixteenDeep) {
    // N.isf calls N+1 until 17; level 16 is the deepest the debug flags hold.
    for (int deepest : {16, 17}) {
        EngineHarness h;
        h.AddSource("START.isf", "set_var_count 9\ncall_scenario \"S1\"\nset_var 1, 1\nend\n");
        for (int n = 1; n <= deepest; ++n) {
            // The deepest scenario gets an empty body and only returns; the ones above it call the
            // next and then return. With deepest 16, START calls S1 and S15 calls S16, which makes
            // 16 calls open at once.
            const std::string body = n < deepest ? "call_scenario \"S" + std::to_string(n + 1) + "\"\n" : "";
            h.AddSource("S" + std::to_string(n) + ".isf", body + "return_scenario\n");
        }
        auto& e = h.Start();
        h.Run();
        // Variable 1 is set by the line after START's own call, so it proves that all sixteen
        // returns found their way back, not just that the calls went in.
        if (deepest == 16) {
            EXPECT_FALSE(e.HasError()) << h.Messages();
            EXPECT_EQ(e.Vars().Get(1), 1);
        } else {
            EXPECT_TRUE(e.HasError());
            EXPECT_TRUE(h.Shown("スタックオーバーフロー"));
        }
    }
}

TEST(Engine, LongScenarioNamesLoadAndComeBackWhole) {
    // Names past the 13 bytes of a fixed name field: a call returns to the
    // caller by its whole name, not a cut one that names no scenario.
    struct Case {
        const char* caller;
        const char* callee;
    } cases[] = {
        {"PROLOGUE01", "SUB"},
        {"PROLOGUE01", "ABCDEFGHIJKLM"},
        {"CHAPTER_TWELV", "EPILOGUE_END"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.caller) + " -> " + c.callee);
        EngineHarness h;
        // START jumps to the caller, so the name the later return depends on has come in through a
        // scenario operand. With its extension PROLOGUE01.isf is 14 bytes, one more than the
        // field, and CHAPTER_TWELV.isf is 17.
        h.AddSource("START.isf", std::string("set_var_count 9\njump_scenario \"") + c.caller + "\"\n");
        h.AddSource(std::string(c.caller) + ".isf", std::string("call_scenario \"") + c.callee + "\"\nset_var 1, 1\nend\n");
        std::string callee = c.callee;
        // The script names its callee without an extension while the set stores the whole file
        // name. A name in the table that carried its own extension would be stored as written.
        if (callee.find('.') == std::string::npos) callee += ".isf";
        h.AddSource(callee, "set_var 2, 2\nreturn_scenario\n");
        auto& e = h.Start();
        h.Run();
        ASSERT_FALSE(e.HasError()) << h.Messages();
        // Variable 2 shows that the callee ran, variable 1 that the caller went on after the call.
        // The name check then catches a return that resumed under a shortened name.
        EXPECT_EQ(e.Vars().Get(1), 1);
        EXPECT_EQ(e.Vars().Get(2), 2);
        EXPECT_EQ(e.ScenarioName(), std::string(c.caller) + ".isf");
    }
}

TEST(Engine, RefusedControlTransfers) {
    struct Case {
        const char* source;
        const char* message;
    } cases[] = {
        {"return\n", "サブルーチンの戻り先がありません"},
        {"return_scenario\n", "サブシナリオの戻り先がありません"},
        {"goto #0\n", "ラベル番号が範囲外です"},
        {"a:\ngosub #1\n", "ラベル番号が範囲外です"},
        {"a:\nset_flag_count 9\nif_flag 0, #0\nif_not_flag 0, #7\n", "ラベル番号が範囲外です"},
        {"on_goto 1, a, #9\na:\n", "ラベル番号が範囲外です"},
        {"set_var_count 9\n", "シナリオの終わりを越えて実行しようとしました。"},
        {"jump_scenario \"NOWHERE\"\n", "NOWHERE.isf の読み込みに失敗しました。"},
        {"jump_scenario \"ABCDEFGHIJK\"\n", "ABCDEFGHIJK.isf の読み込みに失敗しました。"},
    };
    // Labels count from 0, so with the one label a the only valid number is #0 and #1 is the first
    // to be refused, while #0 itself is refused where no label exists. The lone set_var_count has
    // no end command after it and so runs off the code. The last name is 15 bytes with its
    // extension and must be reported uncut.
    for (const Case& c : cases) {
        EngineHarness h;
        h.AddSource("START.isf", c.source);
        auto& e = h.Start();
        h.Run();
        EXPECT_TRUE(e.HasError()) << c.source;
        EXPECT_TRUE(h.Shown(c.message)) << c.source << "\n" << h.Messages();
        // Once stopped, the engine never runs again.
        EXPECT_FALSE(e.Step());
    }
}

TEST(Engine, BrokenInstructionsStopWithAnError) {
    struct Case {
        ScenarioBuilder code;
        const char* why;
    };
    // The first two cases give a length that is already wrong in the header. The last two have a
    // usable length and fail later, while the operands are read, yet all four must end in the same
    // message.
    std::vector<Case> cases;
    {
        ScenarioBuilder b;
        b.Add(0x41).W(1).Lit(2).Length(40);
        cases.push_back({b, "length beyond the code"});
    }
    {
        // A length of 0 would leave the program position where it is, so without a refusal the
        // engine would run this instruction again and again.
        ScenarioBuilder b;
        b.Add(0x41).W(1).Lit(2).Length(0);
        cases.push_back({b, "length 0"});
    }
    {
        ScenarioBuilder b;
        b.Add(0x41).W(1).Lit(2).Length(5);
        cases.push_back({b, "operands past the end of the code"});
    }
    {
        ScenarioBuilder b;
        b.Add(0x44).W(1).B(0).Lit(2);  // no end byte
        b.Add(0x00);
        cases.push_back({b, "expression without its end byte"});
    }
    for (Case& c : cases) {
        EngineHarness h;
        h.AddScenario("START.isf", c.code.File({}));
        auto& e = h.Start();
        h.Run();
        EXPECT_TRUE(e.HasError()) << c.why;
        EXPECT_TRUE(h.Shown("シナリオの命令が壊れています")) << c.why << "\n" << h.Messages();
    }
}

TEST(Engine, EmptyCodeRunsPastItsEnd) {
    // A 10-byte file is accepted with empty code; running it is an error, not the end command.
    EngineHarness h;
    // Byte 0 is the low byte of the code offset. 12 is the size of the header alone, so there is
    // no label table, and the offset lies past the 10 bytes present, which leaves the code empty.
    // Bytes 4 and 5 hold the tag, high byte first.
    std::vector<uint8_t> file(10, 0);
    file[0] = 12;
    file[4] = 0x89;
    file[5] = 0xCE;
    h.AddScenario("START.isf", file);
    auto& e = h.Start();
    h.Run();
    EXPECT_TRUE(e.HasError());
    EXPECT_TRUE(h.Shown("シナリオの終わりを越えて実行しようとしました。"));
}

TEST(Engine, LongHeaderBelow128UsesItsRealSize) {
    // A pattern instruction with a 3-byte header holding 10: the pattern is the 6 bytes after
    // the index, not 7 (which would take the next instruction's opcode as pattern data).
    ScenarioBuilder b;
    // The builder would write a length of 10 in the 2-byte header, so LongHeader asks for the
    // 3-byte form. The pattern size is then 10 - 3 - 1 = 6, where assuming a 2-byte header would
    // give 10 - 2 - 1 = 7. The pattern is passed with its size because it holds zero bytes, at
    // which a plain C string would end.
    b.Add(0x30).W(199);
    b.Add(0x32).W(80).W(87).B(1);
    b.Add(0x35).LongHeader().B(3).Bytes(std::string("\x0a\x00\x01\x00\xff\xff", 6));
    // If this instruction does not go to ok, the run ends at the end command below it and variable
    // 1 never becomes 1.
    b.Add(0x36).B(3).Label("ok");
    b.Add(0x00);
    b.Mark("ok");
    b.Add(0x41).W(1).Lit(1);
    b.Add(0x00);
    ExpectVarAfterRun(b, 1, 1);
}

TEST(Engine, UnknownOpcodesAndDecodeOnlyCommandsGoOn) {
    ScenarioBuilder b;
    b.Add(0x0b).B(1).B(2).B(3);
    b.Add(0xfe);
    // A command of a later subsystem with a random operand: the draw still happens.
    b.Add(0x59).Rand(100);
    b.Add(0xd6).B(0).B(1).Bytes("text");
    // Shorter than its operands: they are read on into the next instruction,
    // and the engine moves on by the length.
    b.Add(0x24).Length(2);
    b.Add(0x23).B(0).Length(3);
    // Variable 1 becomes 7 only if the six instructions before this one were each stepped over by
    // exactly their own length; a wrong step would land in the middle of an instruction.
    b.Add(0x41).W(1).Lit(7);
    b.Add(0x00);
    ExpectVarAfterRun(b, 1, 7);
}

TEST(Engine, EndCommandStaysOnItself) {
    EngineHarness h;
    h.AddSource("START.isf", "set_var 1, 1\nend\n");
    auto& e = h.Start();
    h.Run();
    // The offset is taken once the run has come to rest, and more passes must not move it. The end
    // command is the last instruction here, so moving on from it would run past the code and raise
    // an error.
    const uint32_t at = e.ProgramOffset();
    for (int i = 0; i < 5; ++i) h.Pass();
    EXPECT_EQ(e.ProgramOffset(), at);
    EXPECT_EQ(e.GetState(), CScenarioEngine::ENGINE_RUNNING);
    EXPECT_FALSE(e.HasError());
    // Its close request reaches the window at the next pass; no confirmation is asked yet.
    EXPECT_FALSE(theMainWnd->HasWindow()) << "the end command asks the window to close";
}

TEST(Engine, LoadRefusals) {
    struct Case {
        uint16_t tag;
        bool encipher;
        const char* message;
    } cases[] = {
        {ISF_TAG_DEBUG, false, "デバッグモードのシナリオは実行できません。"},
        {0x1234, false, "START.isf の読み込みに失敗しました。"},
    };
    for (const Case& c : cases) {
        // The code is a lone end command, which runs without trouble, so a refusal can come only
        // from the tag. The debug tag is recognized and gets its own message; the unknown one
        // falls under the general load failure, which names the file.
        ScenarioBuilder b;
        b.Add(0x00);
        EngineHarness h;
        h.AddScenario("START.isf", b.File({.tag = c.tag, .encipher = c.encipher}));
        auto& e = h.Start();
        h.Run();
        EXPECT_TRUE(e.HasError()) << c.tag;
        EXPECT_TRUE(h.Shown(c.message)) << h.Messages();
    }
}

TEST(Engine, EncipheredScenarioRuns) {
    EngineHarness h;
    std::vector<std::string> errors;
    // Both layers are on at once, the cipher and the rotation chosen by the tag. Variable 1
    // becomes 42 only if loading undoes both.
    h.AddSource("START.isf", ".encrypt\n.tag ror2\nset_var 1, 42\nend\n");
    auto& e = h.Start();
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    EXPECT_EQ(e.Vars().Get(1), 42);
}

TEST(Engine, MissingScenarioSetIsReported) {
    EngineHarness h;
    h.Game().AddFile("placeholder", std::string_view("x"));
    // The set name is a global that outlives this test. It is put back right after Start has used
    // it and before any check, so that later tests do not look for NOSET.
    theApp.m_strScenarioSet = "NOSET";
    auto& e = h.Start();
    theApp.m_strScenarioSet = "ISF";
    EXPECT_FALSE(e.IsCreated());
    EXPECT_TRUE(e.HasError());
    EXPECT_TRUE(h.Shown("連結ファイル NOSET が使用できません。"));
}

TEST(Engine, PendingSubScenarioRunsBeforeTheNextInstruction) {
    EngineHarness h;
    h.AddSource("START.isf", "set_var_count 9\nset_var 1, 1\nset_var 2, $3\nend\n");
    h.AddSource("LOADSYS.isf", "set_var 3, 5\nreturn_scenario\n");
    auto& e = h.Start();
    h.Pass();  // loads START and runs set_var_count
    h.Pass();  // set_var 1, 1
    // The two passes above stop just before set_var 2, $3. LOADSYS puts 5 into variable 3, so
    // variable 2 reads 5 only if the requested scenario ran to its return first. One pass more
    // before the request and the copy would already have been made.
    e.RequestSubScenario("LOADSYS");
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    EXPECT_EQ(e.Vars().Get(1), 1);
    EXPECT_EQ(e.Vars().Get(2), 5);
    EXPECT_EQ(e.ScenarioName(), "START.isf");
}

}  // namespace

namespace {

TEST(Engine, ProgramsAreOnePlainNameInTheGameFolder) {
    EngineHarness h;
    // The program is a shell script under a Windows name, which is why it needs the execute
    // permission. Its sleep keeps it alive long enough for the waiting state to be seen below. The
    // script asks for "tool", so both the letter case and the extension have to be matched up.
    h.Game().AddFile("TOOL.EXE", std::string_view("#!/bin/sh\nsleep 0.2\n"));
    std::filesystem::permissions(h.Game().Path("TOOL.EXE"), std::filesystem::perms::owner_all);
    // The backslashes are escaped twice, once for C++ and once for the scenario source, so the
    // command receives ..\TOOL. Variable 2 is set after that refused command and shows that the
    // script goes on.
    h.AddSource("START.isf", "set_var_count 9\nrun_program \"tool\"\nset_var 1, 1\nrun_program \"..\\\\TOOL\"\nset_var 2, 1\nend\n");
    auto& e = h.Start();
    h.Run(3);
    EXPECT_EQ(e.GetState(), 0x09) << "the engine waits for the program in its own state";
    int passes = 0;
    // The program runs in real time, which passes alone do not wait for, hence the sleep of 1 ms
    // in each round. 2000 rounds give it at least 2 seconds against its 0.2, and the bound keeps a
    // program that is never noticed from hanging the test.
    while (e.Vars().Get(2) == 0 && passes++ < 2000) {
        h.Pass();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_EQ(e.Vars().Get(1), 1);
    EXPECT_EQ(e.Vars().Get(2), 1);
    EXPECT_FALSE(e.HasError());
    EXPECT_TRUE(h.Shown("..\\TOOL.EXE を実行することができませんでした。")) << h.Messages();
}

TEST(Engine, DocumentsOutsideTheDataFolderAreRefused) {
    // The names are an absolute path, a step up out of the folder, a file that does not exist and
    // an address with the ftp scheme. Each one must be refused with a message and not as an engine
    // error, so the script still reaches its end.
    for (const char* document : {"/etc/passwd", "..\\\\SAVE.DAT", "missing.txt", "ftp://example.com/x"}) {
        EngineHarness h;
        h.AddSource("START.isf", std::string("shell_open \"") + document + "\"\nend\n");
        auto& e = h.Start();
        h.Run();
        EXPECT_FALSE(e.HasError()) << document;
        EXPECT_TRUE(h.Shown("を開くことができませんでした。")) << document << "\n" << h.Messages();
    }
}

TEST(Engine, DemoStartRunsToItsEnd) {
    EngineHarness h;
    for (const char* name : {"start", "title", "window", "load", "prologue", "epilogue"}) {
        auto text = platform::ReadWholeFile(std::string(TM_DEMO_SCENARIO_DIR) + "/" + name + ".txt");
        ASSERT_TRUE(text) << name;
        std::string stem = name;
        for (char& c : stem) c = char(std::toupper(static_cast<unsigned char>(c)));
        h.AddSource(stem + ".isf", std::string(text->begin(), text->end()));
    }
    auto& e = h.Start();
    e.SetSkipMode(true);
    // Skipping carries the story to its choice, which waits for the player: the answer is
    // stored as the window would store it.
    bool answered = false;
    for (int i = 0; i < 400 && !e.HasError(); ++i) {
        h.Pass();
        if (!answered && e.GetState() == 0x18) {
            answered = true;
            e.Vars().Set(10, 1);
            e.Resume();
        }
    }
    EXPECT_TRUE(answered) << "the story reaches its choice";
    EXPECT_FALSE(e.HasError()) << h.Messages();
    EXPECT_EQ(e.ScenarioName(), "PROLOGUE.isf");
    EXPECT_TRUE(e.Flags().Get(1) || e.Flags().Get(2));
    EXPECT_EQ(e.Vars().Get(20), 1) << "the epilogue counted one visit";
}

}  // namespace

namespace {

TEST(Engine, ReadMarksPersistThroughTheSaveFile) {
    EngineHarness h;
    h.AddSource("START.isf", ".messages 5\nend\n");
    {
        // The block ends the use of the first engine's reference before Start is called again. The
        // mark has to be written by SaveReadMarks within it, as the second start is to find it in
        // the save file.
        auto& e = h.Start();
        h.Run();
        EXPECT_FALSE(e.ReadMarks().IsRead(3));
        e.ReadMarks().MarkRead(3);
        EXPECT_TRUE(e.SaveReadMarks());
    }
    auto& again = h.Start();
    h.Run();
    EXPECT_TRUE(again.ReadMarks().IsRead(3));
    // Message 2 was never marked, so the marks must come back one by one and not as a range up to
    // the highest.
    EXPECT_FALSE(again.ReadMarks().IsRead(2));
}

}  // namespace

namespace {

TEST(Engine, SetupFileCanNameTheKeyFile) {
    {
        // The built-in key written out: enciphered scenarios still run.
        EngineHarness h;
        h.Game().AddFile("QUELB.SUF", std::string_view("[StartUpInfo]\nSCENARIOKEY=scenario.key\n"));
        h.Game().AddFile("scenario.key", FormatCipherKeyFile(BuiltInCipherKey()));
        h.AddSource("START.isf", ".encrypt\nset_var 1, 3\nend\n");
        auto& e = h.Start();
        h.Run();
        EXPECT_FALSE(e.HasError()) << h.Messages();
        EXPECT_EQ(e.Vars().Get(1), 3);
    }
    {
        // The key file is looked for during the start, so the error is there without a single
        // pass. START.isf is not even enciphered: a key file that the setup names has to exist
        // whether or not a scenario needs it.
        EngineHarness h;
        h.Game().AddFile("QUELB.SUF", std::string_view("[StartUpInfo]\nSCENARIOKEY=missing.key\n"));
        h.AddSource("START.isf", "end\n");
        auto& e = h.Start();
        EXPECT_TRUE(e.HasError());
        EXPECT_TRUE(h.Shown("missing.key の読み込みに失敗しました。")) << h.Messages();
    }
}

}  // namespace

namespace {

TEST(Engine, NamesThatFillTheFieldLoad) {
    // "ABCDEFGHI.isf" is 13 bytes: it fits the field whole, and the return finds it again.
    EngineHarness h;
    h.AddSource("START.isf", "set_var_count 9\ncall_scenario \"ABCDEFGHI\"\nset_var 2, 1\nend\n");
    h.AddSource("ABCDEFGHI.isf", "set_var 1, 1\nreturn_scenario\n");
    auto& e = h.Start();
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    EXPECT_EQ(e.Vars().Get(1), 1);
    EXPECT_EQ(e.Vars().Get(2), 1);
}

}  // namespace

namespace {

TEST(Engine, IsExtensionIgnoresCase) {
    struct Case {
        const char* name;
        const char* ext;
        bool expected;
    } cases[] = {
        {"BGM01.OGG", "ogg", true}, {"bgm01.ogg", ".OGG", true}, {"a.ogg.wav", "ogg", false},
        {"noext", "ogg", false},    {"a.og", "ogg", false},      {"a.", "", true},
    };
    // Only the text after the last dot counts, so a.ogg.wav is no ogg, and it has to match whole,
    // so og is none either. The extension asked for may come with or without its dot, and an empty
    // one matches a name that ends in a dot.
    for (const Case& c : cases) EXPECT_EQ(CScenarioEngine::IsExtension(c.name, c.ext), c.expected) << c.name << " " << c.ext;
}

TEST(Engine, StrayResumesAreIgnored) {
    EngineHarness h;
    h.AddSource("START.isf", "set_var_count 9\nwait_input 0, 0\nset_var 1, 1\nhalt\n");
    auto& e = h.Start();
    h.Run();
    ASSERT_EQ(e.GetState(), CScenarioEngine::WAIT_CLICK);
    // ResumeFrom names the state the caller believes the engine to be waiting in. A mismatch
    // returns false and leaves the wait as it was, so a late answer to some other wait cannot end
    // this one.
    EXPECT_FALSE(e.ResumeFrom(0xff));
    EXPECT_EQ(e.GetState(), CScenarioEngine::WAIT_CLICK);
    EXPECT_TRUE(e.ResumeFrom(CScenarioEngine::WAIT_CLICK));
    h.Run();
    EXPECT_EQ(e.Vars().Get(1), 1);
    // The halt command keeps the engine busy for good.
    for (int i = 0; i < 5; ++i) h.Pass();
    EXPECT_EQ(e.GetState(), 0xff);
}

}  // namespace

namespace {

TEST(Engine, FalseComparisonReadsNothingMore) {
    // What follows a false comparison may be anything, even cut short.
    ScenarioBuilder b;
    // The trailing byte 7 stands where the action of a true comparison would begin. The comparison
    // is false, so the byte is skipped with the rest of the instruction and the next one sets
    // variable 1.
    b.Add(0x47).Lit(1).B(0).Lit(2).B(7);
    b.Add(0x41).W(1).Lit(1);
    b.Add(0x00);
    ExpectVarAfterRun(b, 1, 1);
}

TEST(Engine, EveryComparisonOperatorOnLessEqualAndGreater) {
    struct Case {
        const char* op;
        bool less, equal, greater;  // left 1, 2, 3 against right 2
    } cases[] = {
        {"=", false, true, false}, {"<", true, false, false},  {"<=", true, true, false},
        {">", false, false, true}, {">=", false, true, true},  {"<>", true, false, true},
    };
    std::string source = "set_var_count 99\n";
    // Results go to variables 10 to 27, one for each of 6 operators and 3 left values, clear of
    // variable 2, which holds the left side. The check below walks them in the same order: <= with
    // left 2 is 10 + 2 * 3 + 1 = 17 and must be 1. A false comparison leaves its variable at 0.
    int var = 10;
    for (const Case& c : cases)
        for (int left = 1; left <= 3; ++left)
            source += "set_var 2, " + std::to_string(left) + "\nif_compare $2 " + c.op + " 2, set $" +
                      std::to_string(var++) + " = 1\n";
    EngineHarness h;
    h.AddSource("START.isf", source + "end\n");
    auto& e = h.Start();
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    var = 10;
    for (const Case& c : cases)
        for (bool want : {c.less, c.equal, c.greater}) EXPECT_EQ(e.Vars().Get(var++), want ? 1 : 0) << c.op;
}

TEST(Engine, SystemStatesOfSubsystemsNotBuiltReadZero) {
    // A scenario polling the stage's scroll flags or the shown characters must see an answer.
    for (int index : {8, 16, 20}) {
        EngineHarness h;
        // Variable 1 starts at 7, so reading 0 afterwards proves that the command stored an answer
        // and did not just leave the variable alone.
        h.AddSource("START.isf", "set_var_count 9\nset_var 1, 7\nget_system_state 1, " + std::to_string(index) +
                                     "\nend\n");
        auto& e = h.Start();
        h.Run();
        EXPECT_EQ(e.Vars().Get(1), 0) << index;
    }
}

TEST(Engine, SoundDeviceTestsAskForTheDevice) {
    // Without an output the sound object exists all the same; the device does not.
    for (bool opens : {true, false}) {
        EngineHarness h;
        h.Host().Audio().SetFailOpen(!opens);
        h.Host().QueueAnswer(platform::MessageBoxAnswer::Yes);
        h.AddSource("START.isf",
                    "set_var_count 9\nset_system_value 0, 0\nset_system_value 1, 0\n"
                    "if_system_value 9, 0, device\nend\ndevice:\nset_var 1, 1\nend\n");
        auto& e = h.Start();
        h.Run();
        ASSERT_FALSE(e.HasError()) << h.Messages();
        // Variable 1 is set only behind the jump to device. The script sets system values 0 and 1
        // both to 0, yet one of voice and text is on at the end: voice when the device opened,
        // text when it did not.
        EXPECT_EQ(e.Vars().Get(1), opens ? 1 : 0) << opens;
        EXPECT_EQ(theApp.m_bVoiceOn, opens ? 1u : 0u) << opens;
        EXPECT_EQ(theApp.TextOn(), opens ? 0u : 1u) << opens;
    }
}

TEST(Engine, SystemStateSeesCtrlAndShift) {
    EngineHarness h;
    h.AddSource("START.isf", "set_var_count 9\nwait_input 0, 0\nget_system_state 1, 10\nend\n");
    auto& e = h.Start();
    h.Run();
    // The keys go down while the script waits, so they are held when the state is read after
    // Resume. Each key adds a bit of its own, and the two together give 3.
    h.Send(platform::EventType::KeyDown, VK_CONTROL);
    h.Send(platform::EventType::KeyDown, VK_SHIFT);
    e.Resume();
    h.Run();
    EXPECT_EQ(e.Vars().Get(1), 3);
}

TEST(Engine, GlobalRangesAreCutToTheArea) {
    // Area of 8 flags: saving 10 flags from area index 5 stores flags 0..2 into area bits 5..7.
    EngineHarness h;
    h.AddSource("START.isf",
                "set_flag_count 99\nopen_global_area 8, 4\nset_flag_range 0, 3, 1\n"
                "save_global_range 5, 0, 10, 0\nset_flag_range 0, 3, 0\n"
                "load_global_range 5, 20, 10, 0\nload_global_range 0, 40, 5, 0\n"
                "set_var_count 9\nset_var 1, 77\nsave_global_range 2, 1, 1, 1\nset_var 1, 0\n"
                "load_global_range 2, 3, 1, 1\nend\n");
    auto& e = h.Start();
    h.Run();
    ASSERT_FALSE(e.HasError()) << h.Messages();
    // Ten flags were asked for from area index 5, but only bits 5 to 7 exist, so 20 to 22 are set
    // and 23 is untouched. Flags 40 to 44 come from area bits 0 to 4 and stay clear, which shows
    // that the seven flags cut off did not wrap round to the start of the area.
    for (int n = 20; n <= 22; ++n) EXPECT_TRUE(e.Flags().Get(n)) << n;
    EXPECT_FALSE(e.Flags().Get(23));
    for (int n = 40; n <= 44; ++n) EXPECT_FALSE(e.Flags().Get(n)) << n;
    // With 1 as the last operand the same commands move variables: 77 goes from variable 1 to area
    // variable 2 and comes back in variable 3, after variable 1 was cleared.
    EXPECT_EQ(e.Vars().Get(3), 77);
    EXPECT_EQ(theSaveFile.GetGlobalFlagCount(), 8);
    EXPECT_EQ(theSaveFile.GetGlobalVarCount(), 4);
}

TEST(Engine, GlobalFlagsSurviveTheEngine) {
    EngineHarness h;
    h.AddSource("START.isf", "set_flag_count 99\nset_flag 7, 1\nset_flag 30, 1\nsave_global_flags 0, 31\nend\n");
    h.Start();
    h.Run();
    // The second script replaces the first under the same name and sets no flag itself, so flags 7
    // and 30 can only come from the global area. Flag 8 shows that the load does not set the whole
    // range.
    h.AddSource("START.isf", "set_flag_count 99\nload_global_flags 0, 31\nend\n");
    auto& again = h.Start();
    h.Run();
    ASSERT_FALSE(again.HasError()) << h.Messages();
    EXPECT_TRUE(again.Flags().Get(7));
    EXPECT_TRUE(again.Flags().Get(30));
    EXPECT_FALSE(again.Flags().Get(8));
}

}  // namespace
