/*
 * Tests the profile-file functions against files in a private Windows directory made for each test
 * by ScopedWindowsDirectory. Lookups match section and key names without regard to case, ignore
 * surrounding blanks, honour quotes and skip comment lines. A missing entry or an unreadable file
 * yields the caller's default. A write changes only its own line, keeps the file's line breaks,
 * byte-order mark and key spelling, and refuses text that would form new lines or sections. It
 * replaces the file as a new inode with the old permissions and leaves no temporary file. When a
 * write cannot finish, the old bytes stay as they were. WindowsDirectory picks its folder from
 * PLAVONA_WINDIR first, then XDG_CONFIG_HOME.
 */
#include "platform/core/ini_profile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/core/windows_directory.h"
#include "support/scoped_windows_directory.h"

namespace {

// A private Windows directory per test, so profile files never touch the user's own.
class ProfileFiles : public ::testing::Test {
  protected:
    ScopedWindowsDirectory windir_;
    // This member depends on declaration order: windir_ is declared first, so it exists before its
    // path is read here.
    std::filesystem::path dir_ = windir_.path();
    void Write(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // the code under test reads it. Binary mode writes CR LF exactly as given.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
};

struct LookupCase {
    const char* section;
    const char* key;
    const char* expected;
};

TEST_F(ProfileFiles, LooksUpSectionsAndKeysWithoutRegardToCase) {
    // The file mixes the cases under test: trailing blanks after a value, a quoted value with
    // inner spaces, a commented-out key, an empty value, and a section name padded with blanks.
    Write("PLAVONA.INI",
          "; settings\n"
          "[Plavona]\n"
          "DbDirectory = /music/lib  \n"
          "Quoted=\"  spaced  \"\n"
          ";Hidden=commented out\n"
          "Empty=\n"
          "[  Other Section ]\n"
          "dbdirectory=other\n");
    // Blanks around the requested names are ignored. ";Hidden" is not a section. An empty value
    // yields "" rather than the default.
    const LookupCase cases[] = {
        {"Plavona", "DbDirectory", "/music/lib"},
        {"PLAVONA", "dbdirectory", "/music/lib"},
        {" plavona ", " DBDIRECTORY ", "/music/lib"},
        {"Plavona", "Quoted", "  spaced  "},
        {"Plavona", "Hidden", "default"},
        {";Hidden", "Hidden", "default"},
        {"Plavona", "Empty", ""},
        {"Plavona", "Missing", "default"},
        {"other section", "DbDirectory", "other"},
        {"Nowhere", "DbDirectory", "default"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetPrivateProfileString(c.section, c.key, "default", "PLAVONA.INI"), c.expected)
            << "[" << c.section << "] " << c.key;
    }
}

TEST_F(ProfileFiles, KeyOfAnotherSectionIsNotFound) {
    Write("SYSTEM.INI", "[drivers]\nCDAudio=cdrom\n[MCI]\nWaveAudio=mciwave.drv\n");
    // CDAudio exists only under [drivers], so asking for it under [MCI] must fall back to the
    // default.
    EXPECT_EQ(GetPrivateProfileString("MCI", "CDAudio", "", "SYSTEM.INI"), "");
    EXPECT_EQ(GetPrivateProfileString("drivers", "CDAudio", "", "SYSTEM.INI"), "cdrom");
}

TEST_F(ProfileFiles, MissingFileGivesDefaultAndIsNotCreatedByReading) {
    EXPECT_EQ(GetPrivateProfileString("Plavona", "DbDirectory", "fallback", "PLAVONA.INI"),
              "fallback");
    // Reading a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "PLAVONA.INI"));
}

TEST_F(ProfileFiles, GetProfileStringReadsWinIni) {
    Write("WIN.INI", "[windows]\r\ndevice=PDF,PDF,FILE:\r\n");
    // WIN.INI is read from the same folder, and CR LF line breaks are handled. "Windows" and
    // "Device" match "windows" and "device".
    EXPECT_EQ(GetProfileString("Windows", "Device", ""), "PDF,PDF,FILE:");
}

TEST_F(ProfileFiles, BareNameIsInWindowsDirectoryAndPathIsTakenAsGiven) {
    EXPECT_EQ(ProfilePath("PLAVONA.INI"), dir_ / "PLAVONA.INI");
    const auto elsewhere = dir_ / "sub" / "X.INI";
    // A name that already includes a folder is used unchanged.
    EXPECT_EQ(ProfilePath(elsewhere.string()), elsewhere);
    std::filesystem::create_directories(dir_ / "sub");
    ASSERT_TRUE(WritePrivateProfileString("a", "b", "c", elsewhere.string()));
    EXPECT_EQ(GetPrivateProfileString("A", "B", "", elsewhere.string()), "c");
    // The file was written at the given path, not at its bare name inside the Windows directory.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "X.INI"));
}

TEST_F(ProfileFiles, WriteCreatesFileSectionAndKey) {
    ASSERT_TRUE(WritePrivateProfileString("Plavona", "DbDirectory", "/srv/cd", "PLAVONA.INI"));
    // A new file gets the section header and the key on LF-terminated lines.
    EXPECT_EQ(Read("PLAVONA.INI"), "[Plavona]\nDbDirectory=/srv/cd\n");
    EXPECT_EQ(GetPrivateProfileString("plavona", "dbdirectory", "", "PLAVONA.INI"), "/srv/cd");
}

struct WriteCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST_F(ProfileFiles, WriteChangesOnlyItsOwnLine) {
    // In the first case, the old value's trailing "; x" is replaced along with it, but full-line
    // comments stay. New sections are appended after a blank line. New keys go after the section's
    // last entry. Line breaks follow the file's CR LF.
    const WriteCase cases[] = {
        {"replaces value, keeps file's key spelling and comments",
         "; top\n[Plavona]\nDBDIRECTORY=old ; x\nTool1=a\n\n[Other]\nk=v\n", "plavona",
         "DbDirectory", "new", "; top\n[Plavona]\nDBDIRECTORY=new\nTool1=a\n\n[Other]\nk=v\n"},
        {"adds key after section's last entry, before the blank line",
         "[Plavona]\nTool1=a\n\n[Other]\nk=v\n", "Plavona", "Tool2", "b",
         "[Plavona]\nTool1=a\nTool2=b\n\n[Other]\nk=v\n"},
        {"adds key to the last section", "[A]\nx=1\n[B]\ny=2\n", "b", "z", "3",
         "[A]\nx=1\n[B]\ny=2\nz=3\n"},
        {"adds missing section at the end after a blank line", "[A]\nx=1\n", "New", "k", "v",
         "[A]\nx=1\n\n[New]\nk=v\n"},
        {"keeps CR LF line breaks", "[A]\r\nx=1\r\n; note\r\n", "A", "x", "2",
         "[A]\r\nx=2\r\n; note\r\n"},
        {"new lines get the file's CR LF", "[A]\r\nx=1\r\n", "B", "y", "2",
         "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"},
        {"file without final line break", "[A]\nx=1", "A", "y", "2", "[A]\nx=1\ny=2\n"},
        {"commented key is not the key", "[A]\n;x=1\n", "A", "x", "2", "[A]\n;x=1\nx=2\n"},
        {"empty value", "[A]\nx=1\n", "A", "X", "", "[A]\nx=\n"},
        {"keeps a UTF-8 byte-order mark and finds the section behind it", "\xEF\xBB\xBF[A]\nx=1\n",
         "a", "x", "2", "\xEF\xBB\xBF[A]\nx=2\n"},
    };
    for (const auto& c : cases) {
        // Each case rewrites T.INI first, so no case sees what an earlier case wrote.
        Write("T.INI", c.before);
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, "T.INI")) << c.name;
        EXPECT_EQ(Read("T.INI"), c.after) << c.name;
    }
}

