#include "core/midi_player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/midi/midi_output.h"

namespace {

// Ports that record what is sent to them, as one log for every port opened.
class RecordingPorts : public platform::MidiPorts {
public:
    explicit RecordingPorts(bool present) : m_present(present) {}
    std::unique_ptr<platform::MidiOutput> Open(int device) override {
        opened.push_back(device);
        if (!m_present) return nullptr;
        return std::make_unique<Output>(log);
    }
    std::vector<int> opened;
    std::vector<std::vector<uint8_t>> log;  // {} stands for a device reset

private:
    class Output : public platform::MidiOutput {
    public:
        explicit Output(std::vector<std::vector<uint8_t>>& log) : m_log(log) {}
        bool Send(const uint8_t* bytes, size_t n) override {
            m_log.emplace_back(bytes, bytes + n);
            return true;
        }
        void Reset() override { m_log.emplace_back(); }

    private:
        std::vector<std::vector<uint8_t>>& m_log;
    };
    bool m_present;
};

std::vector<std::vector<uint8_t>> CloseSequence() {
    std::vector<std::vector<uint8_t>> want;
    for (uint8_t ch = 0; ch < 16; ++ch) want.push_back({uint8_t(0xB0 + ch), 123, 0});
    want.push_back({0xFC});
    want.push_back({0xFF});
    want.push_back({});
    return want;
}

TEST(MidiProbe, OpensTheDefaultPortAndSilencesItAsItCloses) {
    struct Case {
        bool present;
        std::vector<std::vector<uint8_t>> sent;
    };
    const Case cases[] = {{true, CloseSequence()}, {false, {}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.present ? "a port" : "no port");
        RecordingPorts ports(c.present);
        {
            CMidiPlayer probe(ports);
            EXPECT_EQ(probe.IsAvailable(), c.present);
        }
        EXPECT_EQ(ports.opened, std::vector<int>{platform::MIDI_DEFAULT_PORT});
        EXPECT_EQ(ports.log, c.sent) << "the player's own destruction sends nothing more";
    }
}

TEST(MidiOut, ReopensOnlyForAnotherDevice) {
    RecordingPorts ports(true);
    CMidiOut out(ports);
    EXPECT_FALSE(out.Close()) << "closing what is closed";
    ASSERT_TRUE(out.Open(2));
    ASSERT_TRUE(out.Open(2));
    EXPECT_EQ(ports.opened, std::vector<int>{2});
    EXPECT_TRUE(ports.log.empty());
    ASSERT_TRUE(out.Open(MIDI_MAPPER));
    EXPECT_EQ(ports.opened, (std::vector<int>{2, platform::MIDI_DEFAULT_PORT}));
    EXPECT_EQ(ports.log, CloseSequence()) << "the first device is silenced before the second opens";
}

TEST(MidiProbe, ThisMachineHasNoMidiOutput) {
    // The test machines have no sequencer; a developer's machine with a synthesizer skips this.
    if (CMidiPlayer().IsAvailable()) GTEST_SKIP() << "a MIDI output exists here";
    EXPECT_EQ(platform::SystemMidiPorts().Open(platform::MIDI_DEFAULT_PORT), nullptr);
}

}  // namespace
