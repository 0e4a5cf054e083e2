#pragma once
// Which disc is in the virtual drive, kept in a small file of the Windows directory so that
// plavona-drive in another process can insert and eject while the player runs. The file holds one
// line: "empty", or "disc " and the sheet's absolute path. It is replaced atomically, so a reader
// sees the old tray or the new one.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <tuple>

std::filesystem::path DefaultDriveStateFile();

class DriveStateFile {
  public:
    explicit DriveStateFile(std::filesystem::path path);

    // The sheet in the tray (empty path: no disc). Reads the file only when it changed since the
    // last call, so asking at every poll costs one stat().
    const std::filesystem::path& Disc();
    bool Insert(const std::filesystem::path& cuePath);
    bool Eject();
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
    std::filesystem::path disc_;
    std::optional<std::tuple<uint64_t, uint64_t, int64_t>> seen_;  // inode, size, time
};
