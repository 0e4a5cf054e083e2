// import as a person at a terminal meets it: inputs that are no file, over-long lines, texts the
// records cannot hold, and discs without tracks.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include "library/library_export.h"
#include "library/windows1252.h"
#include "library_tool_fixture.h"

namespace {

using LibraryToolImport = LibraryTool;

// Builds one disc's text as the export writes it, then converts it to UTF-8, which gives an input
// file for import; the identity uses the disc's own song count.
std::string ExportText(const DiscRecord& disc) {
    return Windows1252ToUtf8(
        ExportDiscText(MakeDiscIdentity(TrackTableOf(disc), disc.songCount, 2), disc));
}

// Runs the tool on its own (no shell left between) and gives its exit code and its largest
// resident memory.
std::pair<int, long> RunMeasured(const std::vector<std::string>& arguments, const fs::path& err) {
    std::string command = std::string("exec ") + PLAVONA_LIBRARY_TOOL;
    for (const std::string& argument : arguments) {
        command += " '" + argument + "'";
    }
    command += " >/dev/null 2>'" + err.string() + "'";
    // If execl fails, the child leaves with _exit(127) and does not go on to run the parent's test
    // code; 127 then comes back as the exit code.
    const pid_t child = fork();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    // A failed fork or wait gives {-1, 0}.
    if (child < 0 || wait4(child, &status, 0, &usage) != child) {
        return {-1, 0};
    }
    // On Linux, ru_maxrss is counted in kilobytes.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, usage.ru_maxrss};
}

}  // namespace

// /dev/zero never ends and opening a pipe that has no writer for reading blocks, so the tool must
// refuse these from their file type, before it reads them or opens the library.
TEST_F(LibraryToolImport, InputsThatAreNoFileAreRefusedBeforeTheLibraryIsTouched) {
    const fs::path fifo = root / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    fs::create_directories(root / "folder");
    const struct {
        const char* what;
        std::string path;
        const char* said;
    } cases[] = {
        {"an endless device", "/dev/zero", "is not a regular file"},
        {"a pipe without a writer", fifo.string(), "is not a regular file"},
        {"a folder", (root / "folder").string(), "is not a regular file"},
        {"a missing file", (root / "missing.txt").string(), "cannot read"},
    };
    for (const auto& c : cases) {
        const ToolRun run = RunOnLibrary({"import", c.path});
        EXPECT_EQ(run.exitCode, 1) << c.what;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << c.what << ": " << run.err;
        EXPECT_NE(run.err.find("nothing was changed"), std::string::npos) << c.what;
        // The library was never filled, so no .DAT file shows that the tool did not create it.
        EXPECT_FALSE(fs::exists(library + ".DAT")) << c.what << ": no library is made";
    }
}

TEST_F(LibraryToolImport, StandardInputIsReadWhenGivenAsDash) {
    const fs::path file = root / "in.txt";
    WriteFile(file, ExportText(Disc("Piped", "In", "Pop", 2, 1)));
    // The command is built by hand because Run cannot feed standard input; "-" makes import read
    // the file through the shell's redirect.
    const std::string command = std::string(PLAVONA_LIBRARY_TOOL) + " --library '" + library +
                                "' import - <'" + file.string() + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    const ToolRun list = RunOnLibrary({"list"});
    // rfind at position 0 checks that the list output begins with the piped disc's artist and
    // title.
    EXPECT_EQ(list.out.rfind("Piped\tIn\t", 0), 0u) << list.out;
}

