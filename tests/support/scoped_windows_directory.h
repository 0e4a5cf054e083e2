#pragma once
// A private Windows directory ($PLAVONA_WINDIR) for as long as the object lives: by default a
// fresh empty folder under the temporary directory; removed afterwards, and the variable put back
// as it was (set to its old value, or unset if it was unset).
#include <filesystem>
#include <optional>
#include <string>

class ScopedWindowsDirectory {
  public:
    ScopedWindowsDirectory();
    // At `path`, made if missing, removed afterwards just the same.
    explicit ScopedWindowsDirectory(const std::filesystem::path& path);
    ~ScopedWindowsDirectory();
    ScopedWindowsDirectory(const ScopedWindowsDirectory&) = delete;
    ScopedWindowsDirectory& operator=(const ScopedWindowsDirectory&) = delete;

    const std::filesystem::path& path() const { return path_; }

  private:
    void Enter();

    std::optional<std::string> previous_;
    std::filesystem::path path_;
};