TEST_F(ProfileFiles, WriteRefusesTextThatWouldAddLinesAndLeavesFileAlone) {
    const std::string before = "[Plavona]\nDbDirectory=/a\n";
    Write("PLAVONA.INI", before);
    EXPECT_FALSE(
        WritePrivateProfileString("Plavona", "DbDirectory", "/b\n[Evil]\nx=1", "PLAVONA.INI"));
    EXPECT_FALSE(WritePrivateProfileString("Plavona", "Db\rDirectory", "/b", "PLAVONA.INI"));
    EXPECT_FALSE(WritePrivateProfileString("Pla]vona", "DbDirectory", "/b", "PLAVONA.INI"));
    EXPECT_FALSE(WritePrivateProfileString("Plavona", "Db=Directory", "/b", "PLAVONA.INI"));
    EXPECT_FALSE(WritePrivateProfileString("", "DbDirectory", "/b", "PLAVONA.INI"));
    EXPECT_EQ(Read("PLAVONA.INI"), before);
}

TEST_F(ProfileFiles, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    Write("PLAVONA.INI", "[Plavona]\nDbDirectory=/a\n");
    ::chmod((dir_ / "PLAVONA.INI").c_str(), 0600);
    struct stat before {};
    ASSERT_EQ(::stat((dir_ / "PLAVONA.INI").c_str(), &before), 0);

    ASSERT_TRUE(WritePrivateProfileString("Plavona", "DbDirectory", "/b", "PLAVONA.INI"));

    struct stat after {};
    ASSERT_EQ(::stat((dir_ / "PLAVONA.INI").c_str(), &after), 0);
    // A different inode shows the write produced a new file in place of the old one rather than
    // overwriting its bytes.
    EXPECT_NE(before.st_ino, after.st_ino) << "written in place instead of replaced";
    EXPECT_EQ(after.st_mode & 0777, 0600u);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) {
        ++entries;
    }
    // The only entry left in the folder is the profile itself, so no scratch file remains.
    EXPECT_EQ(entries, 1);
}

