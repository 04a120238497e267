/*
 * Starts the sound device and turns whole sound files into PCM for its slots. Init must succeed
 * before anything loads; it keeps the device and the two flags that GetStatus reports from.
 * LoadSound reads the file into memory and LoadSoundBytes tries Ogg first, then RIFF WAVE, and
 * both end in the device's CreateFromPcm. SoundStartWarning unpacks the status byte that Init
 * packed.
 */
#include "sound/sound_system.h"

#include <cstdio>
#include <vector>

#include "platform/audio/adpcm.h"
#include "platform/audio/pcm_format.h"
#include "resources/file_stream.h"
#include "sound/ogg_mem_decoder.h"
#include "sound/pcm_convert.h"
#include "sound/riff_wave.h"
#include "sound/sound_device.h"

CSoundSystem::CSoundSystem(ISoundHost& host) : m_host(host) {}

// Defined here because the header only declares CSoundDevice, and deleting it needs the full type.
CSoundSystem::~CSoundSystem() = default;

uint8_t CSoundSystem::Init(platform::AudioDevice* output, uint32_t& codecError) {
    codecError = 0;
    m_pDevice = std::make_unique<CSoundDevice>(m_host);
    const int result = m_pDevice->Init(output, 44100);
    if (result != SOUND_INIT_OK) {
        m_pDevice.reset();
        m_bReady = false;
        // The shift binds first: result 1 gives 0x12, result 3 gives 0x32.
        return uint8_t(SOUND_NO_DEVICE | result << 4);
    }
    m_bReady = true;
    m_bCodecFound = platform::IsAdpcmCodecAvailable();
    return m_bCodecFound ? SOUND_READY : SOUND_NO_CODEC;
}

int CSoundSystem::GetStatus() const {
    if (!m_bReady) return SOUND_NO_DEVICE;
    return m_bCodecFound ? SOUND_READY : SOUND_NO_CODEC;
}

bool CSoundSystem::LoadSound(CFileStream* file, uint32_t size, int slot) {
    if (!m_bReady || !m_pDevice || !file || size > platform::AUDIO_MAX_BUFFER_BYTES) return false;
    std::vector<uint8_t> data(size);
    // A short read shrinks the data to the bytes that arrived.
    data.resize(file->Read(data.data(), size));
    return LoadSoundBytes(data.data(), data.size(), slot);
}

bool CSoundSystem::LoadSoundBytes(const uint8_t* data, size_t size, int slot) {
    if (!m_bReady || !m_pDevice) return false;
    if (LoadOggSound(m_pDevice.get(), slot, data, size)) return true;
    WaveParseInfo info;
    if (ParseRiff(data, size, info) != RIFF_OK) return false;
    const uint16_t tag = info.format.wFormatTag;
    const uint8_t* samples = nullptr;
    size_t bytes = 0;
    WaveFormat format = info.format;
    // Declared outside the branch because samples may point into its buffer until CreateFromPcm
    // has copied it.
    std::optional<PcmSound> converted;
    if (tag == WAVE_FORMAT_PCM) {
        if (info.hasData) {
            samples = data + info.dataOffset;
            bytes = info.dataSize;
        }
    } else if (IsConvertedTag(tag) && GetStatus() == SOUND_READY && info.hasData) {
        converted = ConvertToPcm(info.format, data + info.dataOffset, info.dataSize);
        if (converted) {
            format = converted->format;
            samples = converted->samples.data();
            bytes = converted->samples.size();
        }
    }
    // A readable wave replaces the slot's sound, even when it cannot be used itself.
    m_pDevice->Free(slot);
    return samples && m_pDevice->CreateFromPcm(slot, format, samples, bytes);
}

bool CSoundSystem::LoadOggSound(CSoundDevice* device, int slot, const uint8_t* data, size_t size) {
    COggMemDecoder decoder;
    if (!device || !decoder.Open(data, size)) return false;
    const size_t bytes = decoder.GetPcmSize();
    if (bytes == 0) return false;
    // Decoded before the slot is touched, so a failure leaves the old sound in place.
    std::vector<uint8_t> pcm(bytes);
    decoder.DecodeAll(pcm.data(), pcm.size());
    // The old buffers are replaced, but the slot's level and loop flag stay; the wave path clears
    // those through Free.
    return device->CreateFromPcm(slot, decoder.GetFormat(), pcm.data(), pcm.size());
}

std::string SoundStartWarning(uint8_t initStatus, uint32_t codecError) {
    const int status = initStatus & 0x0F;
    const int code = initStatus >> 4;
    const char* text = nullptr;
    if (status == SOUND_NO_DEVICE)
        text = "この環境ではDirectSoundの使用ができないため、音声、効果音が再生できません。続行しますか？";
    else if (status == SOUND_NO_CODEC)
        text = "この環境ではADPCM形式のファイルが使用できないため、音声、効果音が再生できない場合があります。続行しますか？";
    if (!text) return "";
    char buf[512];
    // Status byte 0x12 with no codec error ends in "( CODE = 1:0 )". The second number is
    // hexadecimal and holds the low 16 bits.
    std::snprintf(buf, sizeof buf, "%s ( CODE = %d:%x )", text, code, unsigned(codecError & 0xFFFF));
    return buf;
}
