// The report's text, line by line, for a small library in each order.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "library/record_texts.h"
#include "print/library_report.h"
#include "report_library.h"

namespace {

std::string Blanks(std::size_t n) {
    return std::string(n, ' ');
}

// Keeps what the report hands to the printer.
class LinesKept : public LinePrinter {
  public:
    // Records each document's name and to-file flag, then answers with `begins`, which a test sets
    // to false to have the printer refuse.
    bool BeginDocument(const std::string& name, bool toFile) override {
        documents.push_back(name);
        toFiles.push_back(toFile);
        return begins;
    }
    // Lines and headers are pushed together, so index i of each belongs to the same call.
    void PrintLine(const std::string& line, const std::string& header) override {
        lines.push_back(line);
        headers.push_back(header);
    }
    // One call is expected after a successful print, and none once the begin was refused.
    void EndDocument() override { ++ends; }

    bool begins = true;
    std::vector<std::string> documents;
    std::vector<bool> toFiles;
    std::vector<std::string> lines;
    std::vector<std::string> headers;
    int ends = 0;
};

// The discs are added in the order Zappa, Abba, Miles, so the sorted listings below show that the
// report orders them itself. Miles has no songs and no cost.
class LibraryReport : public ReportLibrary {
  protected:
    void SetUp() override {
        ReportLibrary::SetUp();
        Add(Disc("Zappa", "Apostrophe", "Rock", "", 12.5, {{"Cosmik Debris", {4, 14}}}));
        Add(Disc("Abba", "Gold", "Pop", "Shop", 9.99, {{"Waterloo", {2, 45}}, {"SOS", {3, 20}}}));
        Add(Disc("Miles", "Kind of Blue", "Jazz", "Gift", 0.0, {}));
    }

    // Prints under the header "My discs", checks for the single document name and a single
    // EndDocument, and returns only the lines.
    std::vector<std::string> Print(int16_t sortKey, uint16_t bits) {
        LinesKept kept;
        PrintOptions options;
        options.sortKey = sortKey;
        options.optionBits = bits;
        options.header = "My discs";
        EXPECT_TRUE(PrintLibraryReport(options, kept));
        EXPECT_EQ(kept.documents, std::vector<std::string>{"Plavona Compact Disk Library"});
        EXPECT_EQ(kept.ends, 1);
        for (const std::string& header : kept.headers) {
            EXPECT_EQ(header, "My discs");
        }
        return kept.lines;
    }

