/*
 * Runs the plavona-library command line through the fixture's Run and RunOnLibrary and checks each
 * run's exit code, standard output and standard error: 2 for a bad command line, 1 for a failure,
 * 0 for success. Fill and WithOpenLibrary reach the library directly between runs, to set it up or
 * to hold it open. Assigning a new path to library points every later run at another library. The
 * tests cover where the library lives, that only import creates one, list order, the export layout
 * and --force, round trips, updates and merges, a stray journal and a library held open elsewhere.
 */
#include <algorithm>

#include "library_tool_fixture.h"

namespace {

// Five discs that stress the text layout: a comma inside a title, a Latin-1 byte in an artist, an
// empty category with no songs, a twin whose tracks match Abba's, and a 30-character title.
std::vector<DiscRecord> SampleDiscs() {
    DiscRecord twin = Disc("Twin", "Same tracks", "Rock", 3, 1);
    twin.artist = "Twin, the other";  // same tracks as the first: stored under formula 3
    return {Disc("Abba", "Gold, Greatest Hits", "Pop", 3, 1),
            Disc("Caf\xE9 Tacuba", "Re", "Rock", 5, 2), Disc("Nobody", "Silence", "", 0, 3), twin,
            Disc("Zappa", std::string(30, 'T'), "Jazz", 12, 4)};
}

TEST_F(LibraryTool, BadCommandLinesExitWithUsage) {
    // Each case is a malformed command line. They are: no command, an unknown one, export without
    // a file, import with two, a bad sort key, a stray argument, an option on the wrong command,
    // and --library with no value.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"export"},
        {"import", "a", "b"},
        {"list", "--sort", "colour"},
        {"list", "extra"},
        {"check", "--sort", "title"},
        {"--library"},
    };
    for (const auto& arguments : cases) {
        const ToolRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(arguments);
        EXPECT_NE(run.err.find("usage: plavona-library"), std::string::npos);
    }
    // The default data file is absent, so the usage error was caught before any library was opened
    // or created.
    EXPECT_FALSE(fs::exists(root / "windows" / "PLAVONA.DAT"));  // nothing was opened
}

// Help that was asked for is the answer, not a mistake: on standard output, with status 0.
TEST_F(LibraryTool, HelpGoesToStandardOutput) {
    for (const char* option : {"--help", "-h"}) {
        const ToolRun run = Run({option});
        EXPECT_EQ(run.exitCode, 0) << option;
        // rfind from position 0 matches only at the start, so the help text must begin with the
        // usage line.
        EXPECT_EQ(run.out.rfind("usage: plavona-library", 0), 0u) << option;
        EXPECT_EQ(run.err, "") << option;
    }
    EXPECT_FALSE(fs::exists(root / "windows" / "PLAVONA.DAT"));
}

TEST_F(LibraryTool, DefaultLibraryIsCreatedInTheWindowsDirectory) {
    // Importing an empty file makes the tool create a library without adding discs. Run lands on
    // the windows directory and records it as DbDirectory in PLAVONA.INI.
    WriteFile(root / "empty.txt", "");
    const ToolRun run = Run({"import", (root / "empty.txt").string()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(fs::exists(root / "windows" / "PLAVONA.DAT"));
    EXPECT_TRUE(fs::exists(root / "windows" / "PLAVONA.IXC"));
    EXPECT_NE(ReadFile(root / "windows" / "PLAVONA.INI")
                  .find("DbDirectory=" + (root / "windows").string()),
              std::string::npos);
}

TEST_F(LibraryTool, OnlyImportCreatesALibrary) {
    // Every command other than import must fail with exit 1 on a missing library. It must print
    // nothing on standard output and leave no data or index file behind.
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"list"}, {"check"}, {"repair"}, {"export", "out.txt"}}) {
        const ToolRun run = RunOnLibrary(command);
        EXPECT_EQ(run.exitCode, 1) << command[0];
        EXPECT_NE(run.err.find("no library at " + library), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "") << command[0];
        EXPECT_FALSE(fs::exists(library + ".DAT")) << command[0];
        EXPECT_FALSE(fs::exists(library + ".IXC")) << command[0];
    }
}

