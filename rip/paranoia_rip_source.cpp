/*
 * Opens a drive for ripping and reads its audio through libcdio-paranoia. Open takes the table of
 * contents and subchannel codes from the player's own CdromDrive, then opens a separate libcdio
 * handle, owned by Handles, for the pregaps, the drive's name and the paranoia reader. Read hands
 * the source's offset to ReadWithOffset, which asks ReadSectors for whole sectors. ReadSectors
 * seeks only when the wanted sector is not the next one in sequence, and reuses the last sector it
 * read. Paranoia's events are tallied per thread while each sector is read.
 */
#include "rip/paranoia_rip_source.h"

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>

#include "device/cdrom/cdrom_drive.h"
#include "device/cdrom/libcdio_port.h"
#include "rip/read_offset.h"

namespace {

// Paranoia reports what it had to do through a callback without a context pointer; a rip reads
// on one thread, so a per-thread tally is the rip's own.
thread_local int tRetries = 0;
thread_local bool tSkipped = false;

// Read errors, edge, atom, dropped and duplicated fix-ups and drift each count as one retry. A
// skip sets the flag that ReadSectors treats as a failed read. Other modes are ignored.
void CountParanoiaEvent(long, paranoia_cb_mode_t mode) {
    switch (mode) {
        case PARANOIA_CB_READERR:
        case PARANOIA_CB_FIXUP_EDGE:
        case PARANOIA_CB_FIXUP_ATOM:
        case PARANOIA_CB_FIXUP_DROPPED:
        case PARANOIA_CB_FIXUP_DUPED:
        case PARANOIA_CB_DRIFT:
            ++tRetries;
            break;
        case PARANOIA_CB_SKIP:
            tSkipped = true;
            break;
        default:
            break;
    }
}

// Null gives an empty string, and only trailing spaces go, so "XY  " becomes "XY".
std::string Trimmed(const char* text) {
    std::string value = text != nullptr ? text : "";
    while (!value.empty() && value.back() == ' ') {
        value.pop_back();
    }
    return value;
}

}  // namespace

// Freed in the reverse of the order of creation: the paranoia state first, then the cdda drive,
// made from the cdio handle and closed without freeing it, then the cdio handle itself.
struct ParanoiaRipSource::Handles {
    CdIo_t* cdio = nullptr;
    cdrom_drive_t* drive = nullptr;
    cdrom_paranoia_t* paranoia = nullptr;
    ~Handles() {
        if (paranoia != nullptr) {
            cdio_paranoia_free(paranoia);
        }
        if (drive != nullptr) {
            cdio_cddap_close_no_free_cdio(drive);
        }
        if (cdio != nullptr) {
            cdio_destroy(cdio);
        }
    }
};

std::unique_ptr<ParanoiaRipSource> ParanoiaRipSource::Open(const std::string& devicePath,
                                                           int readOffset, std::string& error,
                                                           CdioDriver driver) {
    // The player's own reading of the table of contents and CD-Text (it installs libcdio's log
    // handler first).
    CdromDrive drive(std::make_unique<LibcdioPort>(devicePath, driver));
    // Fails before any libcdio handle of the source's own is opened.
    if (drive.Status() != DriveStatus::Ready) {
        error = "the drive " + devicePath + " holds no disc, or is not ready";
        return nullptr;
    }
    std::optional<DiscToc> toc = drive.Toc();
    if (!toc || toc->tracks.empty()) {
        error = "the disc in " + devicePath + " has no table of contents that can be read";
        return nullptr;
    }
    // The ISRCs and catalogue number go into the tags and the sheet, as a sheet's would.
    const DiscCodes codes = drive.SubchannelCodes();
    toc->codes.catalog = codes.catalog;
    toc->codes.isrcs = codes.isrcs;
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<ParanoiaRipSource> source(new ParanoiaRipSource);
    source->toc_ = std::move(*toc);
    source->readOffset_ = readOffset;
    // Handles exists before the first handle is opened, so every early return below frees whatever
    // was opened so far when `source` is destroyed.
    source->handles_ = std::make_unique<Handles>();
    Handles& h = *source->handles_;
    h.cdio = cdio_open(devicePath.c_str(),
                       driver == CdioDriver::BinCueImage ? DRIVER_BINCUE : DRIVER_DEVICE);
    if (h.cdio == nullptr) {
        error = "the drive " + devicePath + " cannot be opened";
        return nullptr;
    }
    // Drives tell pregaps only by reading the subchannel sector by sector, which many do badly,
    // and libcdio then knows none; a track without one starts at its INDEX 01, and its gap stays,
    // unmarked, at the end of the track before.
    for (const TocTrack& track : source->toc_.tracks) {
        // libcdio counts the pregap from the disc's first sector, and adding kLeadInFrames puts it
        // on the scale of track.start. An unknown pregap, one before the first sector or one not
        // before INDEX 01 falls back to track.start, so no entry is ever later than its track's
        // start.
        const lsn_t pregap = cdio_get_track_pregap_lsn(h.cdio, static_cast<track_t>(track.number));
        const DiscFrame start = pregap == CDIO_INVALID_LSN ? track.start : pregap + kLeadInFrames;
        source->pregapStarts_.push_back(
            start >= kLeadInFrames && start < track.start ? start : track.start);
    }
    cdio_hwinfo_t info{};
    // The name reads "vendor model revision (path)", and without hardware information it is just
    // the path.
    if (cdio_get_hwinfo(h.cdio, &info)) {
        source->name_ = Trimmed(info.psz_vendor) + " " + Trimmed(info.psz_model) + " " +
                        Trimmed(info.psz_revision) + " (" + devicePath + ")";
    } else {
        source->name_ = devicePath;
    }
    // Messages are asked to be forgotten, and whatever buffer comes back is freed at once.
    char* messages = nullptr;
    h.drive = cdio_cddap_identify_cdio(h.cdio, CDDA_MESSAGE_FORGETIT, &messages);
    cdio_cddap_free_messages(messages);
    if (h.drive == nullptr || cdio_cddap_open(h.drive) != 0) {
        error = "the drive " + devicePath + " cannot read audio";
        return nullptr;
    }
    // Keeps cdda's own messages and errors out of the output.
    cdio_cddap_verbose_set(h.drive, CDDA_MESSAGE_FORGETIT, CDDA_MESSAGE_FORGETIT);
    h.paranoia = cdio_paranoia_init(h.drive);
    if (h.paranoia == nullptr) {
        error = "the drive " + devicePath + " cannot read audio";
        return nullptr;
    }
    // Full mode verifies every sector by overlapping reads.
    cdio_paranoia_modeset(h.paranoia, PARANOIA_MODE_FULL);
    return source;
}

