#include "library/library_location.h"

#include "platform/core/ini_profile.h"
#include "platform/core/windows_directory.h"

std::string DefaultLibraryPath() {
    const std::string windowsDirectory = WindowsDirectory().string();
    const std::string defaultPath = windowsDirectory + "/PLAVONA";
    const std::string value = GetPrivateProfileString("Plavona", "DbDirectory", "", "PLAVONA.INI");
    if (value.empty()) {
        WritePrivateProfileString("Plavona", "DbDirectory", windowsDirectory, "PLAVONA.INI");
        return defaultPath;
    }
    // A value that already names the files, not their folder, gets no second PLAVONA.
    return value == defaultPath ? value : value + "/PLAVONA";
}
