#pragma once
// The files a rip writes, behind a seam so that tests can make a disk fill up or a write fail
// at any byte. Every failure comes with words for the person: "the disk is full", ...
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class RipOutputFile {
  public:
    virtual ~RipOutputFile() = default;
    virtual bool Write(const uint8_t* bytes, size_t count) = 0;
    virtual bool Seek(uint64_t offset) = 0;
    virtual uint64_t Tell() const = 0;
    // Makes the file reach the disk and closes it; false when it did not.
    virtual bool Finish() = 0;
    virtual const std::string& Error() const = 0;
};

// Creates `path` (failing when it exists); null with `error` set when it cannot be created.
using RipFileOpener =
    std::function<std::unique_ptr<RipOutputFile>(const std::filesystem::path&, std::string& error)>;

std::unique_ptr<RipOutputFile> CreatePosixOutputFile(const std::filesystem::path& path,
                                                     std::string& error);

// Words for a failed file call, from its errno.
std::string FileErrorText(int error);
