/*
 * Puts the CdDrive interface on a CdromPort, caching the table of contents between calls. Status
 * forgets the cached disc whenever the tray is empty or open and marks that it saw no disc.
 * MediaChanged combines that mark with the kernel's one-shot change flag, so a disc taken out and
 * put back between two calls is reported once. OpenAudio and SubchannelCodes build on Toc, which
 * reads and caches the table and its CD-Text.
 */
#include "device/cdrom/cdrom_drive.h"

#include <algorithm>

#include "device/cdrom/cdrom_audio_source.h"
#include "device/cdrom/cdrom_toc.h"
#include "device/cdrom/libcdio_port.h"

CdromDrive::CdromDrive(std::unique_ptr<CdromPort> port) : port_(std::move(port)) {}

// Dropping the table forces a fresh read, and sawNoDisc_ makes the next Ready MediaChanged report
// a change.
void CdromDrive::ForgetDisc() {
    toc_.reset();
    sawNoDisc_ = true;
}

DriveStatus CdromDrive::Status() {
    const DriveStatus status = port_->TrayStatus();
    if (status == DriveStatus::NoDisc || status == DriveStatus::DoorOpen) {
        ForgetDisc();
    }
    return status;
}

std::optional<DiscToc> CdromDrive::Toc() {
    // Status runs first, so an empty drive also clears the cache.
    if (Status() != DriveStatus::Ready) {
        return std::nullopt;
    }
    if (port_->KernelMediaChanged()) {
        // Someone else's MediaChanged() would miss this: remember it for ours.
        ForgetDisc();
    }
    // A failed read leaves toc_ empty, so the next call tries again.
    if (!toc_) {
        const std::optional<RawToc> raw = port_->ReadToc();
        if (raw) {
            toc_ = BuildDiscToc(*raw);
        }
        if (toc_) {
            toc_->text = port_->ReadCdText();
            // One text per track keeps the device's lookups by track position in range.
            toc_->text.trackTitles.resize(toc_->tracks.size());
            toc_->text.trackPerformers.resize(toc_->tracks.size());
        }
    }
    return toc_;
}

namespace {

// Drives answer with zeros, blanks or garbage where a disc has no code: only well-shaped ones
// count.
bool ShapedCode(const std::string& code, size_t length, bool letters) {
    // For example, "0000000000000" is rejected as a catalogue number, while "USABC1234567" passes
    // as an ISRC.
    if (code.size() != length || code == std::string(length, '0')) {
        return false;
    }
    return std::all_of(code.begin(), code.end(), [letters](char c) {
        return (c >= '0' && c <= '9') || (letters && c >= 'A' && c <= 'Z');
    });
}

}  // namespace

DiscCodes CdromDrive::SubchannelCodes() {
    DiscCodes codes;
    const std::optional<DiscToc> toc = Toc();
    if (!toc) {
        return codes;
    }
    // Only audio tracks are asked about, because only they carry ISRCs.
    std::vector<int> audio;
    for (const TocTrack& track : toc->tracks) {
        if (track.audio) {
            audio.push_back(track.number);
        }
    }
    const DiscCodes read = port_->ReadCodes(audio);
    if (ShapedCode(read.catalog, 13, false)) {
        codes.catalog = read.catalog;
    }
    for (const int number : audio) {
        // isrcs is indexed by track number minus one. It grows only as far as the highest track
        // kept, and any gaps stay empty strings.
        const size_t at = static_cast<size_t>(number) - 1;
        if (at < read.isrcs.size() && ShapedCode(read.isrcs[at], 12, true)) {
            codes.isrcs.resize(std::max(codes.isrcs.size(), at + 1));
            codes.isrcs[at] = read.isrcs[at];
        }
    }
    return codes;
}

std::unique_ptr<DiscAudioSource> CdromDrive::OpenAudio() {
    const std::optional<DiscToc> toc = Toc();
    if (!toc) {
        return nullptr;
    }
    std::unique_ptr<CdromAudioReader> reader = port_->OpenAudioReader();
    if (!reader) {
        return nullptr;
    }
    // The source gets its own reader and its own copy of the table, so the audio thread shares
    // neither with status calls.
    return std::make_unique<CdromAudioSource>(std::move(reader), *toc);
}

bool CdromDrive::MediaChanged() {
    const DriveStatus status = Status();
    // The kernel's flag is one-shot, so the cache is dropped as soon as it is seen.
    bool changed = port_->KernelMediaChanged();
    if (changed) {
        toc_.reset();
    }
    // An empty or open drive that is Ready again counts as changed even without the kernel's flag.
    // The mark is kept until a disc is Ready, so the report waits for one.
    if (status == DriveStatus::Ready && sawNoDisc_) {
        changed = true;
        sawNoDisc_ = false;
    }
    return changed;
}

bool CdromDrive::Eject() {
    // Forgetting before the eject means the next Ready disc is reported as changed, whether or not
    // the eject succeeds.
    ForgetDisc();
    return port_->Eject();
}

std::unique_ptr<CdDrive> OpenCdromDrive(const std::string& devicePath, CdioDriver driver) {
    return std::make_unique<CdromDrive>(std::make_unique<LibcdioPort>(devicePath, driver));
}
