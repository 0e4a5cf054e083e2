// Where the library's files are: the DbDirectory setting, or the Windows directory, written back.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "library/library_location.h"
#include "platform/core/ini_profile.h"
#include "support/scoped_windows_directory.h"

namespace {

TEST(LibraryPath, WithoutDbDirectoryTheWindowsDirectoryIsWrittenAndUsed) {
    ScopedWindowsDirectory windir;
    EXPECT_EQ(DefaultLibraryPath(), windir.path().string() + "/PLAVONA");
    EXPECT_EQ(GetPrivateProfileString("Plavona", "DbDirectory", "", "PLAVONA.INI"),
              windir.path().string());
    // The written key names the same place at the next start.
    EXPECT_EQ(DefaultLibraryPath(), windir.path().string() + "/PLAVONA");
}

TEST(LibraryPath, DbDirectoryNamesTheFolderOfTheLibraryFiles) {
    ScopedWindowsDirectory windir;
    const std::string defaultPath = windir.path().string() + "/PLAVONA";
    const std::pair<std::string, std::string> cases[] = {
        {"/srv/music", "/srv/music/PLAVONA"},
        {defaultPath, defaultPath},  // already the library itself: no second PLAVONA
        {defaultPath + "X", defaultPath + "X/PLAVONA"},
    };
    for (const auto& [setting, expected] : cases) {
        WritePrivateProfileString("Plavona", "DbDirectory", setting, "PLAVONA.INI");
        EXPECT_EQ(DefaultLibraryPath(), expected) << setting;
    }
}

}  // namespace
