#include "platform/core/ini_profile.h"

#include <mutex>

#include "platform/core/atomic_file.h"
#include "platform/core/ini_document.h"
#include "platform/core/windows_directory.h"

namespace {

// One write at a time within the program, so that two writers cannot each read the old file and
// lose the other's change.
std::mutex& ProfileWriteMutex() {
    static std::mutex mutex;
    return mutex;
}

bool HasLineBreak(const std::string& text) {
    return text.find_first_of("\r\n") != std::string::npos;
}

}  // namespace

std::filesystem::path ProfilePath(const std::string& file) {
    const std::filesystem::path path(file);
    if (path.is_absolute() || path.has_parent_path()) {
        return path;
    }
    return WindowsDirectory() / path;
}

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file) {
    const FileContents contents = ReadWholeFile(ProfilePath(file));
    if (contents.status != FileReadStatus::Read) {
        return defaultValue;
    }
    return IniDocument(contents.bytes).Value(section, key).value_or(defaultValue);
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file) {
    // A line break in any part would smuggle extra lines (keys, sections) into the file; a ']' in
    // a section name or '=' in a key could never be read back as written.
    if (section.empty() || key.empty() || HasLineBreak(section) || HasLineBreak(key) ||
        HasLineBreak(value) || section.find(']') != std::string::npos ||
        key.find('=') != std::string::npos) {
        return false;
    }
    std::lock_guard lock(ProfileWriteMutex());
    const std::filesystem::path path = ProfilePath(file);
    const FileContents contents = ReadWholeFile(path);
    if (contents.status == FileReadStatus::Failed) {
        return false;  // rewriting a file we could not read would throw its contents away
    }
    IniDocument document(contents.bytes);
    document.SetValue(section, key, value);
    return ReplaceFileAtomically(path, document.Text());
}

std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue) {
    return GetPrivateProfileString(section, key, defaultValue, "WIN.INI");
}