TEST_F(LibraryToolImport, AnOverLongLineIsNamedItsDiscSkippedAndMemoryStaysSmall) {
    // 200 MB of one line (a hole in the file: no disk space), then a sound disc.
    const fs::path file = root / "long.txt";
    // 200 * 1024 * 1024 bytes; writing only at that offset leaves a run of zeros before it with no
    // line break in it.
    const off_t lineLength = 200LL * 1024 * 1024;
    {
        const int fd = open(file.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        // The separator ends the long line's disc, so the good disc after it is read on its own.
        const std::string rest = "\r\n\r\n" + ExportText(Disc("After", "Long", "Pop", 2, 1));
        ASSERT_EQ(pwrite(fd, rest.data(), rest.size(), lineLength),
                  static_cast<ssize_t>(rest.size()));
        close(fd);
    }
    const ToolRun run = RunOnLibrary({"import", file.string()});
    EXPECT_EQ(run.exitCode, 1);
    // The long line's disc is skipped and the good disc added, and the skip makes the exit code 1.
    EXPECT_EQ(run.out, "added 1, updated 0, skipped 1\n");
    EXPECT_NE(run.err.find(file.string() + ":1: the line is longer than 4096 bytes; disc skipped"),
              std::string::npos)
        << run.err;
    // Against an import of the same disc alone, whatever a sanitizer adds to every run.
    const fs::path small = root / "small.txt";
    WriteFile(small, ExportText(Disc("After", "Long", "Pop", 2, 1)));
    // The small import runs first on the same library, so the long import meets that disc again;
    // the long run may use at most 50 * 1024 KB (50 MB) more than the small one, far less than the
    // 200 MB line.
    const auto [smallExit, smallMemory] =
        RunMeasured({"--library", library, "import", small.string()}, root / "small.err");
    const auto [longExit, longMemory] =
        RunMeasured({"--library", library, "import", file.string()}, root / "long.err");
    EXPECT_EQ(smallExit, 0);
    EXPECT_EQ(longExit, 1);
    EXPECT_LT(longMemory, smallMemory + 50 * 1024) << "the import held the line in memory";
}

// One Windows-1252 byte in a UTF-8 text: the other texts stay as written, and the line read as
// Windows-1252 is named and counted.
TEST_F(LibraryToolImport, OneWindows1252ByteGarblesNoOtherLineAndIsNamed) {
    std::string text = ExportText(Disc("x", "Kino", "Rock", 3, 2));
    // The one-byte artist "x" becomes a multi-byte UTF-8 artist, so every other byte of this disc
    // stays valid UTF-8.
    text.replace(text.find("x,Kino"), 1, "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE");
    std::string stray = ExportText(Disc("Caf", "Tacuba", "Pop", 2, 1));
    // Only the three letters are replaced, so the comma after them stays and one stray byte
    // follows "Caf".
    stray.replace(stray.find("Caf,"), 3, "Caf\xE9");
    // The line number is one-based: the newlines in text, plus the newlines in stray before the
    // stray byte, plus one; if text holds 6 newlines and the byte is on stray's first line,
    // strayLine is 7.
    const std::size_t strayLine =
        1 + static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) +
        static_cast<std::size_t>(
            std::count(stray.begin(),
                       stray.begin() + static_cast<std::ptrdiff_t>(stray.find("Caf\xE9")), '\n'));
    const fs::path file = root / "mixed.txt";
    WriteFile(file, text + stray);

    const ToolRun run = RunOnLibrary({"import", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // The stray line is reported on standard output and counted in the summary, and the exit code
    // stays 0.
    EXPECT_EQ(run.out, file.string() + ":" + std::to_string(strayLine) +
                           ": read as Windows-1252, not being UTF-8\n"
                           "added 2, updated 0, skipped 0, lines read as Windows-1252 1\n");
    const ToolRun list = RunOnLibrary({"list"});
    EXPECT_NE(list.out.find("\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE\tKino\t"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find("Caf\xC3\xA9\tTacuba\t"), std::string::npos) << list.out;
}

TEST_F(LibraryToolImport, TextsInAnyScriptAreStoredWholeAndUnreadableOnesAreNamed) {
    const DiscRecord plain = Disc("Plain", "Latin", "Pop", 2, 1);
    std::string cyrillic = ExportText(Disc("x", "Kino", "Rock", 3, 2));
    cyrillic.replace(cyrillic.find("x,Kino"), 1, "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE");
    const std::size_t song = cyrillic.find("Track, number 2");
    // Replaces the five bytes of "Track" in the second song title.
    cyrillic.replace(song, 5, "\xE2\x99\xAB");  // a note: no Windows-1252 byte either
    const fs::path file = root / "texts.txt";
    WriteFile(file, ExportText(plain) + cyrillic);

    ToolRun run = RunOnLibrary({"import", file.string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "added 2, updated 0, skipped 0\n");
    const ToolRun list = RunOnLibrary({"list"});
    EXPECT_NE(list.out.find("Plain\tLatin\tPop\t2\t"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE\tKino\tRock\t3\t"), std::string::npos)
        << list.out;

    // Under a UTF-8 byte-order mark a malformed sequence cannot be read: it is stored as "?",
    // named by line and field, and fails the import.
    std::string malformed = ExportText(Disc("Bad", "Bytes", "Pop", 2, 3));
    // "Bad" becomes B followed by a malformed sequence; under the byte-order mark the file is read
    // as UTF-8 with no fallback, so the disc is still added but the text is counted as changed and
    // the import exits 1.
    malformed.replace(malformed.find("Bad,Bytes"), 3, "B\xC0\xAF");
    const fs::path second = root / "malformed.txt";
    WriteFile(second, "\xEF\xBB\xBF" + malformed);
    run = RunOnLibrary({"import", second.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "added 1, updated 0, skipped 0, texts changed 1\n");
    EXPECT_NE(run.err.find(second.string() + ":3: the artist could not be stored exactly"),
              std::string::npos)
        << run.err;
}

TEST_F(LibraryToolImport, DiscsWithoutTracksAreToldApartByArtistAndTitle) {
    std::string text;
    // All four discs share seed 1 and have no tracks, so their track tables are the same and only
    // the artist tells them apart.
    for (const char* artist : {"One", "Two", "Three", "Four"}) {
        text += ExportText(Disc(artist, "Untracked", "Pop", 0, 1));
    }
    const fs::path file = root / "trackless.txt";
    WriteFile(file, text);
    const ToolRun first = RunOnLibrary({"import", file.string()});
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, "added 4, updated 0, skipped 0\n");
    // Importing again finds all four unchanged, so each one was matched to its own record and not
    // to another trackless disc.
    const ToolRun again = RunOnLibrary({"import", file.string()});
    EXPECT_EQ(again.out, "added 0, updated 0, unchanged 4, skipped 0\n");
    const ToolRun list = RunOnLibrary({"list"});
    for (const char* artist : {"Four\t", "One\t", "Three\t", "Two\t"}) {
        EXPECT_NE(list.out.find(artist), std::string::npos) << artist << " in\n" << list.out;
    }
    // check passing shows that the four trackless records leave the library consistent.
    EXPECT_EQ(RunOnLibrary({"check"}).exitCode, 0);
}
