// A process killed between two steps of a commit leaves a library that the next open finishes: a
// check made before that open (it only reads) finds it sound, as the check after the open does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "library/library_check.h"
#include "library/record_texts.h"
#include "library_fixture.h"
#include "store/file_fault_injection.h"

namespace {

namespace fs = std::filesystem;

using LibraryCheckAfterAKill = LibraryTest;

TEST_F(LibraryCheckAfterAKill, ACheckBeforeTheNextOpenFindsTheLibrarySound) {
    std::vector<int32_t> numbers;
    for (int k = 0; k < 3; ++k) {
        // Three discs, the first with a non-ASCII artist, make up the starting state that every
        // round copies back.
        DiscRecord disc = MakeDisc("", "Title " + std::to_string(k), 2, k + 1);
        SetRecordText(disc, kArtistField, k == 0 ? "Кино" : "Artist");
        numbers.push_back(MustAdd(disc));
    }
    // Closed first, so the files copied to pristine are the ones a proper close leaves.
    LibraryClose();
    const fs::path pristine = folder.path() / "pristine";
    fs::create_directory(pristine);
    for (const auto& file : fs::directory_iterator(folder.path())) {
        if (file.is_regular_file()) {
            fs::copy_file(file.path(), pristine / file.path().filename());
        }
    }
    // Each write is cut in two ways: with none of its bytes written, or with its first 7.
    for (const std::size_t bytesOfTheCutWrite : {std::size_t{0}, std::size_t{7}}) {
        bool reachedTheEnd = false;
        // The write number rises until the child finishes all its changes before reaching it, with
        // 200 as a bound.
        for (int write = 1; !reachedTheEnd && write < 200; ++write) {
            SCOPED_TRACE("killed at write " + std::to_string(write) + " after " +
                         std::to_string(bytesOfTheCutWrite) + " bytes of it");
            // Each round starts from the pristine files, so the same sequence of writes runs and
            // only the cut moves.
            for (const auto& file : fs::directory_iterator(folder.path())) {
                if (file.is_regular_file()) {
                    fs::remove(file.path());
                }
            }
            for (const auto& file : fs::directory_iterator(pristine)) {
                fs::copy_file(file.path(), folder.path() / file.path().filename());
            }
            // The child makes the changes and leaves by _exit. That skips closing the library, so
            // the files stay as the cut write left them.
            const pid_t child = fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                LibrarySetMessages(nullptr);
                if (!LibraryOpen(libraryPath) || !LibraryIsOpen()) {
                    // Exit code 2 marks a failed open, which the parent rejects.
                    _exit(2);
                }
                // Counted from here, so the cut falls among the changes below and not within the
                // open.
                const int64_t writesBefore = FileFaultInjection::WriteCount();
                // What a kill leaves: the write it interrupted cut, none after it.
                FileFaultInjection::CutNthWrite(write, bytesOfTheCutWrite, EIO);
                for (int k = 0; k < 2; ++k) {
                    DiscRecord old;
                    LibraryReadDisc(numbers[static_cast<std::size_t>(k)], old);
                    DiscRecord changed = old;
                    SetRecordText(changed, kArtistField, k == 0 ? "Группа крови" : "Changed");
                    LibraryUpdateDisc(changed, old, numbers[static_cast<std::size_t>(k)]);
                }
                DiscRecord added = MakeDisc("", "Added", 3, 9);
                SetRecordText(added, kArtistField, "Аквариум");
                LibraryAddDisc(added, TrackTableOf(added));
                DiscRecord gone;
                LibraryReadDisc(numbers[2], gone);
                LibraryDeleteDisc(gone, numbers[2]);
                // Returns 0 when the cut write was reached. Returns 3 when all changes finished in
                // fewer writes, which ends the loop for this cut size.
                _exit(FileFaultInjection::WriteCount() - writesBefore >= write ? 0 : 3);
            }
            int status = 0;
            ASSERT_EQ(waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            ASSERT_NE(WEXITSTATUS(status), 2);
            reachedTheEnd = WEXITSTATUS(status) == 3;

            // Opened only for reading, so the check sees the files exactly as the child left them.
            if (!LibraryOpenForReading(libraryPath)) {
                // Killed with a change under way: the check says so, and the player offers the
                // repair.
                EXPECT_EQ(LibraryLastErrorCode(), kStoreNotClosedProperly);
                continue;
            }
            const std::vector<std::string> faults = CheckOpenLibrary();
            EXPECT_TRUE(faults.empty()) << faults.front();
            LibraryClose();
        }
        EXPECT_TRUE(reachedTheEnd);
    }
    expectSoundLibrary = false;  // closed
}

}  // namespace
