#pragma once
// Whole-file reads and crash-safe whole-file replacement: the new contents go to a temporary file
// in the same folder, reach the disk, and only then take the old file's name, so a reader sees
// either the old file or the new one, never a half-written one.
#include <filesystem>
#include <functional>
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

// The same for contents made piece by piece, so that a large file need not be held whole:
// `produce` hands each piece to the writer it is given, which returns false once a write failed.
// When `produce` returns false (or a write failed) the old file stays untouched.
using FilePieceWriter = std::function<bool(std::string_view piece)>;
bool ReplaceFileAtomicallyWith(const std::filesystem::path& path,
                               const std::function<bool(const FilePieceWriter& write)>& produce);
