// The library tool with texts in every language: list and export print the originals, and an
// import keeps them.
#include "library/record_texts.h"
#include "library_tool_fixture.h"

namespace {

// Artists and words in several scripts; disc n picks from each list by n modulo its length.
const char* const kArtists[] = {"Кино", "Аквариум", "東京事変", "宇多田ヒカル", "Björk"};
const char* const kWords[] = {
    "Группа крови", "Звезда по имени Солнце", "群青日和",      "ありがとう",
    "Café",         "Песня без слов",         "新しい文明開化"};

// Disc `n` of a library of many: its texts drawn from the lists above, at most 8 songs so that
// the disc stays within the 80 minutes a CD holds.
DiscRecord ManyLanguagesDisc(int n) {
    // For n = 10: 3 songs, artist Кино, title "ありがとう 10", category J-Pop and note Подарок. Its
    // songs are kWords[4], [5] and [6] in turn.
    DiscRecord disc = Disc("", "", "", 1 + n % 8, n);
    SetRecordText(disc, kArtistField, kArtists[n % 5]);
    SetRecordText(disc, kTitleField,
                  std::string(kWords[n % 7]) + " " + std::to_string(n));  // unique
    SetRecordText(disc, kCategoryField, n % 3 == 0 ? "Рок" : "J-Pop");
    SetRecordText(disc, kPurchaseNoteField, n % 2 == 0 ? "Подарок" : "渋谷のタワレコ");
    for (int k = 1; k <= disc.songCount; ++k) {
        SetRecordText(disc, SongField(k), kWords[(n + k) % 7]);
    }
    return disc;
}

TEST_F(LibraryTool, ListPrintsTheOriginalTexts) {
    DiscRecord disc = Disc("", "", "Rock", 2, 4);
    SetRecordText(disc, kArtistField, "Кино");
    SetRecordText(disc, kTitleField, "Группа крови");
    Fill({disc});
    const ToolRun listed = RunOnLibrary({"list"});
    ASSERT_EQ(listed.exitCode, 0) << listed.err;
    // The substring ends at the second tab, so it holds exactly the artist and title fields.
    EXPECT_EQ(listed.out.substr(0, listed.out.find('\t', listed.out.find('\t') + 1)),
              "Кино\tГруппа крови");
    EXPECT_EQ(RunOnLibrary({"check"}).exitCode, 0);
}

TEST_F(LibraryTool, AnExportOf300DiscsInCyrillicAndJapaneseImportsByteIdentical) {
    std::vector<DiscRecord> discs;
    for (int n = 1; n <= 300; ++n) {
        discs.push_back(ManyLanguagesDisc(n));
    }
    // 300 discs, each title made unique by its number.
    Fill(discs);
    const fs::path first = root / "first.txt", second = root / "second.txt";
    ASSERT_EQ(RunOnLibrary({"export", first.string()}).exitCode, 0);
    const std::string exported = ReadFile(first);
    EXPECT_NE(exported.find("Кино,Группа крови 1"), std::string::npos);
    EXPECT_NE(exported.find("宇多田ヒカル"), std::string::npos);

    library = (root / "empty").string();
    const ToolRun imported = RunOnLibrary({"import", first.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_EQ(imported.out, "added 300, updated 0, skipped 0\n");
    EXPECT_EQ(imported.err, "");
    ASSERT_EQ(RunOnLibrary({"export", second.string()}).exitCode, 0);
    // A second export from the imported library must match the first byte for byte.
    EXPECT_EQ(ReadFile(second), exported);
    const ToolRun checked = RunOnLibrary({"check"});
    EXPECT_EQ(checked.exitCode, 0) << checked.err;
}

TEST_F(LibraryTool, ADamagedTextsFileIsNamedAndRepaired) {
    DiscRecord disc = Disc("", "Live", "Rock", 2, 4);
    SetRecordText(disc, kArtistField, "Кино");
    Fill({disc});
    // The texts file is overwritten with a short string that the tool reports as damaged.
    WriteFile(root / "PLAVONA.UTF", "PLVTEXTS damaged");
    const ToolRun listed = RunOnLibrary({"list"});
    EXPECT_EQ(listed.exitCode, 1);
    EXPECT_NE(listed.err.find("its file of original texts is damaged (store error 10600)"),
              std::string::npos)
        << listed.err;
    const ToolRun repaired = RunOnLibrary({"repair"});
    EXPECT_EQ(repaired.exitCode, 0) << repaired.err;
    // The damaged file no longer says whose texts it held: never a count of 0.
    EXPECT_NE(repaired.err.find("original texts dropped: how many discs had them cannot be told"),
              std::string::npos)
        << repaired.err;
    const ToolRun after = RunOnLibrary({"list"});
    ASSERT_EQ(after.exitCode, 0) << after.err;
    // With the original texts dropped, the list shows the record's own artist text, Kino, in place
    // of Кино.
    EXPECT_EQ(after.out.substr(0, after.out.find('\t')), "Kino");
}

}  // namespace
