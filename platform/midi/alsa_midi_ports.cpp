#include <alsa/asoundlib.h>

#include <cstring>
#include <vector>

#include "platform/midi/midi_output.h"

namespace platform {
namespace {

// ALSA writes its own line on standard error when there is no sequencer; here
// that is an answer, and standard error carries the program's messages.
void QuietError(const char*, int, const char*, int, const char*, ...) {}

struct PortAddress {
    int client = 0, port = 0;
};

// Writable MIDI ports of other clients, in the sequencer's order.
std::vector<PortAddress> FindOutputs(snd_seq_t* seq) {
    std::vector<PortAddress> found;
    snd_seq_client_info_t* client;
    snd_seq_port_info_t* port;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The query functions look for the next number after the one set, so -1 starts before the
    // first client, and likewise for the ports below.
    snd_seq_client_info_set_client(client, -1);
    const int self = snd_seq_client_id(seq);
    while (snd_seq_query_next_client(seq, client) >= 0) {
        const int id = snd_seq_client_info_get_client(client);
        if (id == SND_SEQ_CLIENT_SYSTEM || id == self) continue;
        if (std::strcmp(snd_seq_client_info_get_name(client), "Midi Through") == 0) continue;
        snd_seq_port_info_set_client(port, id);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(seq, port) >= 0) {
            // Both bits are needed: the port must accept events and also let others subscribe it,
            // since Open reaches it through a subscription.
            const unsigned need = SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE;
            if ((snd_seq_port_info_get_capability(port) & need) != need) continue;
            if (!(snd_seq_port_info_get_type(port) & SND_SEQ_PORT_TYPE_MIDI_GENERIC)) continue;
            found.push_back({id, snd_seq_port_info_get_port(port)});
        }
    }
    return found;
}

class AlsaMidiOutput : public MidiOutput {
public:
    AlsaMidiOutput(snd_seq_t* seq, int port, snd_midi_event_t* parser)
        : m_seq(seq), m_port(port), m_parser(parser) {}
    ~AlsaMidiOutput() override {
        snd_midi_event_free(m_parser);
        snd_seq_close(m_seq);
    }
    AlsaMidiOutput(const AlsaMidiOutput&) = delete;
    AlsaMidiOutput& operator=(const AlsaMidiOutput&) = delete;

    bool Send(const uint8_t* bytes, size_t n) override {
        // Drops a message left half finished by an earlier call, and with it the running status,
        // so the bytes of each call must begin with a status byte.
        snd_midi_event_reset_encode(m_parser);
        for (size_t i = 0; i < n; ++i) {
            snd_seq_event_t ev;
            snd_seq_ev_clear(&ev);
            // The parser returns 1 only when a byte completes a message: for 90 3C 40 the first
            // two bytes continue and the third yields the event.
            if (snd_midi_event_encode_byte(m_parser, bytes[i], &ev) != 1) continue;
            snd_seq_ev_set_source(&ev, m_port);
            // Addressed to the subscribers, which is the output connected in Open, and sent
            // directly without a queue's timing.
            snd_seq_ev_set_subs(&ev);
            snd_seq_ev_set_direct(&ev);
            if (snd_seq_event_output_direct(m_seq, &ev) < 0) return false;
        }
        return true;
    }

    // What is queued is dropped, then every channel's sound is cut.
    void Reset() override {
        snd_seq_drop_output(m_seq);
        for (uint8_t channel = 0; channel < 16; ++channel) {
            // Controller 120 is All Sound Off; channel 9 gets B9 78 00. Send's result is ignored,
            // so a failure on one channel does not keep the others from being tried.
            const uint8_t soundOff[] = {uint8_t(0xB0 | channel), 120, 0};
            Send(soundOff, sizeof soundOff);
        }
    }

private:
    snd_seq_t* m_seq;
    int m_port;
    snd_midi_event_t* m_parser;
};

class AlsaMidiPorts : public MidiPorts {
public:
    std::unique_ptr<MidiOutput> Open(int device) override {
        snd_seq_t* seq = nullptr;
        snd_lib_error_set_handler(QuietError);
        const int opened = snd_seq_open(&seq, "default", SND_SEQ_OPEN_OUTPUT, 0);
        snd_lib_error_set_handler(nullptr);
        if (opened < 0) return nullptr;
        const std::vector<PortAddress> outputs = FindOutputs(seq);
        const size_t index = device == MIDI_DEFAULT_PORT ? 0 : size_t(device);
        snd_midi_event_t* parser = nullptr;
        int port = -1;
        if (device < MIDI_DEFAULT_PORT || index >= outputs.size() ||
            snd_seq_set_client_name(seq, "tessaramune") < 0 ||
            (port = snd_seq_create_simple_port(seq, "music", SND_SEQ_PORT_CAP_READ | SND_SEQ_PORT_CAP_SUBS_READ,
                                               SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION)) < 0 ||
            snd_seq_connect_to(seq, port, outputs[index].client, outputs[index].port) < 0 ||
            snd_midi_event_new(16, &parser) < 0) {
            snd_seq_close(seq);
            return nullptr;
        }
        snd_midi_event_no_status(parser, 1);
        return std::make_unique<AlsaMidiOutput>(seq, port, parser);
    }
};

}  // namespace

MidiPorts& SystemMidiPorts() {
    static AlsaMidiPorts ports;
    return ports;
}

}  // namespace platform
