/*
 * Builds a .Kan animation in memory: pictures become run-length coded full frames or deltas, which
 * are laid out behind a command list and a frame table. Full and delta frames share EncodeRuns for
 * their pixels, and run and span lengths go through AppendKanCount. KanWriter collects commands
 * and frames and hands out their numbers; Bytes lays out what has been added so far, so it is
 * called last.
 */
#include "tools/anims/kan_writer.h"

#include <cstring>
#include <stdexcept>

namespace {

constexpr size_t FRAME_TABLE = 0x2000;
// Command n sits at 16 + 8 * n, so number 1021 fills bytes 8184 to 8191 and ends right where the
// frame table starts.
constexpr size_t MAX_COMMANDS = 1021;

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    // Growing on demand lets the same helper fill in a reserved field or append at the end.
    if (out.size() < at + 4) out.resize(at + 4);
    std::memcpy(out.data() + at, &v, 4);
}

// A pixel sequence as the decoder reads it: a pixel equal to the one before it is followed by
// the run's length, except when it is the frame's last pixel (lastIsFrameEnd).
void EncodeRuns(std::vector<uint8_t>& out, const std::vector<uint32_t>& seq, bool lastIsFrameEnd) {
    size_t i = 0;
    while (i < seq.size()) {
        size_t j = i + 1;
        while (j < seq.size() && seq[j] == seq[i]) ++j;
        const size_t run = j - i;
        AppendKanPixel(out, seq[i]);
        if (run >= 2) {
            AppendKanPixel(out, seq[i]);
            // The count holds the whole run, so A A A becomes A, A, 3. Only a closing run of
            // exactly two goes without it; a longer one still needs its length.
            const bool endsFrame = lastIsFrameEnd && j == seq.size() && run == 2;
            if (!endsFrame) AppendKanCount(out, uint32_t(run));
        }
        i = j;
    }
}

}  // namespace

void AppendKanCount(std::vector<uint8_t>& out, uint32_t count) {
    if (count < 0x80) {
        out.push_back(uint8_t(count));
    } else if (count < 0x7FFF) {
        // 300 is 0x12C and becomes 81 2C. The limit leaves out 0x7FFF because that would give FF
        // FF, the mark of the long form.
        out.push_back(uint8_t(0x80 | count >> 8));
        out.push_back(uint8_t(count));
    } else {
        out.push_back(0xFF);
        out.push_back(0xFF);
        const size_t at = out.size();
        Put32(out, at, count);
    }
}

void AppendKanPixel(std::vector<uint8_t>& out, uint32_t pixel) {
    out.push_back(uint8_t(pixel));
    out.push_back(uint8_t(pixel >> 8));
    out.push_back(uint8_t(pixel >> 16));
}

std::vector<uint8_t> EncodeKanFull(const std::vector<uint32_t>& pixels) {
    std::vector<uint8_t> out;
    EncodeRuns(out, pixels, true);
    return out;
}

std::vector<uint8_t> MakeKanDelta(const std::vector<uint8_t>& control, const std::vector<uint8_t>& pixels) {
    std::vector<uint8_t> out;
    // Offset of the pixel stream from the start of the frame data, counting these four bytes.
    Put32(out, 0, uint32_t(4 + control.size()));
    out.insert(out.end(), control.begin(), control.end());
    out.insert(out.end(), pixels.begin(), pixels.end());
    return out;
}

std::vector<uint8_t> EncodeKanDelta(const std::vector<uint32_t>& before, const std::vector<uint32_t>& after) {
    if (before.size() != after.size()) throw std::invalid_argument("delta frames need pictures of one size");
    std::vector<uint8_t> control;
    std::vector<uint32_t> copied;
    size_t i = 0;
    bool lastCopiedEndsFrame = false;
    while (i < after.size()) {
        size_t j = i;
        while (j < after.size() && after[j] != before[j]) ++j;
        // Copy and skip counts alternate, beginning with a copy, so a picture that starts
        // unchanged gets a copy count of 0. With A A B before and A C B after, the control stream
        // is 0 1 1 1 and the one copied pixel is C.
        AppendKanCount(control, uint32_t(j - i));
        copied.insert(copied.end(), after.begin() + ptrdiff_t(i), after.begin() + ptrdiff_t(j));
        lastCopiedEndsFrame = j == after.size() && j > i;
        i = j;
        if (i == after.size()) break;
        while (j < after.size() && after[j] == before[j]) ++j;
        AppendKanCount(control, uint32_t(j - i));
        i = j;
    }
    std::vector<uint8_t> stream;
    // Copied pixels are coded as one sequence, so a run may continue across a skipped span. The
    // last count may be dropped only if the final copied pixel is also the picture's last.
    EncodeRuns(stream, copied, lastCopiedEndsFrame);
    return MakeKanDelta(control, stream);
}

uint32_t KanWriter::Command(uint32_t op, uint32_t arg) {
    if (m_Commands.size() >= MAX_COMMANDS) throw std::length_error("a .Kan file holds 1021 commands");
    m_Commands.emplace_back(op, arg);
    return uint32_t(m_Commands.size());
}

uint32_t KanWriter::Frame(uint32_t decoder, std::vector<uint8_t> data) {
    m_Frames.emplace_back(decoder, std::move(data));
    return uint32_t(m_Frames.size());
}

// Adds two commands per picture, so at most 510 pictures fit even in an empty command list.
void KanWriter::Sequence(const std::vector<std::vector<uint32_t>>& pictures, uint32_t hold) {
    for (size_t k = 0; k < pictures.size(); ++k) {
        const uint32_t n = k < 2 ? Frame(0, EncodeKanFull(pictures[k])) : Frame(1, EncodeKanDelta(pictures[k - 2], pictures[k]));
        Command(KAN_DECODE, n);
        Command(KAN_SHOW, hold);
    }
}

std::vector<uint8_t> KanWriter::Bytes() const {
    // Frame numbers start at 1, so entry 0 of the table stays zero and one extra entry is
    // reserved.
    std::vector<uint8_t> out(FRAME_TABLE + 16 * (m_Frames.size() + 1), 0);
    for (size_t pc = 1; pc <= m_Commands.size(); ++pc) {
        Put32(out, 16 + pc * 8, m_Commands[pc - 1].first);
        Put32(out, 16 + pc * 8 + 4, m_Commands[pc - 1].second);
    }
    for (size_t k = 1; k <= m_Frames.size(); ++k) {
        const auto& [decoder, data] = m_Frames[k - 1];
        Put32(out, FRAME_TABLE + 16 * k + 4, decoder);
        // The data offset is the current end of the buffer, so it must be stored before the data
        // is appended.
        Put32(out, FRAME_TABLE + 16 * k + 8, uint32_t(out.size()));
        out.insert(out.end(), data.begin(), data.end());
    }
    return out;
}
