#pragma once
// A physical drive. Everything here is plain logic over a CdromPort: OpenCdromDrive gives it
// the libcdio port, tests give it a fake.
#include <memory>
#include <optional>
#include <string>

#include "device/cd_drive.h"
#include "device/cdrom/cdrom_port.h"

class CdromDrive : public CdDrive {
  public:
    explicit CdromDrive(std::unique_ptr<CdromPort> port);

    DriveStatus Status() override;
    std::optional<DiscToc> Toc() override;
    std::unique_ptr<DiscAudioSource> OpenAudio() override;
    bool MediaChanged() override;
    bool Eject() override;
    // The catalogue number and ISRCs the subchannel gives for the disc's audio tracks; a code
    // not shaped as one (13 digits, not all zeros; 12 letters and digits) is left out.
    DiscCodes SubchannelCodes();

  private:
    void ForgetDisc();

    std::unique_ptr<CdromPort> port_;
    std::optional<DiscToc> toc_;
    bool sawNoDisc_ = false;  // since the last MediaChanged(), the drive was empty or open
};

// The drive at `devicePath` (empty: the system's default drive, /dev/cdrom on most machines).
// Never null: where no drive answers, Status() is NotReady, so the MCI layer reports the drive
// not ready and opens it again at its next poll, as it would for a drive still spinning up.
// `driver` is the device except in tests, which open a BIN/CUE image as the drive.
std::unique_ptr<CdDrive> OpenCdromDrive(const std::string& devicePath,
                                        CdioDriver driver = CdioDriver::Device);
