/*
 * Runs the host on a virtual clock, with no real window: frames are copied into memory and sound
 * is mixed into a buffer. Within this code time moves only in ReadEvent, which jumps to the next
 * moment of interest instead of sleeping. Each attempt to take an event first mixes the sound up
 * to the present, then looks at posted events, then at the script, which must stay sorted by time.
 * Message boxes are answered from a queue and logged.
 */
#include "platform/headless_host.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace platform {

namespace {
// The virtual clock starts where a machine's would after a while, so that
// time 0 keeps meaning "never" for the game.
constexpr uint32_t VIRTUAL_START_MS = 100000;
}  // namespace

// m_start is read from m_clock, so m_clock must be declared first in the class. The clock source
// is a pointer into this object, which the destructor has to take back.
HeadlessHost::HeadlessHost() : m_clock(VIRTUAL_START_MS), m_start(m_clock.NowMs()), m_frame(size_t(WIDTH) * HEIGHT, 0) {
    m_display.desktop = {1920, 1080, 32, 60};
    m_display.modes = {{1920, 1080, 32, 60}, {1024, 768, 32, 60}, {800, 600, 32, 60}, {640, 480, 32, 60}};
    m_display.madeUp = true;
    SetClockSource(&m_clock);
}

HeadlessHost::~HeadlessHost() { SetClockSource(nullptr); }

void HeadlessHost::SetScript(std::vector<TimedEvent> events) {
    m_script.assign(events.begin(), events.end());
    // NextDue looks only at the front, so the script must be sorted; the stable sort keeps events
    // of the same time in the order given.
    std::stable_sort(m_script.begin(), m_script.end(),
                     [](const TimedEvent& a, const TimedEvent& b) { return a.atMs < b.atMs; });
}

void HeadlessHost::AddEvent(uint32_t atMs, const HostEvent& event) {
    // upper_bound places the event after those already set for the same time: 20 added to 10, 20,
    // 30 goes just before 30.
    auto it = std::upper_bound(m_script.begin(), m_script.end(), atMs,
                               [](uint32_t t, const TimedEvent& e) { return t < e.atMs; });
    m_script.insert(it, TimedEvent{atMs, event});
}

bool HeadlessHost::CreateWindow(const std::string& title, bool fullScreen, int x, int y) {
    m_title = title;
    m_fullScreen = fullScreen;
    m_x = x;
    m_y = y;
    m_window = true;
    m_minimized = false;
    return true;
}

void HeadlessHost::DestroyWindow() { m_window = false; }

void HeadlessHost::SetWindowPosition(int x, int y) {
    m_x = x;
    m_y = y;
}

void HeadlessHost::GetWindowPosition(int& x, int& y) const {
    x = m_x;
    y = m_y;
}

void HeadlessHost::Minimize() {
    // Only a real change posts a Size event, so repeated calls don't flood the queue.
    if (m_minimized) return;
    m_minimized = true;
    HostEvent e;
    e.type = EventType::Size;
    e.value = 1;
    PostEvent(e);
}

void HeadlessHost::Restore() {
    if (!m_minimized) return;
    m_minimized = false;
    HostEvent e;
    e.type = EventType::Size;
    e.x = WIDTH;
    e.y = HEIGHT;
    PostEvent(e);
}

// pixels is a whole frame, WIDTH pixels a row, and rect selects the part to copy, with right and
// bottom exclusive. A rect from -10 to 50 copies columns 0 to 49.
void HeadlessHost::Present(const uint32_t* pixels, const Rect& rect) {
    const int left = std::max(rect.left, 0), top = std::max(rect.top, 0);
    const int right = std::min(rect.right, int(WIDTH)), bottom = std::min(rect.bottom, int(HEIGHT));
    for (int y = top; y < bottom; ++y)
        std::copy(pixels + size_t(y) * WIDTH + left, pixels + size_t(y) * WIDTH + right,
                  m_frame.begin() + ptrdiff_t(size_t(y) * WIDTH + left));
    ++m_presents;
}

