/*
 * Tests ImportLibraryText against an open library, using text built with ExportDiscText or written
 * by hand. It checks how an incoming disc is matched to a stored one: by its tracks, across
 * identity formulas 2 and 3, and by artist and title when identities collide. Store faults planned
 * through PlanLibraryStoreFault either stop the import, keeping what was stored, or refuse one
 * disc. The threaded import must give the same library and report as the plain ParseExportText
 * reading. ExportLibraryText must fail without leaving anything behind and must write an empty
 * library as an empty file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <vector>

#include "library/library_export.h"
#include "library/library_import.h"
#include "library/library_store_calls.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "library_fixture.h"

namespace {

using ImportIntoLibrary = LibraryTest;

// The identity line matches the stored disc but the track times differ, and the test expects a new
// record rather than an update.
TEST_F(ImportIntoLibrary, DiscFoldingLikeAStoredOneIsAddedNotWrittenOverIt) {
    DiscRecord stored;
    stored.artist = "Stored";
    stored.songCount = 1;
    stored.songTable[0].times = {0, 2, 0, 9, 52, 29};
    const int32_t n = MustAdd(stored);
    DiscRecord incoming = stored;
    incoming.artist = "Incoming";
    incoming.songTable[0].times = {0, 2, 0, 10, 1, 29};  // same formula-2 identity
    const std::filesystem::path file = folder.path() / "in.txt";
    std::ofstream(file, std::ios::binary)
        << ExportDiscText(MakeDiscIdentity(TrackTableOf(incoming), 1, 2), incoming);

    ImportSummary summary;
    std::string error;
    ASSERT_TRUE(ImportLibraryText(file, summary, error)) << error;
    EXPECT_EQ(summary.added, 1);
    EXPECT_EQ(summary.updated, 0);
    DiscRecord read;
    ASSERT_TRUE(LibraryReadDisc(n, read));
    // The stored record must read back unchanged, field for field.
    EXPECT_EQ(read, stored);
    EXPECT_EQ(LibraryRecordCount(), 2);
}

// The stored disc is found by its tracks even though the text names it by a formula-2 identity
// that files a different record.
TEST_F(ImportIntoLibrary, SameTracksUnderAnotherIdentityFormulaUpdateTheStoredDisc) {
    DiscRecord first;
    first.artist = "First";
    first.songCount = 1;
    first.songTable[0].times = {0, 2, 0, 9, 52, 29};
    DiscRecord second = first;
    second.artist = "Second";
    second.songTable[0].times = {0, 2, 0, 10, 1, 29};  // folds to the first's formula-2 key
    MustAdd(first);
    const int32_t n = MustAdd(second);  // filed under formula 3
    DiscRecord renamed = second;
    renamed.category = "Renamed";
    const std::filesystem::path file = folder.path() / "in.txt";
    // Another program wrote the disc under formula 2.
    std::ofstream(file, std::ios::binary)
        << ExportDiscText(MakeDiscIdentity(TrackTableOf(renamed), 1, 2), renamed);

    ImportSummary summary;
    std::string error;
    ASSERT_TRUE(ImportLibraryText(file, summary, error)) << error;
    EXPECT_EQ(summary.added, 0);
    EXPECT_EQ(summary.updated, 1);
    DiscRecord read;
    ASSERT_TRUE(LibraryReadDisc(n, read));
    // Record n, the second disc, is the one changed, not the first disc that holds the formula-2
    // key.
    EXPECT_EQ(read.category, "Renamed");
    EXPECT_EQ(LibraryRecordCount(), 2);
}

// Two discs may share a table of contents and so an identity: the text's disc is the stored one
// changed only when it keeps the artist or the title; with both different it is another disc, added
// under the next free identity and named.
TEST_F(ImportIntoLibrary, SameIdentityWithArtistAndTitleBothDifferentIsAnotherDisc) {
    // anotherDisc marks the one case where both artist and title differ from the stored "Stored" /
    // "Title".
    struct Case {
        const char* artist;
        const char* title;
        bool anotherDisc;
    };
    const Case cases[] = {
        {"Other", "Another", true},
        {"Stored", "Another", false},
        {"Other", "Title", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.artist) + " / " + c.title);
        ASSERT_TRUE(LibraryIsOpen());
        DiscRecord stored = MakeDisc("Stored", "Title", 1, 4);
        const int32_t n = MustAdd(stored);
        // The file's identity line is the stored disc's own formula-2 identity, checked on the
        // next line to find record n.
        const std::string identity = MakeDiscIdentity(TrackTableOf(stored), 1, 2);
        ASSERT_EQ(LibraryFindIdentity(identity).recordNumber, n);
        DiscRecord incoming = stored;
        incoming.artist = c.artist;
        incoming.title = c.title;
        const std::filesystem::path file = folder.path() / "in.txt";
        // The file is truncated so each case imports only its own single block.
        std::ofstream(file, std::ios::binary | std::ios::trunc)
            << ExportDiscText(identity, incoming);

        ImportSummary summary;
        std::string error;
        ASSERT_TRUE(ImportLibraryText(file, summary, error)) << error;
        EXPECT_TRUE(summary.problems.empty());
        DiscRecord read;
        ASSERT_TRUE(LibraryReadDisc(n, read));
        if (c.anotherDisc) {
            EXPECT_EQ(summary.added, 1);
            EXPECT_EQ(summary.updated, 0);
            // When the incoming disc counts as another disc, the stored record stays as it was and
            // the new one is filed under formula 3.
            EXPECT_EQ(read, stored);
            const std::string next = MakeDiscIdentity(TrackTableOf(stored), 1, 3);
            const LibraryFindResult found = LibraryFindIdentity(next);
            ASSERT_TRUE(found.found);
            DiscRecord added;
            ASSERT_TRUE(LibraryReadDisc(found.recordNumber, added));
            EXPECT_EQ(added.artist, "Other");
            EXPECT_EQ(added.title, "Another");
            ASSERT_EQ(summary.addedBeside.size(), 1u);
            EXPECT_EQ(summary.addedBeside[0].lineNumber, 1);
            const std::string& note = summary.addedBeside[0].reason;
            // The note names the new disc with its trimmed identity and also names the stored disc
            // it shares the tracks with.
            EXPECT_NE(note.find("\"Other / Another\" under identity " + TrimBlanks(next)),
                      std::string::npos)
                << note;
            EXPECT_NE(note.find("\"Stored / Title\""), std::string::npos) << note;
        } else {
            EXPECT_EQ(summary.added, 0);
            EXPECT_EQ(summary.updated, 1);
            EXPECT_TRUE(summary.addedBeside.empty());
            EXPECT_EQ(read.artist, c.artist);
            EXPECT_EQ(read.title, c.title);
        }
        EXPECT_EQ(LibraryRecordCount(), c.anotherDisc ? 2 : 1);
        // Each case starts from an empty library.
        for (int32_t record = 1; record <= 2; ++record) {
            DiscRecord gone;
            // Records already marked deleted are skipped, so the count can reach zero before the
            // next case.
            if (LibraryReadDisc(record, gone) && gone.deletedMark == 0) {
                ASSERT_TRUE(LibraryDeleteDisc(gone, record));
            }
        }
        ASSERT_EQ(LibraryRecordCount(), 0);
    }
}

TEST_F(ImportIntoLibrary, FullDiskStopsTheImportOnceAndWhatWasStoredIsCommitted) {
    const std::filesystem::path file = folder.path() / "in.txt";
    {
        std::ofstream text(file, std::ios::binary);
        // Each block of three songs is exported under its formula-2 identity, giving 150 new
        // discs.
        for (int i = 1; i <= 150; ++i) {
            const DiscRecord disc = MakeDisc("Artist", "Disc " + std::to_string(i), 3, i);
            text << ExportDiscText(MakeDiscIdentity(TrackTableOf(disc), 3, 2), disc);
        }
    }
    ScopedLibraryStoreFaults faults;
    // The test expects 129 adds, so the planned disk-full fault falls on the 130th insert and ends
    // the import there.
    PlanLibraryStoreFault(LibraryStoreCall::insertRecord, 0, 130, kStoreDiskFull);
    ImportSummary summary;
    std::string error;
    ASSERT_TRUE(ImportLibraryText(file, summary, error)) << error;
    EXPECT_EQ(summary.added, 129);
    EXPECT_EQ(summary.stoppedBy, kStoreDiskFull);
    EXPECT_GT(summary.stoppedAtLine, 1);
    EXPECT_TRUE(summary.problems.empty());
    // The disk-full stop is reported in the summary only: nothing is shown as a message and no
    // problem is listed.
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
    EXPECT_EQ(LibraryRecordCount(), 129);
    // Committed: the files say so without a close.
    std::ifstream data(libraryPath + ".DAT", std::ios::binary);
    // The header is read straight from the .DAT file while the library is still open, to see what
    // the commit left on disk.
    char header[21] = {};
    data.read(header, sizeof header);
    EXPECT_EQ(header[20], 0) << "the not-closed mark is cleared by the commit";
    // The byte at offset 8 is expected to equal the 129 committed records.
    EXPECT_EQ(static_cast<unsigned char>(header[8]), 129);
}

TEST_F(ImportIntoLibrary, UnreadableFileIsAnErrorAndChangesNothing) {
    ImportSummary summary;
    std::string error;
    // A file that cannot be read makes the call fail with an error naming the file, and adds no
    // record.
    EXPECT_FALSE(ImportLibraryText(folder.path() / "missing.txt", summary, error));
    EXPECT_NE(error.find("missing.txt"), std::string::npos);
    EXPECT_EQ(LibraryRecordCount(), 0);
}

TEST_F(ImportIntoLibrary, ExportToAnUnwritablePlaceFailsAndKeepsNothingHalfWritten) {
    MustAdd(MakeDisc("Abba", "Gold", 2));
    std::string error;
    EXPECT_FALSE(ExportLibraryText(folder.path() / "no-such-folder" / "out.txt", error));
    EXPECT_FALSE(error.empty());
    // The failed export leaves no folder behind, so nothing half-written remains.
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "no-such-folder"));
}

TEST_F(ImportIntoLibrary, ExportOfAnEmptyLibraryIsAnEmptyFile) {
    const std::filesystem::path file = folder.path() / "empty.txt";
    // The old contents must be replaced, not kept, when the library has no discs.
    std::ofstream(file) << "old contents";
    std::string error;
    ASSERT_TRUE(ExportLibraryText(file, error)) << error;
    EXPECT_EQ(std::filesystem::file_size(file), 0u);
}

// A text of more discs than the reader runs ahead of the library, in UTF-8 under a byte-order
// mark: damaged blocks, texts Windows-1252 cannot hold, malformed bytes and discs given twice
// (the second time an update) all along it.
std::string MixedText(int discs) {
    // The text starts with the UTF-8 byte-order mark.
    std::string text = "\xEF\xBB\xBF";
    std::vector<DiscRecord> written;
    for (int i = 1; i <= discs; ++i) {
        if (i % 97 == 0) {
            // Every 97th disc is preceded by a damaged block that the reader reports as a problem.
            text += "12345678901234567890123456789\r\nRock\r\nA,B\r\n,1\r\n0\r\n\r\n";
        }
        DiscRecord disc;
        if (i % 50 == 0) {
            // Every 50th disc repeats disc i-25 with a new category, so the import must treat it
            // as an update. For example, i = 50 takes written[24], which is disc 25.
            disc = written[static_cast<std::size_t>(i - 26)];
            disc.category = "Changed " + std::to_string(i);
        } else {
            disc =
                MakeDisc("Artist " + std::to_string(i), "Title " + std::to_string(i), 1 + i % 4, i);
            if (i % 7 == 0) {
                // Every 7th artist is Cyrillic text set through SetRecordText.
                SetRecordText(disc, kArtistField, "Кино " + std::to_string(i));
            }
            if (i % 11 == 0) {
                // Every 11th title is marked so that, after export, " BYTE" is swapped for a
                // malformed byte.
                disc.title = "Broken " + std::to_string(i) + " BYTE";
            }
        }
        written.push_back(disc);
        std::string block =
            ExportDiscText(MakeDiscIdentity(TrackTableOf(disc), disc.songCount, 2), disc);
        if (const std::size_t at = block.find(" BYTE"); at != std::string::npos) {
            block.replace(at, 5, " \xFF");
        }
        text += block;
    }
    return text;
}

std::string TracksOf(const DiscRecord& record) {
    // The song count and all six times of each track form the test's own key for telling whether
    // two discs hold the same tracks.
    std::string tracks = std::to_string(record.songCount);
    for (int k = 0; k < record.songCount; ++k) {
        const TrackTimes& t = record.songTable[static_cast<std::size_t>(k)].times;
        for (int value :
             {t.startMin, t.startSec, t.startFrame, t.lengthMin, t.lengthSec, t.lengthFrame}) {
            tracks += "," + std::to_string(value);
        }
    }
    return tracks;
}

// The import reads the text on a thread of its own: the library it builds, and what it reports,
// must be what the plain reading of the same text (ParseExportText) gives, disc by disc in order,
// with the library's refusals of a new and a known disc between the text's own problems.
TEST_F(ImportIntoLibrary, ReadingAheadGivesTheLibraryAndReportOfThePlainReading) {
    const std::string text = MixedText(1500);
    const std::filesystem::path file = folder.path() / "mixed.txt";
    std::ofstream(file, std::ios::binary) << text;
    // The 300th add and the 10th update are refused. kStoreSystemError refuses only that disc and
    // does not stop the import.
    constexpr int kRefusedAdd = 300;
    constexpr int kRefusedUpdate = 10;
    const ImportedText plain = ParseExportText(text);
    std::vector<DiscRecord> expected;  // by record number: each new disc adds, a known one updates
    std::map<std::string, std::size_t> byTracks;
    std::vector<int> refusedLines;
    std::vector<ImportProblem> changedTexts;
    int adds = 0;
    int updates = 0;
    // This loop models the import from the plain reading: a new track key appends a record, a
    // repeat overwrites the record it first made, and a refused disc is skipped with its line
    // kept.
    for (const ImportedDisc& disc : plain.discs) {
        const std::string tracks = TracksOf(disc.record);
        const auto known = byTracks.find(tracks);
        const bool refused =
            known != byTracks.end() ? ++updates == kRefusedUpdate : ++adds == kRefusedAdd;
        if (refused) {
            refusedLines.push_back(disc.lineNumber);
            continue;
        }
        if (known != byTracks.end()) {
            expected[known->second] = disc.record;
        } else {
            byTracks.emplace(tracks, expected.size());
            expected.push_back(disc.record);
        }
        changedTexts.insert(changedTexts.end(), disc.changedTexts.begin(), disc.changedTexts.end());
    }
    // These guards make sure the text really exercises problems, changed texts and both refusals.
    ASSERT_GT(plain.problems.size(), 10u);
    ASSERT_GT(changedTexts.size(), 100u);
    ASSERT_EQ(refusedLines.size(), 2u);

    ScopedLibraryStoreFaults faults;
    PlanLibraryStoreFault(LibraryStoreCall::insertRecord, 0, kRefusedAdd, kStoreSystemError);
    PlanLibraryStoreFault(LibraryStoreCall::writeRecord, 0, kRefusedUpdate, kStoreSystemError);
    ImportSummary summary;
    std::string error;
    ASSERT_TRUE(ImportLibraryText(file, summary, error)) << error;
    EXPECT_EQ(summary.added, static_cast<int>(expected.size()));
    EXPECT_EQ(summary.updated,
              static_cast<int>(plain.discs.size() - expected.size() - refusedLines.size()));
    EXPECT_GT(summary.updated, 20);
    EXPECT_EQ(summary.stoppedBy, 0);
    // The text's problems and the refusals, in the order of their lines.
    ASSERT_EQ(summary.problems.size(), plain.problems.size() + refusedLines.size());
    std::size_t parsed = 0;
    for (std::size_t k = 0; k < summary.problems.size(); ++k) {
        const ImportProblem& problem = summary.problems[k];
        // A refusal's line falls between the text's own problems and carries a fixed reason
        // prefix. Every other entry must match the plain reading's problems in order.
        if (std::find(refusedLines.begin(), refusedLines.end(), problem.lineNumber) !=
            refusedLines.end()) {
            EXPECT_EQ(problem.reason.rfind("the library refused this disc", 0), 0u) << k;
        } else {
            ASSERT_LT(parsed, plain.problems.size()) << k;
            EXPECT_EQ(problem.lineNumber, plain.problems[parsed].lineNumber) << k;
            EXPECT_EQ(problem.reason, plain.problems[parsed].reason) << k;
            ++parsed;
        }
        if (k > 0) {
            // Problem lines rise strictly across the merged list.
            EXPECT_LT(summary.problems[k - 1].lineNumber, problem.lineNumber) << k;
        }
    }
    ASSERT_EQ(summary.changedTexts.size(), changedTexts.size());
    for (std::size_t k = 0; k < changedTexts.size(); ++k) {
        EXPECT_EQ(summary.changedTexts[k].lineNumber, changedTexts[k].lineNumber) << k;
        EXPECT_EQ(summary.changedTexts[k].reason, changedTexts[k].reason) << k;
    }
    ASSERT_EQ(LibraryRecordCount(), static_cast<int32_t>(expected.size()));
    for (std::size_t k = 0; k < expected.size(); ++k) {
        DiscRecord read;
        // Record numbers follow the order of first appearance, so expected[k] is record k+1.
        ASSERT_TRUE(LibraryReadDisc(static_cast<int32_t>(k + 1), read)) << k;
        EXPECT_EQ(read, expected[k]) << "record " << k + 1;
        EXPECT_EQ(ShownText(read, kArtistField), ShownText(expected[k], kArtistField));
        // Filed under its identity, as an add from the player would file it.
        EXPECT_EQ(LibraryFindDisc(TrackTableOf(read), read.songCount).recordNumber,
                  static_cast<int32_t>(k + 1));
    }
}

// What was read ahead of a stop is dropped: a damaged block after it is not reported, as a reader
// that had stopped there would never have seen it.
TEST_F(ImportIntoLibrary, AStopDropsWhatWasReadAheadOfIt) {
    const std::filesystem::path file = folder.path() / "in.txt";
    {
        std::ofstream text(file, std::ios::binary);
        for (int i = 1; i <= 1500; ++i) {
            // The damaged block sits before disc 900, far past the stop at disc 130, so it is read
            // ahead but must never be reported.
            if (i == 900) {
                text << "12345678901234567890123456789\r\nRock\r\nA,B\r\n,1\r\n0\r\n\r\n";
            }
            const DiscRecord disc = MakeDisc("Artist", "Disc " + std::to_string(i), 2, i);
            text << ExportDiscText(MakeDiscIdentity(TrackTableOf(disc), 2, 2), disc);
        }
    }
    ScopedLibraryStoreFaults faults;
    PlanLibraryStoreFault(LibraryStoreCall::insertRecord, 0, 130, kStoreDiskFull);
    ImportSummary summary;
    std::string error;
    ASSERT_TRUE(ImportLibraryText(file, summary, error)) << error;
    EXPECT_EQ(summary.added, 129);
    EXPECT_EQ(summary.stoppedBy, kStoreDiskFull);
    // Each two-song block is 8 lines: identity, category, artist and title, note and cost, count,
    // two songs and the blank line. Disc 130 therefore starts at 129 × 8 + 1 = 1033.
    EXPECT_EQ(summary.stoppedAtLine, 129 * 8 + 1) << "the first line of disc 130";
    EXPECT_TRUE(summary.problems.empty()) << summary.problems.front().reason;
    EXPECT_EQ(LibraryRecordCount(), 129);
}

}  // namespace
