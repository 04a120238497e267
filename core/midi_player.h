#pragma once
// The MIDI output probe: no music is played through MIDI, but the
// configuration asks at start-up whether the default MIDI port opens.
#include <cstdint>
#include <memory>

namespace platform {
class MidiOutput;
class MidiPorts;
}  // namespace platform

constexpr int MIDI_MAPPER = -1;

// One MIDI output, opened on a device and silenced as it closes.
class CMidiOut {
public:
    explicit CMidiOut(platform::MidiPorts& ports);
    ~CMidiOut();
    CMidiOut(const CMidiOut&) = delete;
    CMidiOut& operator=(const CMidiOut&) = delete;

    bool Open(int device);
    // All notes off on the 16 channels, stop, reset, then the device reset; false when closed.
    bool Close();
    bool IsOpen() const { return m_pOut != nullptr; }

private:
    platform::MidiPorts& m_ports;
    std::unique_ptr<platform::MidiOutput> m_pOut;
    int m_nDevice = 0;
};

// A timer base that the probe never starts.
class CMMTimer {
public:
    CMMTimer();
    virtual ~CMMTimer();
    virtual void OnTimer() {}

protected:
    uint32_t m_nTimerId = 0;
    uint32_t m_nMinPeriod;
};

class CMidiPlayer : public CMMTimer {
public:
    // Opens the default port and closes it again; IsAvailable tells whether it opened.
    explicit CMidiPlayer(platform::MidiPorts& ports);
    CMidiPlayer();
    ~CMidiPlayer() override;
    void OnTimer() override {}
    bool IsAvailable() const { return m_bAvailable; }

private:
    CMidiOut m_out;
    bool m_bAvailable = false;
};
