#pragma once
// Which disc is in the virtual drive, kept in a small file of the Windows directory so that
// plavona-drive in another process can insert and eject while the player runs. The file holds
// "empty", or "disc " and the sheet's absolute path, and then, for a drive that reads digital
// audio like a drive with a read offset, a line "read-offset N" (samples), and for sectors that
// read wrongly "unreliable FROM TO some|always". It is replaced
// atomically, so a reader sees the old tray or the new one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <tuple>

std::filesystem::path DefaultDriveStateFile();

// The largest read offset a drive is made to have (real drives stay within about 1800 samples).
constexpr int kMaxDriveReadOffset = 5 * 588 * 10;

// Sectors that read wrongly, as on a scratched disc: on a share of the reads (a different wrong
// result each time), or on every read. Logical sectors, 0 the disc's first.
struct UnreliableSectors {
    int32_t from = 0, to = -1;  // none when to < from
    bool always = false;
    bool Holds(int32_t sector) const { return sector >= from && sector <= to; }
};

class DriveStateFile {
  public:
    explicit DriveStateFile(std::filesystem::path path);

    // The sheet in the tray (empty path: no disc). Reads the file only when it changed since the
    // last call, so asking at every poll costs one stat().
    const std::filesystem::path& Disc();
    bool Insert(const std::filesystem::path& cuePath, int readOffset = 0,
                UnreliableSectors unreliable = {});
    // The read offset the drive plays with, in samples (after Disc()).
    int ReadOffset() const { return readOffset_; }
    const UnreliableSectors& Unreliable() const { return unreliable_; }
    bool Eject();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path disc_;
    int readOffset_ = 0;
    UnreliableSectors unreliable_;
    std::optional<std::tuple<uint64_t, uint64_t, int64_t>> seen_;  // inode, size, time
};
