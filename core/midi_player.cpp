#include "core/midi_player.h"

#include "platform/midi/midi_output.h"

CMidiOut::CMidiOut(platform::MidiPorts& ports) : m_ports(ports) {}

CMidiOut::~CMidiOut() { Close(); }

bool CMidiOut::Open(int device) {
    if (m_pOut && m_nDevice == device) return true;
    if (m_pOut) Close();
    m_pOut = m_ports.Open(device == MIDI_MAPPER ? platform::MIDI_DEFAULT_PORT : device);
    m_nDevice = device;
    return m_pOut != nullptr;
}

bool CMidiOut::Close() {
    if (!m_pOut) return false;
    for (uint8_t channel = 0; channel < 16; ++channel) {
        const uint8_t notesOff[] = {uint8_t(0xB0 + channel), 123, 0};
        m_pOut->Send(notesOff, sizeof notesOff);
    }
    const uint8_t stop = 0xFC, reset = 0xFF;
    m_pOut->Send(&stop, 1);
    m_pOut->Send(&reset, 1);
    m_pOut->Reset();
    m_pOut.reset();
    return true;
}

// Our clock counts whole milliseconds.
CMMTimer::CMMTimer() : m_nMinPeriod(1) {}

CMMTimer::~CMMTimer() = default;

CMidiPlayer::CMidiPlayer(platform::MidiPorts& ports) : m_out(ports) {
    m_bAvailable = m_out.Open(MIDI_MAPPER);
    m_out.Close();
}

CMidiPlayer::CMidiPlayer() : CMidiPlayer(platform::SystemMidiPorts()) {}

CMidiPlayer::~CMidiPlayer() = default;