bool HeadlessHost::NextDue(HostEvent& event) {
    if (TakePosted(event)) return true;
    // The signed difference keeps the comparison right when the 32-bit time wraps: at 500 an event
    // for 600 gives -100 and waits.
    if (m_script.empty() || int32_t(Elapsed() - m_script.front().atMs) < 0) return false;
    event = m_script.front().event;
    m_script.pop_front();
    return true;
}

// Affects only blocks mixed from now on; what was recorded before stays in m_sound.
void HeadlessHost::SetRecordSound(bool record) {
    m_recordSound = record;
    m_audio.SetKeepFirstRate(record);
}

// Frames are counted from the start of a run, a stretch at one output rate, not from the last
// call, so rounding doesn't add up: at 44100 Hz ten calls 1 ms apart mix 441 frames, not 440.
void HeadlessHost::CatchUpSound() {
    if (!m_audio.IsOpen()) {
        // Makes the next opening start a new run, so the closed time isn't mixed.
        m_soundOpen = false;
        return;
    }
    AudioMixer& mixer = m_audio.Mixer();
    const uint32_t now = Elapsed();
    const uint32_t rate = mixer.OutputRate();
    if (!m_soundOpen || rate != m_soundRate) {
        // The output starts when it is opened, not when the host did. Reopened at
        // another rate, it mixes the time since the last catch-up at the new one.
        m_runStartMs = m_soundOpen ? m_mixedToMs : now;
        m_runFrames = 0;
        m_soundRate = rate;
        m_soundOpen = true;
    }
    m_mixedToMs = now;
    // Frames of this run at this rate, up to a time since the host started.
    const auto framesTo = [&](uint32_t ms, bool roundUp) {
        const int32_t since = int32_t(ms - m_runStartMs);
        // At 44100 Hz, 3 ms is 132.3 frames: 132 rounded down, 133 rounded up.
        return since <= 0 ? 0 : (uint64_t(since) * rate + (roundUp ? 999 : 0)) / 1000;
    };
    const uint64_t due = framesTo(now, false);
    for (bool timers = true;;) {
        // A timer due by now runs once the frames before its time are mixed.
        const std::optional<uint32_t> timer = timers ? mixer.NextTimerDue() : std::nullopt;
        // Timer times are on the clock's own scale while now counts from m_start, hence the extra
        // subtraction.
        const bool timerDue = timer && int32_t(*timer - m_start - now) <= 0;
        // A timer's frame is rounded up, so it could pass due, and a late timer could lie before
        // what is mixed; the clamp prevents both.
        const uint64_t to = timerDue ? std::clamp(framesTo(*timer - m_start, true), m_runFrames, due) : due;
        if (to > m_runFrames) {
            auto block = m_audio.Step(size_t(to - m_runFrames));
            m_runFrames = to;
            if (m_recordSound) m_sound.insert(m_sound.end(), block.begin(), block.end());
        }
        if (!timerDue) break;
        mixer.RunTimersDue(*timer);
        // A timer that does not move on runs once a catch-up.
        const std::optional<uint32_t> next = mixer.NextTimerDue();
        // Without this check a timer that stays due would keep the loop running forever. With
        // timers off, the next pass mixes the rest up to due and ends.
        timers = !next || int32_t(*next - *timer) > 0;
    }
}

// Writes a 44-byte WAV header and the recorded 16-bit stereo samples, each value low byte first
// whatever the machine's byte order.
bool HeadlessHost::WriteSoundFile(const std::string& path) {
    CatchUpSound();
    const uint32_t rate = m_audio.Mixer().OutputRate();
    const uint32_t dataBytes = uint32_t(m_sound.size() * 2);
    uint8_t header[44];
    auto le32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) header[at + i] = uint8_t(v >> (8 * i));
    };
    auto le16 = [&](int at, uint16_t v) {
        header[at] = uint8_t(v);
        header[at + 1] = uint8_t(v >> 8);
    };
    std::memcpy(header, "RIFF", 4);
    // The RIFF size leaves out the first 8 bytes of the file: 44 + dataBytes - 8.
    le32(4, 36 + dataBytes);
    std::memcpy(header + 8, "WAVEfmt ", 8);
    le32(16, 16);
    le16(20, 1);
    le16(22, 2);
    le32(24, rate);
    // Bytes a second: two channels of two bytes each, so 48000 Hz gives 192000.
    le32(28, rate * 4);
    le16(32, 4);
    le16(34, 16);
    std::memcpy(header + 36, "data", 4);
    le32(40, dataBytes);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(header, 1, sizeof header, f) == sizeof header;
    for (int16_t sample : m_sound) {
        const uint8_t b[2] = {uint8_t(uint16_t(sample)), uint8_t(uint16_t(sample) >> 8)};
        ok = ok && std::fwrite(b, 1, 2, f) == 2;
    }
    // fclose comes first so that the file is closed even after a failed write; it can also report
    // an error from the last flush.
    return std::fclose(f) == 0 && ok;
}

