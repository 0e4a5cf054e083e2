// The desktop entry and the icon theme: valid for the desktop's tools, and put in the user's XDG
// data folders by the set-up, with the player's path quoted as the entry's rules want it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Wraps the path in single quotes so the shell passes it as one argument, with blanks, `$` and `"`
// left alone. A single quote inside closes the quoting, adds an escaped quote and reopens it, so
// `it's` becomes `'it'\''s'`.
std::string Quoted(const fs::path& path) {
    std::string quoted = "'";
    for (const char c : path.string()) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

// The command's exit status, its output and errors kept in `output`.
int RunShell(const std::string& command, std::string* output = nullptr) {
    // mkstemp replaces the XXXXXX in this writable array with a unique name and creates the file.
    // The descriptor is closed at once, because only the name is needed, for the shell's
    // redirection.
    char name[] = "/tmp/plavona-desktop-out-XXXXXX";
    const int fd = ::mkstemp(name);
    EXPECT_GE(fd, 0);
    ::close(fd);
    // Standard output and standard error both go into the one file, so `output` holds them in the
    // order written.
    const int status = std::system((command + " >" + name + " 2>&1").c_str());
    std::ifstream in(name);
    std::stringstream text;
    text << in.rdbuf();
    if (output) {
        *output = text.str();
    }
    fs::remove(name);
    // std::system gives a wait status rather than an exit code. A command that did not end
    // normally, such as one killed by a signal, reports -1 here.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened reads as an empty string, so the `find` checks that follow fail
// with the empty text shown.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class DesktopEntry : public ::testing::Test {
  protected:
    // mkdtemp rewrites the XXXXXX inside `pattern` and creates the folder, so `home_` takes the
    // final name. A failure is only recorded, and the test goes on.
    DesktopEntry() {
        std::string pattern = (fs::temp_directory_path() / "plavona-xdg-XXXXXX").string();
        EXPECT_NE(::mkdtemp(pattern.data()), nullptr);
        home_ = pattern;
    }
    // The error_code overload does not throw, so a folder that is already gone or only partly
    // removable cannot throw out of the destructor.
    ~DesktopEntry() override {
        std::error_code ignored;
        fs::remove_all(home_, ignored);
    }

    // Runs the set-up's desktop step for the build in `build`, into a private XDG_DATA_HOME.
    int Install(const fs::path& build, std::string* output) {
        // The `XDG_DATA_HOME=` prefix sets the variable for the script's process only. The install
        // therefore lands under `home_/data`, where the tests look, and never in the user's real
        // data folder.
        return RunShell(
            "XDG_DATA_HOME=" + Quoted(home_ / "data") + " " +
                Quoted(fs::path(PLAVONA_SOURCE_DIR) / "scripts/install-desktop-entry.sh") + " " +
                Quoted(build),
            output);
    }

    // Each test gets its own folder, and the destructor removes it with everything the install
    // wrote.
    fs::path home_;
};

TEST_F(DesktopEntry, TheDesktopToolsAcceptTheEntry) {
    std::string output;
    const fs::path entry = fs::path(PLAVONA_SOURCE_DIR) / "resources/plavona.desktop";
    // Requiring empty output as well as exit status 0 means warnings also fail the test, not only
    // errors.
    EXPECT_EQ(RunShell("desktop-file-validate " + Quoted(entry), &output), 0) << output;
    EXPECT_EQ(output, "");
    const std::string text = ReadFile(entry);
    // Each expected line carries its trailing newline, so a longer value such as `Exec=plavona
    // --x` does not match. The source entry names the bare command; the install rewrites Exec.
    for (const char* line : {"Name=Plavona\n", "GenericName=CD Player\n", "Icon=plavona\n",
                             "Categories=AudioVideo;Audio;Player;\n",
                             "MimeType=x-content/audio-cdda;\n", "Exec=plavona\n"}) {
        EXPECT_NE(text.find(line), std::string::npos) << line;
    }
}

TEST_F(DesktopEntry, SetupPutsTheEntryAndEveryIconSizeInTheUsersDataFolder) {
    std::string output;
    ASSERT_EQ(Install(PLAVONA_BUILD_DIR, &output), 0) << output;
    const fs::path entry = home_ / "data/applications/plavona.desktop";
    EXPECT_EQ(RunShell("desktop-file-validate " + Quoted(entry), &output), 0) << output;
    const std::string player = (fs::path(PLAVONA_BUILD_DIR) / "plavona").string();
    // After install, Exec holds the absolute player path inside double quotes.
    EXPECT_NE(ReadFile(entry).find("\nExec=\"" + player + "\"\n"), std::string::npos)
        << ReadFile(entry);
    // A missing icon loads as a null image, whose size fails the check against the expected size.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        const fs::path icon = home_ / "data/icons/hicolor" /
                              (std::to_string(size) + "x" + std::to_string(size)) /
                              "apps/plavona.png";
        const QImage image(QString::fromStdString(icon.string()));
        EXPECT_EQ(image.size(), QSize(size, size)) << icon;
        EXPECT_TRUE(image.hasAlphaChannel()) << icon;
    }
}

// A build folder whose path holds a blank, a quote, a dollar and a percent still starts the
// player: the path is one quoted, escaped argument.
TEST_F(DesktopEntry, APathWithSpecialCharactersIsQuotedForTheEntry) {
    // The build folder is faked with symlinks to the real player and icon folder, so the script
    // finds a complete build at the odd path.
    const fs::path build = home_ / "odd \"build\" $HOME 100%";
    fs::create_directories(build / "resources/art");
    fs::create_symlink(fs::path(PLAVONA_BUILD_DIR) / "plavona", build / "plavona");
    fs::create_symlink(fs::path(PLAVONA_BUILD_DIR) / "resources/art/hicolor",
                       build / "resources/art/hicolor");
    std::string output;
    ASSERT_EQ(Install(build, &output), 0) << output;
    const fs::path entry = home_ / "data/applications/plavona.desktop";
    EXPECT_EQ(RunShell("desktop-file-validate " + Quoted(entry), &output), 0) << output;
    // In the file, a `"` inside the quoted Exec argument appears as two backslashes and a quote,
    // `$` as two backslashes and a dollar, and `%` doubled to `%%`. Each C++ `\\\\` here is two
    // backslashes in the file.
    const std::string expected =
        "\nExec=\"" + home_.string() + "/odd \\\\\"build\\\\\" \\\\$HOME 100%%/plavona\"\n";
    EXPECT_NE(ReadFile(entry).find(expected), std::string::npos) << ReadFile(entry);
}

TEST_F(DesktopEntry, SetupRefusesABuildWithoutThePlayer) {
    std::string output;
    // A folder that does not exist counts as a build without the player: exit status 1, a hint
    // containing "build Plavona", and no entry written.
    EXPECT_EQ(Install(home_ / "nothing-built", &output), 1);
    EXPECT_NE(output.find("build Plavona"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(home_ / "data/applications/plavona.desktop"));
}

}  // namespace