TEST_F(LibraryTool, ImportDoesNotCreateOverAHalfPresentLibrary) {
    // An index with no data file is half a library. Import refuses rather than create a data file
    // beside it, and the index bytes stay as written.
    WriteFile(library + ".IXC", "what is left of an index");
    WriteFile(root / "empty.txt", "");
    const ToolRun run = RunOnLibrary({"import", (root / "empty.txt").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no data file"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(library + ".DAT"));
    EXPECT_EQ(ReadFile(library + ".IXC"), "what is left of an index");
}

TEST_F(LibraryTool, DbDirectoryNamesTheFolderOfTheLibrary) {
    fs::create_directories(root / "discs");
    // DbDirectory in the INI moves the library: both the import and the list go to the discs
    // folder, and the windows directory gets no data file.
    WriteFile(root / "windows" / "PLAVONA.INI",
              "[Plavona]\r\nDbDirectory=" + (root / "discs").string() + "\r\n");
    WriteFile(root / "empty.txt", "");
    EXPECT_EQ(Run({"import", (root / "empty.txt").string()}).exitCode, 0);
    EXPECT_EQ(Run({"list"}).exitCode, 0);
    EXPECT_TRUE(fs::exists(root / "discs" / "PLAVONA.DAT"));
    EXPECT_FALSE(fs::exists(root / "windows" / "PLAVONA.DAT"));
}

TEST_F(LibraryTool, ListsOneLineADiscInTheChosenOrder) {
    // Sorted by artist, title and category, these three discs give different orders. Titles Alpha,
    // Beta, Gamma belong to Beta, Gamma, Alpha, and categories Blues, Jazz, Zen belong to Gamma,
    // Alpha, Beta.
    Fill({Disc("Beta", "Alpha", "Zen", 2, 1), Disc("Alpha", "Gamma", "Jazz", 2, 2),
          Disc("Gamma", "Beta", "Blues", 2, 3)});
    const struct {
        const char* sort;
        const char* firstArtists;
    } cases[] = {{"artist", "Alpha Beta Gamma"},
                 {"title", "Beta Gamma Alpha"},
                 {"category", "Gamma Alpha Beta"}};
    for (const auto& c : cases) {
        const ToolRun run = RunOnLibrary({"list", "--sort", c.sort});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        std::istringstream lines(run.out);
        std::string line, artists;
        while (std::getline(lines, line)) {
            // Collects the first tab field of each line, joined by single spaces.
            artists += (artists.empty() ? "" : " ") + line.substr(0, line.find('\t'));
        }
        EXPECT_EQ(artists, c.firstArtists) << c.sort;
    }
    const ToolRun byDefault = RunOnLibrary({"list"});
    // The default order is by artist. A full line holds artist, title, category, song count, total
    // time, cost and the trimmed identity, separated by tabs.
    EXPECT_EQ(byDefault.out.substr(0, byDefault.out.find('\n')),
              "Alpha\tGamma\tJazz\t2\t06:55\t11.99\t" +
                  TrimmedIdentity(Disc("Alpha", "Gamma", "Jazz", 2, 2)));
}

TEST_F(LibraryTool, ExportWritesTheFixedLayoutInUtf8) {
    DiscRecord disc;
    disc.artist = "Caf\xE9";
    disc.title = "Live";
    disc.category = "Pop";
    disc.purchaseNote = "Gift";
    disc.cost = 9.99;
    disc.songCount = 1;
    // One song whose six numbers export, in order, as the two times 02:05:09 and 03:41:70.
    disc.songTable[0] = {"Intro", {2, 5, 9, 3, 41, 70}};
    Fill({disc});
    const fs::path file = root / "out.txt";
    ASSERT_EQ(RunOnLibrary({"export", file.string()}).exitCode, 0);
    const std::string key = MakeDiscIdentity(TrackTableOf(disc), 1, 2);
    // The expected file: identity, category, artist and title, note and cost, song count, then
    // each song with its name padded to a fixed width and its two times. Every line ends in CRLF
    // and a blank line closes the disc. The Latin-1 é leaves as the UTF-8 bytes C3 A9.
    EXPECT_EQ(ReadFile(file), key +
                                  "\r\nPop\r\nCaf\xC3\xA9,Live\r\nGift,9.99\r\n1\r\n"
                                  "Intro                         ,02:05:09,03:41:70\r\n\r\n");
}

TEST_F(LibraryTool, ImportOfAnExportReproducesTheFile) {
    // Export, import into a fresh library and export again must give identical bytes, so every
    // field of the sample discs survives the text form.
    Fill(SampleDiscs());
    const fs::path first = root / "first.txt", second = root / "second.txt";
    ASSERT_EQ(RunOnLibrary({"export", first.string()}).exitCode, 0);

    library = (root / "copy").string();
    const ToolRun imported = RunOnLibrary({"import", first.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "added 5, updated 0, skipped 0\n");
    ASSERT_EQ(RunOnLibrary({"export", second.string()}).exitCode, 0);
    EXPECT_EQ(ReadFile(second), ReadFile(first));
    EXPECT_EQ(RunOnLibrary({"check"}).exitCode, 0);

    // Importing the same text again changes nothing and says so.
    const ToolRun again = RunOnLibrary({"import", first.string()});
    // A second import of the same file reports an unchanged count of 5 and touches nothing.
    EXPECT_EQ(again.out, "added 0, updated 0, unchanged 5, skipped 0\n");
    // --force is needed because second.txt already exists from the first comparison.
    ASSERT_EQ(RunOnLibrary({"export", "--force", second.string()}).exitCode, 0);
    EXPECT_EQ(ReadFile(second), ReadFile(first));
}

// Two libraries each holding one of two different discs with the same table of contents: merged,
// both are listed, and the import names the one it filed under another identity.
TEST_F(LibraryTool, MergingTwoExportsKeepsBothDiscsOfOneTableOfContents) {
    const fs::path first = root / "first.txt", second = root / "second.txt";
    Fill({Disc("Alpha", "First light", "Pop", 1, 7)});
    ASSERT_EQ(RunOnLibrary({"export", first.string()}).exitCode, 0);
    library = (root / "other").string();
    Fill({Disc("Beta", "Second sight", "Rock", 1, 7)});
    ASSERT_EQ(RunOnLibrary({"export", second.string()}).exitCode, 0);

    library = (root / "merged").string();
    ASSERT_EQ(RunOnLibrary({"import", first.string()}).out, "added 1, updated 0, skipped 0\n");
    const ToolRun merged = RunOnLibrary({"import", second.string()});
    EXPECT_EQ(merged.exitCode, 0) << merged.err;
    EXPECT_NE(
        merged.out.find(second.string() + ":1: added as \"Beta / Second sight\" under identity "),
        std::string::npos)
        << merged.out;
    EXPECT_NE(merged.out.find("holds \"Alpha / First light\""), std::string::npos) << merged.out;
    EXPECT_NE(merged.out.find("added 1, updated 0, skipped 0\n"), std::string::npos) << merged.out;
    const ToolRun list = RunOnLibrary({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find("Alpha"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("Beta"), std::string::npos) << list.out;
}

// A stray journal beside the library (37 bytes whose header image claims 1,200 slots) is not
// replayed: the import refuses, names it and keeps it aside; repair takes it into its copies and
// the library, its discs untouched, opens again.
TEST_F(LibraryTool, StrayJournalIsKeptAsideAndTheLibraryRefusedUntilRepair) {
    Fill(SampleDiscs());
    // The journal is built byte by byte: one zero byte, a four-byte header image, three 32-bit
    // fields, 14 zero bytes, another field and a two-byte end mark. That is 1 + 4 + 12 + 14 + 4 +
    // 2 = 37 bytes.
    std::string stray(1, '\0');
    // Writes the value low byte first: 1200 gives B0 04 00 00 and -1 gives FF FF FF FF.
    const auto append32 = [&stray](std::int32_t value) {
        for (int i = 0; i < 4; ++i) {
            stray += static_cast<char>(static_cast<std::uint32_t>(value) >> (8 * i));
        }
    };
    stray += std::string("\xE8\x03\x00\x00", 4);  // a header image of the data file
    append32(-1);                                 // free head
    append32(0);                                  // free count
    append32(1200);                               // slots used
    stray += std::string(14, '\0');
    append32(-2);
    stray += std::string("\xD0\x07", 2);  // end mark
    ASSERT_EQ(stray.size(), 37u);
    WriteFile(library + ".DIA", stray);

    const fs::path empty = root / "empty.txt";
    WriteFile(empty, "");
    // An empty import is enough to make the tool open the library and meet the journal. It renames
    // the journal to .DIA.BAD with its bytes unchanged, and fails.
    const ToolRun import = RunOnLibrary({"import", empty.string()});
    EXPECT_EQ(import.exitCode, 1);
    EXPECT_NE(import.err.find("kept aside as .DIA.BAD"), std::string::npos) << import.err;
    EXPECT_FALSE(fs::exists(library + ".DIA"));
    EXPECT_EQ(ReadFile(library + ".DIA.BAD"), stray);
    // The library stays refused for reading commands until repair runs.
    EXPECT_EQ(RunOnLibrary({"list"}).exitCode, 1);

    const ToolRun repair = RunOnLibrary({"repair"});
    EXPECT_EQ(repair.exitCode, 0) << repair.err;
    // Repair backs up the kept-aside journal as .DIA.BAD.BAK and keeps all five sample discs.
    EXPECT_NE(repair.out.find(".DIA.BAD.BAK"), std::string::npos) << repair.out;
    EXPECT_NE(repair.out.find("repaired: 5 discs"), std::string::npos) << repair.out;
    const ToolRun list = RunOnLibrary({"list"});
    EXPECT_EQ(list.exitCode, 0) << list.err;
    EXPECT_EQ(std::count(list.out.begin(), list.out.end(), '\n'), 5) << list.out;
}

TEST_F(LibraryTool, ImportUpdatesAKnownDiscAndKeepsItsSavedProgram) {
    DiscRecord disc = Disc("Old", "Name", "Pop", 3, 5);
    // A saved program is not part of the export text, so an update through import must keep it
    // from the stored record.
    disc.hasSavedProgram = 1;
    disc.savedProgram[0] = 3;
    Fill({disc});
    const fs::path file = root / "lib.txt";
    ASSERT_EQ(RunOnLibrary({"export", file.string()}).exitCode, 0);
    std::string text = ReadFile(file);
    // Only the artist changes; identity and tracks stay, so the import matches the stored disc and
    // updates it.
    text.replace(text.find("Old,Name"), 8, "New,Name");
    WriteFile(file, text);
    EXPECT_EQ(RunOnLibrary({"import", file.string()}).out, "added 0, updated 1, skipped 0\n");
    WithOpenLibrary([&] {
        EXPECT_EQ(LibraryRecordCount(), 1);
        const LibraryFindResult found = LibraryFindDisc(TrackTableOf(disc), 3);
        ASSERT_TRUE(found.found);
        DiscRecord read;
        ASSERT_TRUE(LibraryReadDisc(found.recordNumber, read));
        EXPECT_EQ(read.artist, "New");
        EXPECT_EQ(read.hasSavedProgram, 1);
        EXPECT_EQ(read.savedProgram[0], 3);
    });
    EXPECT_EQ(RunOnLibrary({"check"}).exitCode, 0);
}

TEST_F(LibraryTool, MalformedDiscIsReportedWithItsLineAndTheRestIsImported) {
    Fill({Disc("A", "One", "Pop", 2, 1), Disc("B", "Two", "Pop", 2, 2)});
    const fs::path file = root / "lib.txt";
    ASSERT_EQ(RunOnLibrary({"export", file.string()}).exitCode, 0);
    std::string text = ReadFile(file);
    // The first ",11.99" in the export is taken to be the second disc's cost. Replacing it with
    // ",lots" spoils that disc alone.
    const std::size_t secondCost = text.find(",11.99");
    ASSERT_NE(secondCost, std::string::npos);
    text.replace(secondCost, 6, ",lots");
    WriteFile(file, text);
    const auto costLine = 1 + std::count(text.begin(), text.begin() + secondCost, '\n');

    library = (root / "copy").string();
    const ToolRun run = RunOnLibrary({"import", file.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find(file.string() + ":" + std::to_string(costLine) +
                           ": the cost is not a plain decimal number"),
              std::string::npos)
        << run.err;
    // The sound disc is still added: exit 1, yet added 1 and skipped 1.
    EXPECT_EQ(run.out, "added 1, updated 0, skipped 1\n");
}

TEST_F(LibraryTool, LibraryOpenElsewhereIsLeftAlone) {
    Fill({Disc("A", "One", "Pop", 2, 1)});
    const fs::path file = root / "lib.txt";
    ASSERT_EQ(RunOnLibrary({"export", file.string()}).exitCode, 0);
    const std::string dataBefore = ReadFile(library + ".DAT");
    const std::string indexBefore = ReadFile(library + ".IXC");
    // WithOpenLibrary holds the library open in this process. Import must refuse, while list,
    // check and export still read what was last committed.
    WithOpenLibrary([&] {
        const ToolRun import = RunOnLibrary({"import", file.string()});
        EXPECT_EQ(import.exitCode, 1);
        EXPECT_NE(import.err.find("is open in Plavona"), std::string::npos) << import.err;
        // Reading commands read beside the player what its last commit left.
        const ToolRun list = RunOnLibrary({"list"});
        EXPECT_EQ(list.exitCode, 0) << list.err;
        EXPECT_EQ(list.out.substr(0, 6), "A\tOne\t") << list.out;
        const ToolRun check = RunOnLibrary({"check"});
        EXPECT_EQ(check.exitCode, 0) << check.err;
        EXPECT_EQ(check.out, "sound: 1 discs\n");
        const fs::path again = root / "again.txt";
        EXPECT_EQ(RunOnLibrary({"export", again.string()}).exitCode, 0);
        EXPECT_EQ(ReadFile(again), ReadFile(file));
    });
    // Nothing the commands did while the library was held open changed the data or index file.
    EXPECT_EQ(ReadFile(library + ".DAT"), dataBefore);
    EXPECT_EQ(ReadFile(library + ".IXC"), indexBefore);
}

}  // namespace

TEST_F(LibraryTool, ExportReplacesAnExistingFileOnlyWithForce) {
    Fill({Disc("A", "One", "Pop", 2, 1)});
    const fs::path file = root / "kept.txt";
    WriteFile(file, "what was there\n");
    // Export refuses an existing file, writes nothing, and the message says how to override it.
    const ToolRun refused = RunOnLibrary({"export", file.string()});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_EQ(refused.err,
              "plavona-library: " + file.string() +
                  " already exists; give --force to replace it. Nothing was written.\n");
    EXPECT_EQ(ReadFile(file), "what was there\n");

    const ToolRun forced = RunOnLibrary({"export", "--force", file.string()});
    EXPECT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(forced.out, "exported 1 discs to " + file.string() + "\n");
    EXPECT_NE(ReadFile(file).find("A,One"), std::string::npos);

    // --force given to any other command is a usage error.
    const ToolRun misplaced = RunOnLibrary({"list", "--force"});
    EXPECT_EQ(misplaced.exitCode, 2);
    EXPECT_NE(misplaced.err.find("--force belongs to export"), std::string::npos);
}
