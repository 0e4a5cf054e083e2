#pragma once
// A note that a library's data file was last seen holding no record the record check names, so
// that the player need not read all of a large file again at every start. It names the file as
// stat sees it (device, inode, size, modification and change times to the nanosecond): a write
// by anything else changes the change time, and the note then no longer fits.
//
// The notes live in $XDG_CACHE_HOME/plavona (else ~/.cache/plavona), one small file per data
// file, named after its canonical path. A cache folder that is missing, unreadable or unwritable
// only means that nothing is known clean.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct FileStamp {
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    int64_t changedNs = 0;

    bool operator==(const FileStamp&) const = default;
};

// The stamp of the file at `path` as it stands; none when it cannot be stat'ed.
std::optional<FileStamp> StampOfFile(const std::string& path);

// Where the note for the data file at `dataPath` is kept; empty when there is no cache folder.
std::filesystem::path CleanStampFile(const std::string& dataPath);

// True when the note for `dataPath` is there and fits the file as it stands now.
bool CleanStampFits(const std::string& dataPath);

// Notes the data file at `dataPath`, as it stands now, as holding only sound records. Quietly
// does nothing when the note cannot be written.
void KeepCleanStamp(const std::string& dataPath);

// Removes the note for `dataPath`, if any.
void DropCleanStamp(const std::string& dataPath);