    // The disc lines of the three discs in artist, title and category order.
    const std::string abbaByArtist =
        "Abba" + Blanks(26) + ", Gold" + Blanks(26) + " [Pop]" + Blanks(10);
    // In artist order, artist and title are each padded to 30, joined by ", ", and followed by a
    // blank and the bracketed category padded to 15: "[Jazz]" plus 9 blanks.
    const std::string milesByArtist =
        "Miles" + Blanks(25) + ", Kind of Blue" + Blanks(18) + " [Jazz]" + Blanks(9);
    const std::string zappaByArtist =
        "Zappa" + Blanks(25) + ", Apostrophe" + Blanks(20) + " [Rock]" + Blanks(9);
    // Worked from the three discs: cost 12.50+9.99+0.00=22.49, and play time 254+165+200=619
    // seconds, which is 10:19. Both averages are 619/3, about 206 seconds (03:26). The longest
    // disc is Abba at 165+200=365 seconds (06:05), and the shortest is Miles at 00:00.
    const std::vector<std::string> statistics = {
        "",
        std::string(42, '-'),
        "CD Library Information:",
        std::string(42, '-'),
        "Total Disks >   3",
        "Total Songs >   3",
        "Total Cost  > $ 22.49",
        "Total Play Time >  Hours   0",
        "                   Minutes 10",
        "                   Seconds 19",
        std::string(42, '-'),
        "Average Disk Length > 03:26",
        "Average Song Length > 03:26",
        "Shortest Disk       > 00:00",
        "Longest Disk        > 06:05",
        "Shortest Song       > 02:45",
        "Longest Song        > 04:14",
        std::string(42, '-'),
    };
};

// Each song line is 8 blanks, mm:ss, 2 blanks and the title. The cost line is the purchase note
// padded to 20, a blank and the cost, so Zappa, who has no note, gets 20 blanks.
TEST_F(LibraryReport, ByArtistWithSongsCostAndStatistics) {
    std::vector<std::string> expected = {
        abbaByArtist,
        "        02:45  Waterloo",
        "        03:20  SOS",
        "Shop" + Blanks(16) + " $   9.99",
        milesByArtist,
        "Gift" + Blanks(16) + " $   0.00",
        zappaByArtist,
        "        04:14  Cosmik Debris",
        Blanks(20) + " $  12.50",
    };
    expected.insert(expected.end(), statistics.begin(), statistics.end());
    EXPECT_EQ(Print(kArtistIndex, kPrintSongs | kPrintCost | kPrintStatistics), expected);
}

// Title order is Apostrophe, Gold, Kind of Blue. In category order the padded bracket comes first,
// then two blanks, then artist and title.
TEST_F(LibraryReport, ByTitleAndByCategoryPutTheirKeyFirst) {
    const std::vector<std::string> byTitle = {
        "Apostrophe" + Blanks(20) + ", Zappa" + Blanks(25) + " [Rock]" + Blanks(9),
        "        04:14  Cosmik Debris",
        Blanks(20) + " $  12.50",
        "Gold" + Blanks(26) + ", Abba" + Blanks(26) + " [Pop]" + Blanks(10),
        "        02:45  Waterloo",
        "        03:20  SOS",
        "Shop" + Blanks(16) + " $   9.99",
        "Kind of Blue" + Blanks(18) + ", Miles" + Blanks(25) + " [Jazz]" + Blanks(9),
        "Gift" + Blanks(16) + " $   0.00",
    };
    // Without kPrintStatistics the statistics block, rules and all, is left off.
    EXPECT_EQ(Print(kTitleIndex, kPrintSongs | kPrintCost), byTitle);

    std::vector<std::string> byCategory = {
        "[Jazz]" + Blanks(9) + "  Miles" + Blanks(25) + ", Kind of Blue" + Blanks(18),
        "Gift" + Blanks(16) + " $   0.00",
        "[Pop]" + Blanks(10) + "  Abba" + Blanks(26) + ", Gold" + Blanks(26),
        "        02:45  Waterloo",
        "        03:20  SOS",
        "Shop" + Blanks(16) + " $   9.99",
        "[Rock]" + Blanks(9) + "  Zappa" + Blanks(25) + ", Apostrophe" + Blanks(20),
        "        04:14  Cosmik Debris",
        Blanks(20) + " $  12.50",
    };
    byCategory.insert(byCategory.end(), statistics.begin(), statistics.end());
    EXPECT_EQ(Print(kCategoryIndex, kPrintSongs | kPrintCost | kPrintStatistics), byCategory);
}

TEST_F(LibraryReport, WithEveryOptionOffEachDiscGivesOneLine) {
    EXPECT_EQ(Print(kArtistIndex, 0),
              (std::vector<std::string>{abbaByArtist, milesByArtist, zappaByArtist}));
    // Print to a file changes where the lines go, not what they are.
    EXPECT_EQ(Print(kArtistIndex, kPrintToFile),
              (std::vector<std::string>{abbaByArtist, milesByArtist, zappaByArtist}));
}

// Miles has songs off the list, so his disc line runs straight into Zappa's, with no cost lines
// since kPrintCost is off.
TEST_F(LibraryReport, ADiscWithoutSongsPrintsNoSongLines) {
    const std::vector<std::string> lines = Print(kArtistIndex, kPrintSongs);
    EXPECT_EQ(lines, (std::vector<std::string>{abbaByArtist, "        02:45  Waterloo",
                                               "        03:20  SOS", milesByArtist, zappaByArtist,
                                               "        04:14  Cosmik Debris"}));
}

// When the begin is refused, the report returns false, prints no line and never ends the document.
// kPrintToFile still reaches BeginDocument as true.
TEST_F(LibraryReport, TheToFileChoiceAndAFailedBeginReachThePrinter) {
    LinesKept kept;
    kept.begins = false;
    PrintOptions options;
    options.optionBits = kPrintToFile | kPrintStatistics;
    EXPECT_FALSE(PrintLibraryReport(options, kept));
    EXPECT_EQ(kept.toFiles, std::vector<bool>{true});
    EXPECT_TRUE(kept.lines.empty());
    EXPECT_EQ(kept.ends, 0);
}

// A record that fails the check every reader makes is neither printed nor counted, and named.
TEST_F(LibraryReport, ARecordThatFailsItsCheckIsLeftOutOfDiscsAndStatisticsAndNamed) {
    // Each damage is applied to a fresh copy of Gold's bytes. The second one round-trips through
    // ParseDiscRecord and SerializeDiscRecord so that only song 2's times change.
    const std::pair<const char*, std::function<void(DiscRecordBytes&)>> damages[] = {
        {"purchase-note length 31", [](DiscRecordBytes& b) { b[82] = 31; }},
        {"a song of no length",
         [](DiscRecordBytes& b) {
             DiscRecord record = ParseDiscRecord(b);
             record.songTable[1].times = {};
             b = SerializeDiscRecord(record);
         }},
    };
    DiscRecordBytes sound{};
    StoreReadRecord(LibraryStore(), 2, sound);  // Abba's Gold
    for (const auto& [name, damage] : damages) {
        SCOPED_TRACE(name);
        DiscRecordBytes bytes = sound;
        damage(bytes);
        StoreWriteRecord(LibraryStore(), 2, bytes);
        // The write must succeed, so that leaving the record out comes from the record's check and
        // not from the store.
        ASSERT_TRUE(LastStoreStatus().ok);
        LinesKept kept;
        PrintOptions options;
        options.optionBits = kPrintSongs | kPrintStatistics;
        std::vector<LeftOutRecord> leftOut;
        // Only record 2 is named. No line mentions Gold or Waterloo, and the disc count drops from
        // 3 to 2.
        ASSERT_TRUE(PrintLibraryReport(options, kept, &leftOut));
        ASSERT_EQ(leftOut.size(), 1U);
        EXPECT_EQ(leftOut[0].recordNumber, 2);
        for (const std::string& line : kept.lines) {
            EXPECT_EQ(line.find("Gold"), std::string::npos) << line;
            EXPECT_EQ(line.find("Waterloo"), std::string::npos) << line;
        }
        EXPECT_NE(std::find(kept.lines.begin(), kept.lines.end(), "Total Disks >   2"),
                  kept.lines.end());
    }
}

TEST_F(LibraryReport, AClosedLibraryBeginsNoDocument) {
    LibraryClose();
    LinesKept kept;
    // With the library closed, the report fails before BeginDocument, so no document is recorded.
    EXPECT_FALSE(PrintLibraryReport(PrintOptions{}, kept));
    EXPECT_TRUE(kept.documents.empty());
}

// In category order the bracket is written whole and padded to 15, then two blanks follow. So 13
// letters make a 15-character bracket with the artist at 17, 14 letters put it at 18, and 15 at
// 19. Each line is that column plus 30, 2 and 30.
TEST(ReportDiscLine, ALongCategoryShiftsTheRestOfTheLine) {
    DiscRecord record;
    record.artist = "Artist";
    record.title = "Title";
    for (const auto& [category, artistColumn] :
         {std::pair<std::string, std::size_t>{"ABCDEFGHIJKLM", 17},
          {"ABCDEFGHIJKLMN", 18},
          {"ABCDEFGHIJKLMNO", 19}}) {
        record.category = category;
        const std::string line = ReportDiscLine(record, kCategoryIndex);
        EXPECT_EQ(line.substr(0, category.size() + 2), "[" + category + "]") << category;
        EXPECT_EQ(line.find("Artist"), artistColumn) << category;
        EXPECT_EQ(line.size(), artistColumn + 30 + 2 + 30) << category;
        // In the other orders the category closes the line, whole.
        const std::string byArtist = ReportDiscLine(record, kArtistIndex);
        // By artist the category starts at 30+2+30+1=63, after the padded artist, ", ", the padded
        // title and a blank.
        EXPECT_EQ(byArtist.substr(63), "[" + category + "]");
    }
}

// Padding counts characters, not bytes: "Кино" is four characters and gets 26 blanks, and
// "Подарок" is seven and gets 13 to fill 20.
TEST(ReportLines, TextsInAnyScriptPrintAsWrittenInTheirColumns) {
    DiscRecord record;
    SetRecordText(record, kArtistField, "Кино");
    SetRecordText(record, kTitleField, "東京事変");
    SetRecordText(record, kCategoryField, "Рок");
    SetRecordText(record, kPurchaseNoteField, "Подарок");
    record.songCount = 1;
    SetRecordText(record, SongField(1), "Группа крови");
    // The last three fields are the length, here 4:45 with 0 frames.
    record.songTable[0].times = {0, 0, 0, 4, 45, 0};
    // Columns count characters: "Кино" is padded to 30 like any artist.
    EXPECT_EQ(ReportDiscLine(record, kArtistIndex),
              "Кино" + Blanks(26) + ", 東京事変" + Blanks(26) + " [Рок]" + Blanks(10));
    EXPECT_EQ(ReportSongLines(record), std::vector<std::string>{"        04:45  Группа крови"});
    EXPECT_EQ(ReportCostLine(record), "Подарок" + Blanks(13) + " $   0.00");
}

// A text that fills or passes its column is not cut: 30 a's are followed straight by ", T". A song
// with an empty title still prints its time and the two blanks.
TEST(ReportLines, LongTextsAreKeptWholeAndTimesTakeTwoDigits) {
    DiscRecord record;
    record.artist = std::string(30, 'a');
    record.title = "T";
    record.purchaseNote = std::string(20, 'n');
    record.songCount = 2;
    record.songTable[0] = {"Long", {0, 0, 0, 123, 5, 0}};
    record.songTable[1] = {"", {0, 0, 0, 0, 0, 0}};
    EXPECT_EQ(ReportDiscLine(record, kArtistIndex).substr(0, 33), std::string(30, 'a') + ", T");
    EXPECT_EQ(ReportSongLines(record),
              (std::vector<std::string>{"        12:05  Long", "        00:00  "}));
    for (const auto& [cost, text] : {std::pair<double, std::string>{9.99, "$   9.99"},
                                     {0.0, "$   0.00"},
                                     {123.456, "$ 123.46"},
                                     {12345.67, "$ 12345.6"},
                                     {-1.5, "$  -1.50"}}) {
        record.cost = cost;
        EXPECT_EQ(ReportCostLine(record), std::string(20, 'n') + " " + text) << cost;
    }
}

// Even with nothing counted, the block keeps its 18 lines, with rules at 1, 3, 10 and 17. Zero
// values are printed, and a zero cost reads "$ 0.00" with a single blank.
TEST(ReportStatistics, AnEmptyLibraryPrintsZeroesBetweenTheRules) {
    const std::vector<std::string> lines = ReportStatisticsLines(LibraryStatistics{});
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "");
    for (std::size_t rule : {1u, 3u, 10u, 17u}) {
        EXPECT_EQ(lines[rule], std::string(42, '-')) << rule;
    }
    EXPECT_EQ(lines[6], "Total Cost  > $ 0.00");
    EXPECT_EQ(lines[7], "Total Play Time >  Hours   0");
    EXPECT_EQ(lines[16], "Longest Song        > 00:00");
}

}  // namespace
