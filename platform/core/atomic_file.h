#pragma once
// Whole-file reads and crash-safe whole-file replacement: the new contents go to a temporary file
// in the same folder, reach the disk, and only then take the old file's name, so a reader sees
// either the old file or the new one, never a half-written one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

enum class FileReadStatus { Read, Missing, Failed };

struct FileContents {
    FileReadStatus status = FileReadStatus::Missing;
    std::string bytes;
};

FileContents ReadWholeFile(const std::filesystem::path& path);

// False (and the old file untouched) when any step fails. A replaced file keeps its permissions.
bool ReplaceFileAtomically(const std::filesystem::path& path, std::string_view bytes);
