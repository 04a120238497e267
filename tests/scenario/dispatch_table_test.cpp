#include "scenario/command_groups.h"
#include "scenario/command_table.h"
#include "scenario/dispatch_table.h"
#include "scenario/scenario_engine.h"

#include <gtest/gtest.h>

namespace {

using Binding = CDispatchTable::Binding;

struct Counter {
    int runs = 0;
    bool Count() {
        ++runs;
        return true;
    }
    bool Other() { return false; }
};

// Every command of the table has exactly one binding: a group's handler, or
// decode-only when the table says so; opcodes without a command go on unknown.
TEST(DispatchTable, EveryCommandHasOneHandlerOrIsDecodeOnly) {
    const CScenarioEngine engine;
    for (int opcode = 0; opcode < 256; ++opcode) {
        SCOPED_TRACE(testing::Message() << "opcode 0x" << std::hex << opcode);
        const CommandInfo* command = FindCommand(uint8_t(opcode));
        const Binding kind = engine.Dispatch().KindOf(uint8_t(opcode));
        if (!command) {
            EXPECT_EQ(kind, Binding::Unknown);
        } else if (command->run == CommandRun::DecodeOnly) {
            EXPECT_EQ(kind, Binding::DecodeOnly) << command->mnemonic;
        } else {
            EXPECT_EQ(kind, Binding::Handler) << command->mnemonic;
        }
    }
}

TEST(DispatchTable, RunsTheBoundMethodOnItsGroup) {
    CDispatchTable table;
    Counter a, b;
    table.Bind<&Counter::Count>(0x10, a);
    table.Bind<&Counter::Other>(0x11, b);
    table.BindRest<&Counter::Count>(b);
    EXPECT_TRUE(table.Run(0x10));
    EXPECT_FALSE(table.Run(0x11));
    EXPECT_TRUE(table.Run(0xff));
    EXPECT_EQ(a.runs, 1);
    EXPECT_EQ(b.runs, 1);
    EXPECT_EQ(table.KindOf(0x10), Binding::Handler);
    EXPECT_EQ(table.KindOf(0xff), Binding::Unknown);
}

// A second binding of an opcode stops the program while the table is built,
// whichever binding came first.
TEST(DispatchTableDeathTest, ASecondBindingIsRefused) {
    struct Case {
        const char* name;
        Binding first, second;
    };
    const Case cases[] = {
        {"handler over handler", Binding::Handler, Binding::Handler},
        {"handler over decode-only", Binding::DecodeOnly, Binding::Handler},
        {"decode-only over handler", Binding::Handler, Binding::DecodeOnly},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DEATH(
            {
                CDispatchTable table;
                Counter group;
                table.Bind<&Counter::Count>(0x31, group, c.first);
                table.Bind<&Counter::Other>(0x31, group, c.second);
            },
            "opcode 0x31 is bound twice");
    }
}

// A group registered twice (or two groups claiming one command) fails at start-up.
TEST(DispatchTableDeathTest, AGroupRegisteredTwiceIsRefused) {
    EXPECT_DEATH(
        {
            CScenarioEngine engine;
            CCommandGroups groups(engine);
            CDispatchTable table;
            groups.Register(table);
            groups.Register(table);
        },
        "opcode 0x00 is bound twice");
}

}  // namespace
