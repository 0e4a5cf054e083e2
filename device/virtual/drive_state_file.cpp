/*
 * Keeps the virtual tray in one small text file: Insert and Eject rewrite the whole file through
 * ReplaceFileAtomically, and Disc parses it back. Disc caches the disc path, read offset and
 * unreliable range it parsed. It reads the file again only when the file's inode, size or
 * modification time differ from the stamp of the last parse, so ReadOffset and Unreliable report
 * what the latest Disc call found.
 */
#include "device/virtual/drive_state_file.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <tuple>

#include "platform/core/atomic_file.h"
#include "platform/core/windows_directory.h"

namespace fs = std::filesystem;

fs::path DefaultDriveStateFile() {
    return WindowsDirectory() / "VIRTUALCD.TRAY";
}

DriveStateFile::DriveStateFile(fs::path path) : path_(std::move(path)) {}

const fs::path& DriveStateFile::Disc() {
    struct stat info {};
    // A missing or unreadable file counts as an empty tray, and the stamp is dropped so that a
    // file appearing later is parsed.
    if (::stat(path_.c_str(), &info) != 0) {
        seen_.reset();
        disc_.clear();
        return disc_;
    }
    // The inode is part of the stamp, so a file replaced with the same size and time still counts
    // as changed when its inode differs.
    const auto stamp =
        std::make_tuple(static_cast<uint64_t>(info.st_ino), static_cast<uint64_t>(info.st_size),
                        int64_t{info.st_mtim.tv_sec} * 1'000'000'000 + info.st_mtim.tv_nsec);
    if (seen_ && *seen_ == stamp) {
        return disc_;
    }
    seen_ = stamp;
    disc_.clear();
    // Reset before parsing so that lines of an older file never outlive it.
    readOffset_ = 0;
    unreliable_ = {};
    const FileContents contents = ReadWholeFile(path_);
    // Anything not starting with "disc ", such as "empty", leaves the tray empty; the stamp is
    // still kept, so it is not read again until it changes.
    if (contents.status != FileReadStatus::Read || contents.bytes.rfind("disc ", 0) != 0) {
        return disc_;
    }
    std::istringstream lines(contents.bytes.substr(5));
    std::string line;
    std::getline(lines, line);
    // Trailing carriage returns are stripped so that a sheet path written with CRLF endings names
    // the right file.
    while (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    disc_ = line;
    while (std::getline(lines, line)) {
        int offset = 0;
        // An offset beyond kMaxDriveReadOffset (29400) is ignored, so "read-offset 30000" keeps 0;
        // a later valid line overrides an earlier one.
        if (std::sscanf(line.c_str(), "read-offset %d", &offset) == 1 &&
            std::abs(offset) <= kMaxDriveReadOffset) {
            readOffset_ = offset;
        }
        int from = 0, to = 0;
        char how[8] = {};
        // %7s fits how[8]; any word but "always" means some reads, and a range with to < from or a
        // negative from is ignored.
        if (std::sscanf(line.c_str(), "unreliable %d %d %7s", &from, &to, how) == 3 && from >= 0 &&
            to >= from) {
            unreliable_ = {from, to, std::string(how) == "always"};
        }
    }
    return disc_;
}

bool DriveStateFile::Insert(const fs::path& cuePath, int readOffset, UnreliableSectors unreliable) {
    std::error_code ec;
    const fs::path absolute = fs::absolute(cuePath, ec);
    if (ec) {
        return false;
    }
    // The path is made absolute and normalised so that a reader in another working directory finds
    // the same sheet.
    std::string text = "disc " + absolute.lexically_normal().string() + "\n";
    if (readOffset != 0) {
        text += "read-offset " + std::to_string(readOffset) + "\n";
    }
    // The default range (from 0, to -1) writes no line.
    if (unreliable.to >= unreliable.from) {
        text += "unreliable " + std::to_string(unreliable.from) + " " +
                std::to_string(unreliable.to) + (unreliable.always ? " always\n" : " some\n");
    }
    return ReplaceFileAtomically(path_, text);
}

bool DriveStateFile::Eject() {
    return ReplaceFileAtomically(path_, "empty\n");
}
