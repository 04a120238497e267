/*
 * Opens a disc or a cue sheet through libcdio and presents it as a CdDrive. OpenCdDrive picks the
 * source, hands the libcdio handle to a CdioDrive and has it read the track table before giving it
 * out, so a caller gets either a drive with at least one track or null.
 */
#include <cdio/cdio.h>
#include <cdio/logging.h>
#include <cdio/memory.h>

#include <cstdlib>
#include <string_view>

#include "platform/cd/cd_drive.h"
#include "platform/files/ascii_case.h"

namespace platform {
namespace {

// libcdio reports every unreadable sheet and empty drive on standard error;
// to us those are answers, not errors.
void QuietLog(cdio_log_level_t, const char*) {}

// Owns the libcdio handle and destroys it with itself; copying is deleted because two owners would
// destroy it twice.
class CdioDrive : public CdDrive {
public:
    explicit CdioDrive(CdIo_t* cdio) : m_cdio(cdio) {}
    ~CdioDrive() override { cdio_destroy(m_cdio); }
    CdioDrive(const CdioDrive&) = delete;
    CdioDrive& operator=(const CdioDrive&) = delete;

    // Appends to the table without clearing it, so it is to run once, before Tracks is used. One
    // unreadable track fails the whole disc.
    bool ReadTable() {
        const track_t first = cdio_get_first_track_num(m_cdio);
        const track_t count = cdio_get_num_tracks(m_cdio);
        if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) return false;
        // Counted in unsigned because track_t is too narrow to hold the sum safely; first 1 and
        // count 3 read tracks 1, 2 and 3.
        for (unsigned t = first; t < unsigned(first) + count && t <= CDIO_CD_MAX_TRACKS; ++t) {
            const lsn_t start = cdio_get_track_lsn(m_cdio, track_t(t));
            const lsn_t last = cdio_get_track_last_lsn(m_cdio, track_t(t));
            if (start == CDIO_INVALID_LSN || last == CDIO_INVALID_LSN || last < start) return false;
            CdTrack track;
            track.number = int(t);
            track.start = start;
            // The last sector belongs to the track, hence the one added: 0 to 299 is 300 sectors.
            track.sectors = uint32_t(last - start) + 1;
            track.audio = cdio_get_track_format(m_cdio, track_t(t)) == TRACK_FORMAT_AUDIO;
            m_tracks.push_back(track);
        }
        return !m_tracks.empty();
    }

    const std::vector<CdTrack>& Tracks() const override { return m_tracks; }

    bool ReadSectors(int32_t lsn, uint32_t count, uint8_t* out) override {
        return count == 0 || cdio_read_audio_sectors(m_cdio, out, lsn, count) == DRIVER_OP_SUCCESS;
    }

private:
    CdIo_t* m_cdio;
    std::vector<CdTrack> m_tracks;
};

bool IsCueSheet(const std::string& source) {
    // A name must stand before the extension: "Disc.CUE" passes, ".cue" alone does not.
    return source.size() > 4 && CompareAsciiNoCase(std::string_view(source).substr(source.size() - 4), ".cue") == 0;
}

}  // namespace

std::string CdSourceFromEnvironment() {
    const char* value = std::getenv("TESSARAMUNE_CD");
    // getenv gives null for an unset variable, and a std::string must not be built from null.
    return value ? value : "";
}

std::unique_ptr<CdDrive> OpenCdDrive(const std::string& source) {
    if (source == "none") return nullptr;
    cdio_log_set_handler(QuietLog);
    CdIo_t* cdio = nullptr;
    if (IsCueSheet(source)) {
        cdio = cdio_open_cue(source.c_str());
    } else if (source.empty()) {
        char* device = cdio_get_default_device(nullptr);
        if (!device) return nullptr;
        cdio = cdio_open(device, DRIVER_DEVICE);
        // The name was allocated by libcdio, so it goes back through cdio_free once the open has
        // used it.
        cdio_free(device);
    } else {
        cdio = cdio_open(source.c_str(), DRIVER_DEVICE);
    }
    if (!cdio) return nullptr;
    // From here the drive owns the handle, so the failed return below closes it too.
    auto drive = std::make_unique<CdioDrive>(cdio);
    if (!drive->ReadTable()) return nullptr;
    return drive;
}

}  // namespace platform
