#pragma once
// Private profile files (PLAVONA.INI, SYSTEM.INI, WIN.INI) with the semantics of Windows:
// sections and keys match without regard to case, a missing file or key gives the default, and a
// write keeps every other line of the file and replaces the file atomically.
#include <filesystem>
#include <string>

// GetPrivateProfileString: `file` is a bare name ("PLAVONA.INI") looked up in the Windows
// directory, or a path.
std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& defaultValue, const std::string& file);
// WritePrivateProfileString: creates the file, section or key as needed. False when the file
// cannot be written.
bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& file);
// GetProfileString reads WIN.INI.
std::string GetProfileString(const std::string& section, const std::string& key,
                             const std::string& defaultValue);

std::filesystem::path ProfilePath(const std::string& file);
