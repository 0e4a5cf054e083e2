/*
 * Implements the drive port with libcdio for disc data and audio, and with the kernel's cdrom
 * ioctls for tray state and media changes. Each query opens its own libcdio handle, which is
 * destroyed on return, so every answer reflects the disc now in the drive. For a bin/cue image the
 * ioctls and eject are skipped, and the image's presence stands in for tray state. Audio comes
 * through ParanoiaReader, which the port hands out only when every setup step succeeded. The log
 * handler is installed once, before libcdio is first used.
 */
#include "device/cdrom/libcdio_port.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cdio/cdio.h>
#include <cdio/cdtext.h>
#include <cdio/logging.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace {

// libcdio prints to stdout unless it has a handler; only its errors are worth a line on stderr.
void QuietCdioLog(cdio_log_level_t level, const char* message) {
    // Information, warnings and debug output are dropped, and a null message prints nothing.
    if (level >= CDIO_LOG_ERROR && message) {
        std::fprintf(stderr, "plavona: cdrom: %s\n", message);
    }
}

void InstallCdioLogHandler() {
    // Both DefaultDevicePath and the constructor call this; call_once sets the handler only on the
    // first call.
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(QuietCdioLog); });
}

// The deleter lets unique_ptr call cdio_destroy on every return path of the functions that open a
// handle.
struct CdioCloser {
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

// Returns null when libcdio cannot open the path with the chosen driver; callers treat that as no
// disc or no data.
CdioHandle OpenCdio(const std::string& path, CdioDriver driver) {
    return CdioHandle(
        cdio_open(path.c_str(), driver == CdioDriver::BinCueImage ? DRIVER_BINCUE : DRIVER_DEVICE));
}

// A file descriptor for the kernel's cdrom ioctls; O_NONBLOCK opens even an empty drive.
class DeviceFd {
  public:
    // fd_ is -1 when open fails; callers check get() for a negative value before issuing an ioctl.
    explicit DeviceFd(const std::string& path) : fd_(open(path.c_str(), O_RDONLY | O_NONBLOCK)) {}
    ~DeviceFd() {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    // Copying is deleted so that each descriptor is closed exactly once.
    DeviceFd(const DeviceFd&) = delete;
    DeviceFd& operator=(const DeviceFd&) = delete;
    int get() const { return fd_; }

  private:
    int fd_;
};

// The handler goes in first so that messages from the lookup pass through QuietCdioLog. The found
// name is copied before cdio_free releases it, and /dev/cdrom is used when libcdio finds no drive.
std::string DefaultDevicePath() {
    InstallCdioLogHandler();
    char* found = cdio_get_default_device(nullptr);
    std::string path = found ? found : "/dev/cdrom";
    cdio_free(found);
    return path;
}

class ParanoiaReader : public CdromAudioReader {
  public:
    // Each step needs the one before it. A failure returns early and leaves the later members
    // null, so usable() reports false and the destructor frees only what was made.
    ParanoiaReader(const std::string& path, CdioDriver driver) : cdio_(OpenCdio(path, driver)) {
        if (!cdio_) {
            return;
        }
        char* messages = nullptr;
        // The identify messages are freed at once, unread.
        drive_ = cdio_cddap_identify_cdio(cdio_.get(), CDDA_MESSAGE_FORGETIT, &messages);
        cdio_cddap_free_messages(messages);
        if (!drive_) {
            return;
        }
        cdio_cddap_verbose_set(drive_, CDDA_MESSAGE_FORGETIT, CDDA_MESSAGE_FORGETIT);
        if (cdio_cddap_open(drive_) != 0) {
            return;
        }
        paranoia_ = cdio_paranoia_init(drive_);
        if (paranoia_) {
            // Full checking, with the never-skip bit cleared by XOR so that a sector which cannot
            // be verified does not hold the read forever.
            cdio_paranoia_modeset(paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        }
    }
    // Paranoia is freed before the drive it reads from. The drive is closed without freeing the
    // cdio handle, which cdio_'s deleter destroys after this body runs.
    ~ParanoiaReader() override {
        if (paranoia_) {
            cdio_paranoia_free(paranoia_);
        }
        if (drive_) {
            cdio_cddap_close_no_free_cdio(drive_);
        }
    }
    ParanoiaReader(const ParanoiaReader&) = delete;
    ParanoiaReader& operator=(const ParanoiaReader&) = delete;

    // OpenAudioReader returns null for a reader that is not usable.
    bool usable() const { return paranoia_ != nullptr; }

    // Writes count sectors of kBytesPerFrame bytes into out. A seek happens only when a sector
    // does not follow the one read last: after reading 100..103, a request for 104 reads straight
    // on, while a request for 50 seeks first.
    bool ReadSectors(int32_t lsn, int count, uint8_t* out) override {
        for (int i = 0; i < count; ++i) {
            if (lsn + i != nextLsn_) {
                cdio_paranoia_seek(paranoia_, lsn + i, SEEK_SET);
            }
            const int16_t* samples = cdio_paranoia_read(paranoia_, nullptr);
            if (!samples) {
                // Forces a seek on the next call after a failed read.
                nextLsn_ = -1;
                return false;
            }
            nextLsn_ = lsn + i + 1;
            // Paranoia hands back host-order samples; the sink takes little-endian bytes.
            uint8_t* target = out + static_cast<size_t>(i) * kBytesPerFrame;
            // Each 16-bit sample is written low byte first, whatever the host order: 0x1234
            // becomes 0x34, 0x12.
            for (int s = 0; s < kBytesPerFrame / 2; ++s) {
                const auto value = static_cast<uint16_t>(samples[s]);
                target[2 * s] = static_cast<uint8_t>(value & 0xff);
                target[2 * s + 1] = static_cast<uint8_t>(value >> 8);
            }
        }
        return true;
    }

  private:
    CdioHandle cdio_;
    cdrom_drive_t* drive_ = nullptr;
    cdrom_paranoia_t* paranoia_ = nullptr;
    // The sector the next paranoia read returns without a seek; -1 when that is unknown.
    int32_t nextLsn_ = -1;
};

// Track 0 asks for the disc-wide field. No text, or no such field, gives an empty string.
std::string CdTextField(cdtext_t* text, cdtext_field_t field, track_t track) {
    const char* value = text ? cdtext_get_const(text, field, track) : nullptr;
    return value ? value : "";
}

// A string libcdio made for the caller, freed.
std::string TakeCdioString(char* text) {
    // A null from libcdio becomes an empty string.
    std::string taken = text ? text : "";
    cdio_free(text);
    return taken;
}

}  // namespace

// An empty path selects the drive libcdio reports as the default.
LibcdioPort::LibcdioPort(std::string devicePath, CdioDriver driver)
    : devicePath_(devicePath.empty() ? DefaultDevicePath() : std::move(devicePath)),
      driver_(driver) {
    InstallCdioLogHandler();
}

// An image has no tray, so it counts as ready when it opens as a bin/cue image and as holding no
// disc otherwise.
DriveStatus LibcdioPort::TrayStatus() {
    if (driver_ == CdioDriver::BinCueImage) {
        return OpenCdio(devicePath_, driver_) ? DriveStatus::Ready : DriveStatus::NoDisc;
    }
    // The descriptor is closed by DeviceFd on each return.
    DeviceFd fd(devicePath_);
    if (fd.get() < 0) {
        return DriveStatus::NotReady;
    }
    switch (ioctl(fd.get(), CDROM_DRIVE_STATUS, CDSL_CURRENT)) {
        case CDS_DISC_OK:
            return DriveStatus::Ready;
        case CDS_NO_DISC:
            return DriveStatus::NoDisc;
        case CDS_TRAY_OPEN:
            return DriveStatus::DoorOpen;
        default:  // CDS_DRIVE_NOT_READY, CDS_NO_INFO, or an ioctl that failed
            return DriveStatus::NotReady;
    }
}

// An image never reports a change. A drive that cannot be opened counts as unchanged.
bool LibcdioPort::KernelMediaChanged() {
    if (driver_ == CdioDriver::BinCueImage) {
        return false;
    }
    DeviceFd fd(devicePath_);
    return fd.get() >= 0 && ioctl(fd.get(), CDROM_MEDIA_CHANGED, CDSL_CURRENT) > 0;
}

std::optional<RawToc> LibcdioPort::ReadToc() {
    // A fresh handle each time: libcdio keeps the first table it read for the handle's life.
    CdioHandle cdio = OpenCdio(devicePath_, driver_);
    if (!cdio) {
        return std::nullopt;
    }
    const track_t first = cdio_get_first_track_num(cdio.get());
    const track_t count = cdio_get_num_tracks(cdio.get());
    // A disc with no tracks, or whose track numbers cannot be read, gives no table.
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        return std::nullopt;
    }
    RawToc toc;
    toc.firstTrack = first;
    // For example, first 1 and count 12 give tracks 1..12.
    toc.lastTrack = first + count - 1;
    for (int number = toc.firstTrack; number <= toc.lastTrack; ++number) {
        const auto track = static_cast<track_t>(number);
        const lsn_t start = cdio_get_track_lsn(cdio.get(), track);
        // One track without a start refuses the whole table.
        if (start == CDIO_INVALID_LSN) {
            return std::nullopt;
        }
        toc.tracks.push_back(RawTocTrack{
            .number = number,
            .audio = cdio_get_track_format(cdio.get(), track) == TRACK_FORMAT_AUDIO,
            .startLsn = start,
            .preEmphasis = cdio_get_track_preemphasis(cdio.get(), track) == CDIO_TRACK_FLAG_TRUE});
    }
    // The lead-out is read through libcdio's special track number. Range and order are checked
    // later by BuildDiscToc, not here.
    toc.leadOutLsn = cdio_get_track_lsn(cdio.get(), CDIO_CDROM_LEADOUT_TRACK);
    if (toc.leadOutLsn == CDIO_INVALID_LSN) {
        return std::nullopt;
    }
    return toc;
}

CdText LibcdioPort::ReadCdText() {
    CdText result;
    CdioHandle cdio = OpenCdio(devicePath_, driver_);
    if (!cdio) {
        return result;
    }
    // The handle owns the text, so it is not freed here; every field is copied into a std::string
    // before the handle is destroyed.
    cdtext_t* text = cdio_get_cdtext(cdio.get());  // owned by the handle
    if (!text) {
        return result;
    }
    result.discTitle = CdTextField(text, CDTEXT_FIELD_TITLE, 0);
    result.discPerformer = CdTextField(text, CDTEXT_FIELD_PERFORMER, 0);
    const track_t first = cdio_get_first_track_num(cdio.get());
    const track_t count = cdio_get_num_tracks(cdio.get());
    // When track numbers cannot be read, the disc fields are still returned, with empty track
    // lists.
    if (first != CDIO_INVALID_TRACK && count != CDIO_INVALID_TRACK) {
        // One entry per track, so trackTitles[k] belongs to track first + k.
        for (int number = first; number < first + count; ++number) {
            const auto track = static_cast<track_t>(number);
            result.trackTitles.push_back(CdTextField(text, CDTEXT_FIELD_TITLE, track));
            result.trackPerformers.push_back(CdTextField(text, CDTEXT_FIELD_PERFORMER, track));
        }
    }
    return result;
}

DiscCodes LibcdioPort::ReadCodes(const std::vector<int>& audioTracks) {
    DiscCodes codes;
    CdioHandle cdio = OpenCdio(devicePath_, driver_);
    if (!cdio) {
        return codes;
    }
    // Empty when the disc has no catalogue number.
    codes.catalog = TakeCdioString(cdio_get_mcn(cdio.get()));
    for (const int number : audioTracks) {
        // Numbers outside 1..99 are skipped.
        if (number < 1 || number > 99) {
            continue;
        }
        // isrcs grows to the largest number seen, indexed by number - 1, and gaps stay empty:
        // tracks {2, 5} give size 5, with only [1] and [4] filled.
        codes.isrcs.resize(std::max(codes.isrcs.size(), static_cast<size_t>(number)));
        codes.isrcs[static_cast<size_t>(number) - 1] =
            TakeCdioString(cdio_get_track_isrc(cdio.get(), static_cast<track_t>(number)));
    }
    return codes;
}

std::unique_ptr<CdromAudioReader> LibcdioPort::OpenAudioReader() {
    // The reader opens its own handle, separate from the ones the port's queries use.
    auto reader = std::make_unique<ParanoiaReader>(devicePath_, driver_);
    if (!reader->usable()) {
        return nullptr;
    }
    return reader;
}

bool LibcdioPort::Eject() {
    // Only ever on a device path: libcdio's eject on an image handle frees twice.
    if (driver_ == CdioDriver::BinCueImage) {
        return false;
    }
    // libcdio is given the path, not an open handle.
    return cdio_eject_media_drive(devicePath_.c_str()) == DRIVER_OP_SUCCESS;
}
