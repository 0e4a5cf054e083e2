// An import cut at every write in turn, by a kill (the write half done, nothing after it) or by a
// disk that is full from that write on, into a new library and as an update of committed discs
// with original texts: afterwards every disc shows the texts its record was written with (a
// committed disc its own or the text's, a new one the text's), none shows another's, and what
// check names is only a record torn by the cut write.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <map>

#include "library/disc_keys.h"
#include "library/latin_form.h"
#include "library/library_check.h"
#include "library/library_disc_walk.h"
#include "library/library_export.h"
#include "library/library_import.h"
#include "library/record_texts.h"
#include "library_fixture.h"
#include "store/file_fault_injection.h"

namespace {

namespace fs = std::filesystem;

using ImportCut = LibraryTest;

DiscRecord DiscOf(const std::string& artist, const std::string& title, int seed) {
    DiscRecord disc = MakeDisc("", "", 2, seed);
    SetRecordText(disc, kArtistField, artist);
    SetRecordText(disc, kTitleField, title);
    return disc;
}

std::string TextOf(const std::vector<DiscRecord>& discs) {
    std::string text;
    for (const DiscRecord& disc : discs) {
        text += ExportDiscText(
            MakeDiscIdentity(TrackTableOf(disc), disc.songCount, kFirstIdentityFormula), disc);
    }
    return text;
}

void CopyFiles(const fs::path& from, const fs::path& to) {
    for (const auto& file : fs::directory_iterator(to)) {
        if (file.is_regular_file()) {
            fs::remove(file.path());
        }
    }
    for (const auto& file : fs::directory_iterator(from)) {
        if (file.is_regular_file()) {
            fs::copy_file(file.path(), to / file.path().filename());
        }
    }
}

TEST_F(ImportCut, EveryDiscShowsTheTextsItsRecordWasWrittenWithAtEveryWrite) {
    // The committed discs (titles in Latin letters, so that a changed artist is the same disc
    // changed) and what the update text makes of them; two new discs come with both texts.
    const char* before[] = {"Кино", "Αθήνα"};
    const char* after[] = {"Группа крови", "Θεσσαλονίκη"};
    std::vector<DiscRecord> committed;
    std::vector<DiscRecord> changed;
    for (int k = 0; k < 2; ++k) {
        committed.push_back(DiscOf(before[k], "Title " + std::to_string(k), k + 1));
        changed.push_back(DiscOf(after[k], "Title " + std::to_string(k), k + 1));
    }
    const std::vector<DiscRecord> added = {DiscOf("東京", "大阪", 11),
                                           DiscOf("Аквариум", "Сайгон", 12)};
    std::vector<DiscRecord> update = changed;
    update.insert(update.end(), added.begin(), added.end());
    const fs::path texts = folder.path().parent_path() / (folder.path().filename().string() + ".t");
    fs::create_directory(texts);
    std::ofstream(texts / "update.txt", std::ios::binary) << TextOf(update);
    std::ofstream(texts / "fresh.txt", std::ios::binary) << TextOf(added);
    // Every artist a record may hold, by its Latin form.
    std::map<std::string, std::string> originalOf;
    for (const char* artist : {before[0], before[1], after[0], after[1], "東京", "Аквариум"}) {
        originalOf[LatinForm(artist)] = artist;
    }

    const fs::path freshLibrary = texts / "fresh";
    const fs::path updateLibrary = texts / "update";
    fs::create_directory(freshLibrary);
    fs::create_directory(updateLibrary);
    LibraryClose();
    CopyFiles(folder.path(), freshLibrary);  // an empty library
    ASSERT_TRUE(LibraryOpen(libraryPath));
    for (const DiscRecord& disc : committed) {
        MustAdd(disc);
    }
    LibraryClose();
    CopyFiles(folder.path(), updateLibrary);

    const struct {
        const char* how;
        const fs::path& pristine;
        const char* text;
        std::size_t bytesOfTheCutWrite;
        int error;
    } cuts[] = {
        {"fresh import, killed", freshLibrary, "fresh.txt", 300, EIO},
        {"fresh import, disk full", freshLibrary, "fresh.txt", 0, ENOSPC},
        {"update import, killed", updateLibrary, "update.txt", 300, EIO},
        {"update import, disk full", updateLibrary, "update.txt", 0, ENOSPC},
    };
    for (const auto& cut : cuts) {
        bool reachedTheEnd = false;
        int write = 1;
        for (; !reachedTheEnd && write < 400; ++write) {
            SCOPED_TRACE(std::string(cut.how) + ", write " + std::to_string(write));
            CopyFiles(cut.pristine, folder.path());
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                LibrarySetMessages(nullptr);
                if (!LibraryOpen(libraryPath) || !LibraryIsOpen()) {
                    _exit(2);
                }
                const int64_t writesBefore = FileFaultInjection::WriteCount();
                FileFaultInjection::CutNthWrite(write, cut.bytesOfTheCutWrite, cut.error);
                ImportSummary summary;
                std::string error;
                ImportLibraryText(texts / cut.text, summary, error);
                LibraryClose();
                _exit(FileFaultInjection::WriteCount() - writesBefore >= write ? 0 : 3);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_NE(WEXITSTATUS(status), 2);
            reachedTheEnd = WEXITSTATUS(status) == 3;
            messages.answer = true;
            const LibraryOpenResult opened = LibraryOpenOrCreate(libraryPath);
            ASSERT_EQ(opened.outcome, LibraryOpenOutcome::opened) << opened.errorCode;
            std::vector<std::string> tornRecords;
            int committedFound = 0;
            const LibraryDiscWalk walk = WalkLibraryDiscs(kArtistIndex, [&](const std::string&,
                                                                            int32_t n,
                                                                            const DiscRecord&) {
                DiscRecord read;
                EXPECT_TRUE(LibraryReadDisc(n, read));
                const std::string shown = ShownText(read, kArtistField);
                const auto original = originalOf.find(read.artist);
                const bool isCommitted = read.title.rfind("Title ", 0) == 0;
                if (isCommitted || original == originalOf.end()) {
                    EXPECT_EQ(shown, original != originalOf.end() ? original->second : read.artist)
                        << "record " << n;
                } else {
                    // A new disc whose record a repair kept from the cut import without the
                    // texts the import had not yet written shows its Latin form; never
                    // another disc's texts.
                    EXPECT_TRUE(shown == original->second || shown == read.artist)
                        << "record " << n << ": " << shown;
                }
                if (original == originalOf.end()) {
                    tornRecords.push_back("record " + std::to_string(n) + ":");
                }
                committedFound += read.title.rfind("Title ", 0) == 0 ? 1 : 0;
                return true;
            });
            EXPECT_TRUE(walk.complete);
            // A record torn by the cut write fails its own check: the walk leaves it out, and
            // check names it.
            for (const LeftOutRecord& record : walk.leftOut) {
                tornRecords.push_back("record " + std::to_string(record.recordNumber) + ":");
            }
            if (cut.pristine == updateLibrary) {
                EXPECT_GE(committedFound + static_cast<int>(walk.leftOut.size()), 2)
                    << "no committed disc is lost";
            }
            for (const std::string& fault : CheckOpenLibrary()) {
                EXPECT_TRUE(std::any_of(
                    tornRecords.begin(), tornRecords.end(),
                    [&](const std::string& record) { return fault.rfind(record, 0) == 0; }))
                    << fault;
            }
            LibraryClose();
        }
        EXPECT_TRUE(reachedTheEnd) << cut.how;
        EXPECT_GT(write, 3) << cut.how << ": the import wrote something";
    }
    CopyFiles(updateLibrary, folder.path());
    fs::remove_all(texts);
    ASSERT_TRUE(LibraryOpen(libraryPath));
}

}  // namespace
