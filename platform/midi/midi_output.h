#pragma once
// MIDI output ports: short messages of one to three bytes and a reset that
// silences everything the port is playing. The system's ports are those of
// the ALSA sequencer.
#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class MidiOutput {
public:
    virtual ~MidiOutput() = default;
    virtual bool Send(const uint8_t* bytes, size_t n) = 0;
    virtual void Reset() = 0;
};

class MidiPorts {
public:
    virtual ~MidiPorts() = default;
    // device: an output's index, or MIDI_DEFAULT_PORT for the port music goes
    // to by default. Null when there is no such output.
    virtual std::unique_ptr<MidiOutput> Open(int device) = 0;
};

constexpr int MIDI_DEFAULT_PORT = -1;

// The ALSA sequencer's writable MIDI ports, other programs' software pass-through
// ports left out (they make no sound); without a sequencer there are none.
MidiPorts& SystemMidiPorts();

}  // namespace platform
