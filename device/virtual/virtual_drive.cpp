/*
 * Keeps the loaded image in step with the tray's state file. Only Status calls Follow, so Toc and
 * OpenAudio use whatever image the last Status left. Each change of disc bumps generation_, and
 * MediaChanged reports it once.
 */
#include "device/virtual/virtual_drive.h"

#include "device/virtual/image_audio_source.h"

VirtualDrive::VirtualDrive() : VirtualDrive(DefaultDriveStateFile()) {}

VirtualDrive::VirtualDrive(std::filesystem::path stateFile) : tray_(std::move(stateFile)) {}

void VirtualDrive::Follow() {
    const std::filesystem::path& disc = tray_.Disc();
    if (disc.empty()) {
        problem_.clear();
        // An empty tray counts as a change only if an image was loaded before.
        if (image_) {
            image_.reset();
            ++generation_;
        }
        return;
    }
    // The same sheet with unchanged files is kept as it is, without reading it again.
    if (image_ && image_->cuePath == disc && ImageFilesUnchanged(*image_)) {
        return;
    }
    DiscImageResult loaded = LoadDiscImage(disc);
    // A failed load after a failed load, or after an empty tray, changes nothing the caller can
    // see, so it is not counted.
    if (image_ || loaded.image) {
        ++generation_;
    }
    image_ = std::move(loaded.image);
    problem_ = std::move(loaded.error);
}

DriveStatus VirtualDrive::Status() {
    Follow();
    return image_ ? DriveStatus::Ready : DriveStatus::NoDisc;
}

std::optional<DiscToc> VirtualDrive::Toc() {
    if (!image_) {
        return std::nullopt;
    }
    return image_->toc;
}

std::unique_ptr<DiscAudioSource> VirtualDrive::OpenAudio() {
    if (!image_) {
        return nullptr;
    }
    return std::make_unique<ImageAudioSource>(*image_);
}

bool VirtualDrive::MediaChanged() {
    // Returns true once for any number of changes since the previous call.
    const bool changed = generation_ != reportedGeneration_;
    reportedGeneration_ = generation_;
    return changed;
}

bool VirtualDrive::Eject() {
    // Dropped at once, so Toc and OpenAudio see no disc even before the next Status.
    image_.reset();
    ++generation_;
    return tray_.Eject();
}
