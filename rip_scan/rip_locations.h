#pragma once
// Where each disc's rip is, kept with the disc by whatever holds the library's per-disc facts.
// The scan tells it every disc it read, added or already known; the disc is named by its identity
// key in the library (25 characters, as the identity index holds it).
#include <filesystem>
#include <string>

class RipLocations {
  public:
    virtual ~RipLocations() = default;
    // `rip` is the sheet, or the folder of per-track files. False when it could not be kept.
    virtual bool KeepRipLocation(const std::string& identityKey,
                                 const std::filesystem::path& rip) = 0;
};
