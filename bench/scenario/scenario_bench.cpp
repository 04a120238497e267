// The interpreter's speed: idle passes per second while instructions run, and
// skipping through 10,000 messages, each beside a loop that only decodes the
// same instructions.
#include "core/frame_timer.h"
#include "core/game_app.h"
#include "core/input_state.h"
#include "app/main_engine_window.h"
#include "app/main_wnd.h"
#include "platform/clock.h"
#include "platform/headless_host.h"
#include "resources/save_file.h"
#include "scenario/command_table.h"
#include "scenario/operand_decoder.h"
#include "scenario/scenario_cipher.h"
#include "scenario/scenario_engine.h"
#include "tools/scenario/assembler.h"
#include "tools/testgame/temp_game.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// Points the process-wide host, clock, window and input at its own members, so it has to outlive
// each engine that runs. wnd is declared before engineWindow, which is constructed from it.
struct Environment {
    tools::TempGame game;
    platform::HeadlessHost host;
    CMainWnd wnd;
    CMainEngineWindow engineWindow{wnd};
    CInputState input;
    Environment() {
        platform::SetHost(&host);
        // Time comes from the headless host, so it moves when a benchmark calls Advance and not
        // with the real clock.
        platform::SetClockSource(&host.Clock());
        theApp.m_strGameDir = game.Dir();
        theSaveFile.Open(game.Path("SAVE.DAT"));
        theMainWnd = &wnd;
        theInput = &input;
        theFrameTimer.Reset();
    }
};

// One environment serves both engine benchmarks; its clock keeps its value from one to the next.
Environment& Env() {
    static Environment env;
    return env;
}

// Gives an empty vector when the source does not assemble.
std::vector<uint8_t> Assemble(const std::string& source) {
    auto file = tools::AssembleScenarioFile(source, nullptr);
    return file ? *file : std::vector<uint8_t>{};
}

// The goto closes the loop, so the engine can run for as many passes as the benchmark asks.
const std::string LOOP =
    "set_var_count 20\nloop:\ncalc_var 1, + $1, * 3, + 7, % 1000\ninc_var 2\nset_flag 3, 2\n"
    "if_compare $2 >= 0, set $4 = $2\ngoto loop\n";

// Writes two lines per message, the text and its wait, so 10,000 messages make 20,000 lines
// between the opening lines and the final end.
std::string Messages(int count) {
    std::string s = ".messages " + std::to_string(count) + "\nset_system_value 8, 2\n";
    for (int i = 0; i < count; ++i)
        s += "numbered_message " + std::to_string(i) + ", 0, \"「こんにちは」と言った。{wait}{nl}Hello there.\"\nwait_input 1, 0\n";
    return s + "end\n";
}

// The decode-only baseline: the same instructions, headers and operands read, nothing run.
size_t DecodeAll(const ScenarioImage& image) {
    // Goes through the code from front to back and follows no jump, so LOOP's goto is decoded like
    // the rest and the walk stops where no further header can be read. The opcodes must be in the
    // command table, as the result of FindCommand is used directly.
    size_t pos = 0, operands = 0;
    std::vector<DecodedOperand> out;
    while (auto h = ReadInstructionHeader(image.code, pos)) {
        // The length includes the header, so the operand bytes are what remains after headerSize.
        OperandReader r(std::span<const uint8_t>(image.code).subspan(pos + h->headerSize, h->length - h->headerSize));
        out.clear();
        DecodeOperands(*FindCommand(h->opcode), r, out);
        operands += out.size();
        pos += h->length;
    }
    return operands;
}

// The plainest walk: headers only, summing the opcodes.
size_t WalkHeaders(const std::vector<uint8_t>& code) {
    size_t pos = 0, sum = 0;
    while (pos + 2 <= code.size()) {
        // The length is one byte, or two when the top bit of the first is set: its low seven bits
        // are then the high part. So 0x0C means 12, and 0x81 0x04 means 0x104, or 260.
        const size_t length = code[pos + 1] & 0x80 ? size_t(code[pos + 1] & 0x7f) << 8 | code[pos + 2] : code[pos + 1];
        // Opcode and length byte already take two bytes; a smaller length is malformed, and 0
        // would keep pos in place forever.
        if (length < 2) break;
        sum += code[pos];
        pos += length;
    }
    return sum;
}

