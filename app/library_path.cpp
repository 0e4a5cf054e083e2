/*
 * Finds the library path from PLAVONA.INI: a stored folder gets /PLAVONA appended, unless the
 * stored value already equals the default path.
 */
#include "app/library_path.h"

#include "platform/core/ini_profile.h"
#include "platform/core/windows_directory.h"

std::string LibraryPathFromSettings() {
    const std::string windowsDirectory = WindowsDirectory().string();
    const std::string defaultPath = windowsDirectory + "/PLAVONA";
    const std::string value = GetPrivateProfileString("Plavona", "DbDirectory", "", "PLAVONA.INI");
    std::string path;
    if (value.empty()) {
        // The folder is stored, not the path, so on the next start the else branch appends
        // /PLAVONA and gives the same default path.
        WritePrivateProfileString("Plavona", "DbDirectory", windowsDirectory, "PLAVONA.INI");
        path = defaultPath;
    } else if (value == defaultPath) {
        // The value already names the library files, not their folder: no second PLAVONA.
        path = value;
    } else {
        path = value + "/PLAVONA";
    }
    return path;
}