ParanoiaRipSource::~ParanoiaRipSource() = default;

std::vector<DiscFrame> ParanoiaRipSource::PregapStarts() const {
    return pregapStarts_;
}

std::string ParanoiaRipSource::ReadMode() const {
    return "libcdio-paranoia, full paranoia, up to " + std::to_string(kParanoiaRetries) +
           " retries a sector";
}

// Fills `out` with count sectors as little-endian 16-bit samples. Retries add up across the
// sectors. A null result or a skip returns at once with ok false, and the sectors after it are
// left untouched.
RipRead ParanoiaRipSource::ReadSectors(int32_t lsn, int count, uint8_t* out) {
    RipRead result{true, 0};
    int i = 0;
    // The size check makes the reuse wait until a full sector has been kept, since lastSector_ is
    // empty before the first read. Only the first sector asked for can be the one read last, which
    // is the case where an offset read starts in the sector the previous read ended in.
    if (count > 0 && lsn == lastLsn_ && lastSector_.size() == size_t(kBytesPerFrame)) {
        std::copy(lastSector_.begin(), lastSector_.end(), out);
        i = 1;
    }
    for (; i < count; ++i) {
        // Paranoia reads on from its own cursor, so it is moved only on a jump. After a failure
        // nextLsn_ is -1, which forces a seek on the next call.
        if (lsn + i != nextLsn_) {
            cdio_paranoia_seek(handles_->paranoia, lsn + i, SEEK_SET);
        }
        // Cleared before each sector, so the tallies belong to this sector alone.
        tRetries = 0;
        tSkipped = false;
        const int16_t* samples =
            cdio_paranoia_read_limited(handles_->paranoia, CountParanoiaEvent, kParanoiaRetries);
        result.retries += tRetries;
        if (samples == nullptr || tSkipped) {
            nextLsn_ = -1;
            result.ok = false;
            return result;
        }
        nextLsn_ = lsn + i + 1;
        // Each 16-bit value is written low byte first, so the bytes are little-endian whatever the
        // host's byte order.
        uint8_t* target = out + size_t(i) * kBytesPerFrame;
        for (int s = 0; s < kBytesPerFrame / 2; ++s) {
            const auto value = static_cast<uint16_t>(samples[s]);
            target[2 * s] = static_cast<uint8_t>(value & 0xff);
            target[2 * s + 1] = static_cast<uint8_t>(value >> 8);
        }
        lastLsn_ = lsn + i;
        lastSector_.assign(target, target + kBytesPerFrame);
    }
    return result;
}

RipRead ParanoiaRipSource::Read(DiscFrame first, int count, uint8_t* out) {
    // The lead-out lets ReadWithOffset turn anything past the disc's end into silence.
    return ReadWithOffset([this](int32_t lsn, int sectors,
                                 uint8_t* buffer) { return ReadSectors(lsn, sectors, buffer); },
                          first, count, readOffset_, toc_.leadOut, out);
}