TEST_F(ProfileFiles, WriteFailsWithoutHarmWhenFolderIsReadOnly) {
    if (::geteuid() == 0) {
        // Folder permissions do not stop root, so the failure this test expects would not happen.
        GTEST_SKIP() << "root writes into read-only folders";
    }
    const std::string before = "[A]\nx=1\n";
    Write("A.INI", before);
    // The folder becomes read-and-enter only while the file stays writable. The write fails
    // because it cannot create its new file in the folder.
    std::filesystem::permissions(
        dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", "A.INI"));
    // Write access is restored so the folder can be read from and cleaned up afterwards.
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    EXPECT_EQ(Read("A.INI"), before);
}

// A write that cannot finish (here: the file size limit hits it half way) must leave the old
// file whole and no temporary file behind.
TEST_F(ProfileFiles, FailedWriteLeavesOldFileWhole) {
    const std::string before = "[Plavona]\nDbDirectory=/a\n";
    Write("PLAVONA.INI", before);
    struct rlimit oldLimit {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
    // Ignoring SIGXFSZ makes the oversized write fail with an error instead of killing the test
    // process.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = oldLimit;
    // The old file is 25 bytes, so the cap is 29 bytes. The new content needs 10 + 12 + 200 + 1 =
    // 223 bytes, so the write hits the cap part way through.
    small.rlim_cur = before.size() + 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written =
        WritePrivateProfileString("Plavona", "DbDirectory", std::string(200, 'x'), "PLAVONA.INI");
    ::setrlimit(RLIMIT_FSIZE, &oldLimit);
    // The old limit and signal handler are restored before any expectation runs, so a failed check
    // cannot leave them changed.
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(Read("PLAVONA.INI"), before);
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_)) {
        ++entries;
    }
    EXPECT_EQ(entries, 1);
}

TEST_F(ProfileFiles, WriteIntoMissingFolderFails) {
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", (dir_ / "no" / "A.INI").string()));
    // Writing into a missing folder must not create that folder.
    EXPECT_FALSE(std::filesystem::exists(dir_ / "no"));
}

TEST_F(ProfileFiles, UnreadableFileIsNeitherReadNorOverwritten) {
    // A folder stands where the file should be. Reading gives the default, writing fails, and the
    // folder is left in place.
    std::filesystem::create_directory(dir_ / "D.INI");  // a folder where the file should be
    EXPECT_EQ(GetPrivateProfileString("A", "x", "def", "D.INI"), "def");
    EXPECT_FALSE(WritePrivateProfileString("A", "x", "2", "D.INI"));
    EXPECT_TRUE(std::filesystem::is_directory(dir_ / "D.INI"));
}

TEST_F(ProfileFiles, DamagedFileStillGivesWhatCanBeRead) {
    // The bytes include a leading NUL, a 0xFF byte, an unclosed "[broken", an empty key, a line
    // with no "=", and a dangling "[". Taking sizeof minus 1 keeps the NUL but drops the
    // terminator.
    const char damaged[] = "\0\xff[broken\n=novalue\n[A]\nno equals sign\nx=1\n[";
    Write("BAD.INI", std::string(damaged, sizeof damaged - 1));
    EXPECT_EQ(GetPrivateProfileString("A", "x", "", "BAD.INI"), "1");
    // A line without "=" is not a key, so it yields the default.
    EXPECT_EQ(GetPrivateProfileString("A", "no equals sign", "def", "BAD.INI"), "def");
    ASSERT_TRUE(WritePrivateProfileString("A", "y", "2", "BAD.INI"));
    EXPECT_EQ(GetPrivateProfileString("A", "y", "", "BAD.INI"), "2");
    EXPECT_EQ(GetPrivateProfileString("A", "x", "", "BAD.INI"), "1");
}

TEST(WindowsDirectory, FollowsPlavonaWindirThenXdgConfig) {
    char pattern[] = "/tmp/plavona-windir-XXXXXX";
    // mkdtemp fills in the X characters in place, which is why pattern is a writable array.
    const std::filesystem::path base = ::mkdtemp(pattern);
    ::setenv("PLAVONA_WINDIR", (base / "win").c_str(), 1);
    EXPECT_EQ(WindowsDirectory(), base / "win");
    // WindowsDirectory creates the PLAVONA_WINDIR folder when it is missing.
    EXPECT_TRUE(std::filesystem::is_directory(base / "win"));
    ::unsetenv("PLAVONA_WINDIR");
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv runs, because setenv may invalidate the pointer that
    // getenv returned.
    const std::string savedConfig = oldConfig ? oldConfig : "";
    ::setenv("XDG_CONFIG_HOME", (base / "cfg").c_str(), 1);
    // With PLAVONA_WINDIR unset, the folder is plavona under XDG_CONFIG_HOME.
    EXPECT_EQ(WindowsDirectory(), base / "cfg" / "plavona");
    // The caller's XDG_CONFIG_HOME is restored, or removed if it was unset, so later tests see the
    // original environment.
    if (oldConfig) {
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
    std::filesystem::remove_all(base);
}

}  // namespace
