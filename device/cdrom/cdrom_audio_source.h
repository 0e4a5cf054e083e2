#pragma once
// The disc's audio from a physical drive. A drive reads garbage (and libcdio reports no error)
// past the lead-out, and a data track's sectors are not sound: both read as silence here, so the
// speakers never get anything that is not the disc's music.
#include <memory>

#include "device/cd_drive.h"
#include "device/cdrom/cdrom_port.h"

class CdromAudioSource : public DiscAudioSource {
  public:
    CdromAudioSource(std::unique_ptr<CdromAudioReader> reader, DiscToc toc);
    bool ReadFrames(DiscFrame first, int count, uint8_t* out) override;

  private:
    bool IsAudio(DiscFrame frame) const;

    std::unique_ptr<CdromAudioReader> reader_;
    DiscToc toc_;
};
