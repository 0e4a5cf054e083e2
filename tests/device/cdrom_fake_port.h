#pragma once
// A drive for the tests above libcdio: its tray, table of contents, CD-TEXT and audio are set by
// the test, and it counts what it was asked.
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "device/cdrom/cdrom_port.h"

namespace cdrom_test {

struct FakeDisc {
    DriveStatus tray = DriveStatus::Ready;
    bool kernelChanged = false;
    std::optional<RawToc> toc;
    CdText text;
    DiscCodes codes;              // as the subchannel gives them
    std::vector<int> codesAsked;  // the tracks of the last ReadCodes
    std::set<int32_t> badSectors;
    int tocReads = 0, ejects = 0;
    std::vector<std::pair<int32_t, int>> audioReads;  // (lsn, count)
};

// Sector `lsn` is filled with the byte (lsn % 251) + 1, never 0, so silence stands out.
inline uint8_t SectorByte(int32_t lsn) {
    return static_cast<uint8_t>(lsn % 251 + 1);
}

class FakeReader : public CdromAudioReader {
  public:
    explicit FakeReader(FakeDisc& disc) : disc_(disc) {}
    bool ReadSectors(int32_t lsn, int count, uint8_t* out) override {
        disc_.audioReads.emplace_back(lsn, count);
        for (int i = 0; i < count; ++i) {
            if (disc_.badSectors.count(lsn + i)) {
                return false;
            }
            std::memset(out + static_cast<size_t>(i) * kBytesPerFrame, SectorByte(lsn + i),
                        kBytesPerFrame);
        }
        return true;
    }

  private:
    FakeDisc& disc_;
};

class FakePort : public CdromPort {
  public:
    explicit FakePort(FakeDisc& disc) : disc_(disc) {}
    DriveStatus TrayStatus() override { return disc_.tray; }
    bool KernelMediaChanged() override { return std::exchange(disc_.kernelChanged, false); }
    std::optional<RawToc> ReadToc() override {
        ++disc_.tocReads;
        return disc_.toc;
    }
    CdText ReadCdText() override { return disc_.text; }
    DiscCodes ReadCodes(const std::vector<int>& audioTracks) override {
        disc_.codesAsked = audioTracks;
        return disc_.codes;
    }
    std::unique_ptr<CdromAudioReader> OpenAudioReader() override {
        return std::make_unique<FakeReader>(disc_);
    }
    bool Eject() override {
        ++disc_.ejects;
        disc_.tray = DriveStatus::DoorOpen;
        return true;
    }

  private:
    FakeDisc& disc_;
};

// Two audio tracks of 1000 and 500 sectors, or a data track first when asked.
inline RawToc TwoTracks(bool dataFirst = false) {
    return RawToc{.firstTrack = 1,
                  .lastTrack = 2,
                  .tracks = {{.number = 1, .audio = !dataFirst, .startLsn = 0},
                             {.number = 2, .audio = true, .startLsn = 1000}},
                  .leadOutLsn = 1500};
}

}  // namespace cdrom_test
