#pragma once
// A rip of the disc in a physical drive: the table of contents and CD-Text as the player reads
// them, the audio through libcdio-paranoia in full paranoia mode (every sector verified by
// overlapping reads, retried where they disagree), the drive's read offset applied.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "device/cdrom/cdrom_port.h"
#include "rip/rip_source.h"

class ParanoiaRipSource : public RipSource {
  public:
    // Null with `error` set when the drive cannot be opened or holds no disc. `driver` is the
    // device except in tests, which open a BIN/CUE image as the drive.
    static std::unique_ptr<ParanoiaRipSource> Open(const std::string& devicePath, int readOffset,
                                                   std::string& error,
                                                   CdioDriver driver = CdioDriver::Device);
    ~ParanoiaRipSource() override;

    const DiscToc& Toc() const override { return toc_; }
    std::vector<DiscFrame> PregapStarts() const override;
    RipRead Read(DiscFrame first, int count, uint8_t* out) override;
    std::string DriveName() const override { return name_; }
    std::string ReadMode() const override;
    int ReadOffset() const override { return readOffset_; }

  private:
    struct Handles;
    ParanoiaRipSource() = default;
    RipRead ReadSectors(int32_t lsn, int count, uint8_t* out);

    std::unique_ptr<Handles> handles_;
    DiscToc toc_;
    std::vector<DiscFrame> pregapStarts_;
    std::string name_;
    int readOffset_ = 0;
    int32_t nextLsn_ = -1;
    // The last sector read: with a read offset, each read begins in the sector the one before
    // ended in, and paranoia would verify it again after a seek back.
    int32_t lastLsn_ = -1;
    std::vector<uint8_t> lastSector_;
};

// Retries paranoia makes on one sector before it calls the sector unreadable.
constexpr int kParanoiaRetries = 20;
