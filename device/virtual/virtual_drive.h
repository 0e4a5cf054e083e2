#pragma once
// The drive that holds a disc image. What is in its tray is the drive state file, which another
// process may change at any time; the drive looks at it (one stat()) whenever it is asked its
// status. An image whose files vanish or change is read again, and while it cannot be read the
// drive reports no disc.
#include <filesystem>
#include <optional>

#include "device/cd_drive.h"
#include "device/virtual/disc_image.h"
#include "device/virtual/drive_state_file.h"

class VirtualDrive : public CdDrive {
  public:
    VirtualDrive();  // the tray of the Windows directory
    explicit VirtualDrive(std::filesystem::path stateFile);

    DriveStatus Status() override;
    std::optional<DiscToc> Toc() override;
    std::unique_ptr<DiscAudioSource> OpenAudio() override;
    bool MediaChanged() override;
    bool Eject() override;

    // Why the disc in the tray cannot be read (empty when it can, or the tray is empty).
    const std::string& Problem() const { return problem_; }

  private:
    void Follow();

    DriveStateFile tray_;
    std::optional<DiscImage> image_;
    std::string problem_;
    uint64_t generation_ = 0;  // counts the discs the drive has seen come and go
    uint64_t reportedGeneration_ = 0;
};
