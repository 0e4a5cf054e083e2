#pragma once
// The physical drive through libcdio (table of contents, CD-TEXT, ISRCs and catalogue number,
// audio read with paranoia
// error correction, eject) and the kernel's cdrom ioctls (tray status, media changed).
// libcdio's names clash with libcue's (cdtext_get): this file and its .cpp are the only ones
// that include libcdio.
#include <string>

#include "device/cdrom/cdrom_port.h"

class LibcdioPort : public CdromPort {
  public:
    explicit LibcdioPort(std::string devicePath, CdioDriver driver = CdioDriver::Device);

    DriveStatus TrayStatus() override;
    bool KernelMediaChanged() override;
    std::optional<RawToc> ReadToc() override;
    CdText ReadCdText() override;
    DiscCodes ReadCodes(const std::vector<int>& audioTracks) override;
    std::unique_ptr<CdromAudioReader> OpenAudioReader() override;
    bool Eject() override;

    const std::string& DevicePath() const { return devicePath_; }

  private:
    std::string devicePath_;
    CdioDriver driver_;
};