// One iteration is one pass: the clock moves by 1, the timer ticks, and the engine steps if its
// Tick agrees. The script is added before the engine is built.
void BM_EnginePasses(benchmark::State& state) {
    Environment& env = Env();
    env.game.AddFile("ISF/START.isf", Assemble(LOOP));
    CScenarioEngine engine(&env.engineWindow);
    for (auto _ : state) {
        env.host.Clock().Advance(1);
        theFrameTimer.Tick();
        if (engine.Tick(theFrameTimer.m_dwNow)) benchmark::DoNotOptimize(engine.Step());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EnginePasses);

void BM_DecodeLoopBaseline(benchmark::State& state) {
    ScenarioImage image;
    CScenarioCipher cipher;
    ParseScenarioFile(Assemble(LOOP), cipher, "START.isf", image);
    // The loop holds 6 instructions after the count; decode them as often as the engine runs them.
    for (auto _ : state) benchmark::DoNotOptimize(DecodeAll(image));
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_DecodeLoopBaseline);

void BM_HeaderWalkLoopBaseline(benchmark::State& state) {
    ScenarioImage image;
    CScenarioCipher cipher;
    ParseScenarioFile(Assemble(LOOP), cipher, "START.isf", image);
    for (auto _ : state) benchmark::DoNotOptimize(WalkHeaders(image.code));
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_HeaderWalkLoopBaseline);

void BM_SkipTenThousandMessages(benchmark::State& state) {
    Environment& env = Env();
    env.game.AddFile("ISF/SKIP.isf", Assemble(Messages(10000)));
    // theApp is shared, so the name is set before the first engine is built and put back to START
    // at the end; otherwise a later BM_EnginePasses would run with SKIP.
    theApp.m_strStartScenario = "SKIP";
    for (auto _ : state) {
        // A run finishes at the end command, so each iteration needs a new engine, and its
        // construction is part of the time.
        CScenarioEngine engine(&env.engineWindow);
        int passes = 0;
        // A value no real offset takes, so the first pass is not mistaken for a finished run.
        uint32_t last = UINT32_MAX;
        // Skip mode ends every wait at once; the run is over when the end command holds the counter.
        while (!engine.HasError() && passes < 100000) {
            ++passes;
            env.host.Clock().Advance(1);
            theFrameTimer.Tick();
            if (engine.Tick(theFrameTimer.m_dwNow)) engine.Step();
            // Any pass that leaves the offset unchanged ends the run, so the count is right only
            // while no wait lasts a whole pass. The final, unmoved pass is counted too.
            if (engine.ProgramOffset() == last) break;
            last = engine.ProgramOffset();
        }
        state.counters["passes"] = passes;
    }
    theApp.m_strStartScenario = "START";
}
BENCHMARK(BM_SkipTenThousandMessages)->Unit(benchmark::kMillisecond);

// Assembling and parsing stay outside the loop; one iteration decodes the whole script once, to
// set against one full run of BM_SkipTenThousandMessages.
void BM_SkipDecodeBaseline(benchmark::State& state) {
    ScenarioImage image;
    CScenarioCipher cipher;
    ParseScenarioFile(Assemble(Messages(10000)), cipher, "SKIP.isf", image);
    for (auto _ : state) benchmark::DoNotOptimize(DecodeAll(image));
}
BENCHMARK(BM_SkipDecodeBaseline)->Unit(benchmark::kMillisecond);

void BM_SkipHeaderWalkBaseline(benchmark::State& state) {
    ScenarioImage image;
    CScenarioCipher cipher;
    ParseScenarioFile(Assemble(Messages(10000)), cipher, "SKIP.isf", image);
    for (auto _ : state) benchmark::DoNotOptimize(WalkHeaders(image.code));
}
BENCHMARK(BM_SkipHeaderWalkBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
