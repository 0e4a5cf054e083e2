#include "platform/core/windows_directory.h"

#include <cstdlib>
#include <system_error>

std::filesystem::path WindowsDirectory() {
    std::filesystem::path dir;
    if (const char* windir = std::getenv("PLAVONA_WINDIR"); windir != nullptr && *windir != '\0') {
        dir = windir;
    } else if (const char* config = std::getenv("XDG_CONFIG_HOME");
               config != nullptr && *config != '\0') {
        dir = std::filesystem::path(config) / "plavona";
    } else {
        const char* home = std::getenv("HOME");
        dir = std::filesystem::path(home != nullptr ? home : ".") / ".config" / "plavona";
    }
    std::error_code ignored;  // a folder that cannot be made shows up when a file is opened there
    std::filesystem::create_directories(dir, ignored);
    return dir;
}