bool HeadlessHost::TakeDue(HostEvent& event) {
    // Sound up to this moment is mixed before the caller can react to the event, so what it
    // changes is heard only from here on.
    CatchUpSound();
    if (!NextDue(event)) return false;
    Track(event);
    return true;
}

// The end time is rounded up: 100 frames at 44100 Hz take 3 ms, since 2 ms mix only 88.
std::optional<uint32_t> HeadlessHost::MsToNextSoundEnd() {
    if (!m_soundOpen || !m_soundRate) return std::nullopt;
    const std::optional<uint64_t> frames = m_audio.Mixer().FramesUntilNextEnd();
    if (!frames) return std::nullopt;
    // This run has mixed m_runFrames frames since m_runStartMs: the first time
    // at which a catch-up mixes up to the end.
    const uint64_t endMs = ((m_runFrames + *frames) * 1000 + m_soundRate - 1) / m_soundRate;
    const int64_t left = int64_t(endMs) - int64_t(uint32_t(Elapsed() - m_runStartMs));
    // At least 1, so that a wait for a sound's end always moves the clock.
    return uint32_t(std::clamp<int64_t>(left, 1, UINT32_MAX));
}

// Makes a single jump, which may be shorter than the timeout, so false doesn't mean that the whole
// timeout has passed.
bool HeadlessHost::ReadEvent(HostEvent& event, int timeoutMs) {
    if (TakeDue(event)) return true;
    if (timeoutMs <= 0) return false;
    const uint32_t now = Elapsed();
    uint32_t step = uint32_t(timeoutMs);
    // At time 500 an event set for 530 cuts a timeout of 100 to 30. The inner min avoids an
    // unsigned wrap when the event's time is already past.
    if (!m_script.empty()) step = std::min(step, m_script.front().atMs - std::min(m_script.front().atMs, now));
    if (m_runEnd && int32_t(*m_runEnd - now) > 0) step = std::min(step, *m_runEnd - now);
    if (const auto end = MsToNextSoundEnd()) step = std::min(step, *end);
    m_clock.Advance(step);
    return TakeDue(event);
}

void HeadlessHost::WarpCursor(int x, int y) {
    m_cursorX = x;
    m_cursorY = y;
}

uint32_t HeadlessHost::CreateSystemCursor(SystemCursor) { return m_nextCursor++; }
uint32_t HeadlessHost::CreateCursor(const CursorImage& image) {
    // 0 stands for no cursor, here for an image without pixels.
    return image.width > 0 && image.height > 0 ? m_nextCursor++ : 0;
}
void HeadlessHost::FreeCursor(uint32_t handle) {
    if (m_cursor == handle) m_cursor = 0;
}

// Each box uses up one queued answer; with the queue empty, the default for its buttons is
// returned.
std::optional<MessageBoxAnswer> HeadlessHost::ShowMessageBox(const std::string& text, const std::string& caption,
                                                             MessageBoxButtons buttons, MessageBoxIcon) {
    std::optional<MessageBoxAnswer> answer = DefaultAnswer(buttons);
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_messageLog.push_back("[" + ToDisplayText(caption) + "] " + ToDisplayText(text) + " -> " +
                           (answer ? AnswerName(*answer) : "not shown"));
    return answer;
}

}  // namespace platform
