// Reading commands (list, check, export) read the library while the player has it open, and see
// only what its commits left: a change the player makes meanwhile waits for the read to end, so
// that a read is never torn by a commit.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>

#include "library/library_check.h"
#include "library_fixture.h"

namespace {

using LibraryReadingBesideAWriter = LibraryTest;

std::set<std::string> Titles() {
    std::set<std::string> titles;
    LibraryWalkIndex(kTitleIndex, [&titles](const std::string&, int32_t n) {
        DiscRecord record;
        EXPECT_TRUE(LibraryReadDisc(n, record));
        titles.insert(record.title);
        return true;
    });
    return titles;
}

// One byte through a pipe: the other process's word that it got so far.
void Say(int fd) {
    const char byte = 1;
    ASSERT_EQ(write(fd, &byte, 1), 1);
}
bool Heard(int fd) {
    char byte = 0;
    return read(fd, &byte, 1) == 1;
}

TEST_F(LibraryReadingBesideAWriter, AReadSeesTheLastCommitAndAChangeWaitsForItsEnd) {
    for (int i = 1; i <= 20; ++i) {
        MustAdd(MakeDisc("Artist", "Title " + std::to_string(i), 3, i));
    }
    const std::set<std::string> before = Titles();
    LibraryClose();
    int toChild[2];
    int toParent[2];
    ASSERT_EQ(pipe(toChild), 0);
    ASSERT_EQ(pipe(toParent), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The player: the library open for writing all along, one change when told.
        close(toChild[1]);
        close(toParent[0]);
        LibrarySetMessages(nullptr);
        if (!LibraryOpen(libraryPath) || !LibraryIsOpen()) {
            _exit(2);
        }
        Say(toParent[1]);  // open
        if (!Heard(toChild[0])) {
            _exit(3);
        }
        Say(toParent[1]);  // about to change
        const DiscRecord added = MakeDisc("Artist", "Added", 4, 99);
        const bool stored = LibraryAddDisc(added, TrackTableOf(added)).stored;
        Say(toParent[1]);  // committed
        LibraryClose();
        _exit(stored ? 0 : 4);
    }
    close(toChild[0]);
    close(toParent[1]);
    ASSERT_TRUE(Heard(toParent[0]));

    ASSERT_TRUE(LibraryOpenForReading(libraryPath)) << LibraryLastErrorCode();
    EXPECT_EQ(Titles(), before);
    Say(toChild[1]);
    ASSERT_TRUE(Heard(toParent[0]));
    // The change is under way, or waiting: either way not one of its writes is read.
    EXPECT_EQ(Titles(), before);
    EXPECT_EQ(LibraryRecordCount(), 20);
    const std::vector<std::string> faults = CheckOpenLibrary();
    EXPECT_TRUE(faults.empty()) << faults.front();
    LibraryClose();

    ASSERT_TRUE(Heard(toParent[0]));  // committed once the read let it
    ASSERT_TRUE(LibraryOpenForReading(libraryPath)) << LibraryLastErrorCode();
    std::set<std::string> after = before;
    after.insert("Added");
    EXPECT_EQ(Titles(), after);
    LibraryClose();
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    close(toChild[1]);
    close(toParent[0]);
    expectSoundLibrary = false;  // closed
}

}  // namespace
