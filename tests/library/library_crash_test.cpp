// A helper process changes the library through the library code, committing after each change, and
// is killed (SIGKILL) at random moments. After every kill the library opens, repaired when it has
// to be, holds every committed change (the one under way may or may not be there, whole), and
// passes its check.
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <map>
#include <optional>
#include <random>
#include <sstream>

#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_check.h"
#include "library_fixture.h"

namespace {

constexpr int kKills = 200;
constexpr int kMostDiscs = 40;  // keeps the check after each kill quick

// One change as the helper announces it: "add TITLE SEED", "change TITLE ARTIST", "delete TITLE".
struct Change {
    std::string kind;
    std::string title;
    int number = 0;  // add: the seed of the disc's tracks; change: the new artist's number
};

DiscRecord DiscOf(const std::string& title, int seed) {
    // Songs of at most 99 minutes, as the library's check wants: MakeDisc lengthens each song by
    // a second per unit of seed.
    return MakeDisc("Artist", title, 1 + seed % 9, seed % 4000);
}

using Library = std::map<std::string, DiscRecord>;  // by title, which the helper keeps unique

void Apply(const Change& change, Library& library) {
    if (change.kind == "add") {
        library[change.title] = DiscOf(change.title, change.number);
    } else if (change.kind == "change") {
        library[change.title].artist = "Artist " + std::to_string(change.number);
    } else {
        library.erase(change.title);
    }
}

// Every disc of the open library, found through the title index.
Library Read() {
    Library discs;
    LibraryWalkIndex(kTitleIndex, [&discs](const std::string&, int32_t n) {
        DiscRecord record;
        if (LibraryReadDisc(n, record)) {
            discs[record.title] = record;
        }
        return true;
    });
    return discs;
}

std::optional<int32_t> RecordOf(const std::string& title) {
    std::optional<int32_t> found;
    LibraryWalkIndex(kTitleIndex, [&](const std::string&, int32_t n) {
        DiscRecord record;
        if (LibraryReadDisc(n, record) && record.title == title) {
            found = n;
            return false;
        }
        return true;
    });
    return found;
}

void Say(int fd, const std::string& line) {
    const std::string text = line + "\n";
    if (write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
        _exit(3);
    }
}

// The helper: changes the library until it is killed. Each change is announced before it starts
// and confirmed after its commit.
[[noreturn]] void RunHelper(const std::string& libraryPath, int round, int fd) {
    if (!LibraryOpen(libraryPath) || !LibraryIsOpen()) {
        if (!LibraryCanRepair(LibraryLastErrorCode()) || !LibraryRepair(libraryPath).repaired) {
            _exit(2);
        }
    }
    std::mt19937 random(static_cast<unsigned>(round));
    for (int step = 0;; ++step) {
        const Library discs = Read();
        Change change;
        const int dice = static_cast<int>(random() % 4);
        if (discs.empty() || (dice < 2 && static_cast<int>(discs.size()) < kMostDiscs)) {
            change = {"add", "Disc " + std::to_string(round) + "-" + std::to_string(step),
                      round * 31 + step};
        } else {
            auto it = discs.begin();
            std::advance(it, static_cast<long>(random() % discs.size()));
            change = {dice == 2 ? "change" : "delete", it->first, step};
        }
        Say(fd, "begin " + change.kind + " " + std::to_string(change.number) + " " + change.title);
        bool stored = false;
        if (change.kind == "add") {
            const DiscRecord disc = DiscOf(change.title, change.number);
            stored = LibraryAddDisc(disc, TrackTableOf(disc)).stored;
        } else if (const auto n = RecordOf(change.title)) {
            DiscRecord old;
            stored = LibraryReadDisc(*n, old);
            if (stored && change.kind == "change") {
                DiscRecord changed = old;
                changed.artist = "Artist " + std::to_string(change.number);
                stored = LibraryUpdateDisc(changed, old, *n).stored;
            } else if (stored) {
                stored = LibraryDeleteDisc(old, *n);
            }
        }
        if (!stored || !LibraryCommit()) {
            _exit(4);
        }
        Say(fd, "done");
    }
}

std::vector<Change> ReadAnnouncements(int fd, bool& lastDone) {
    std::string text;
    char buffer[4096];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) {
        text.append(buffer, static_cast<std::size_t>(got));
    }
    std::vector<Change> changes;
    std::istringstream lines(text);
    std::string line;
    lastDone = true;
    while (std::getline(lines, line)) {
        if (line == "done") {
            lastDone = true;
            continue;
        }
        std::istringstream words(line);
        Change change;
        std::string begin;
        words >> begin >> change.kind >> change.number;
        std::getline(words >> std::ws, change.title);
        changes.push_back(change);
        lastDone = false;
    }
    return changes;
}

using LibraryCrash = LibraryTest;

TEST_F(LibraryCrash, EveryCommittedChangeSurvivesAKillAtAnyMoment) {
    LibraryClose();
    Library committed;
    std::mt19937 random(22);
    int repairs = 0;
    for (int round = 1; round <= kKills; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t helper = fork();
        ASSERT_GE(helper, 0);
        if (helper == 0) {
            close(pipeEnds[0]);
            RunHelper(libraryPath, round, pipeEnds[1]);
        }
        close(pipeEnds[1]);
        usleep(static_cast<useconds_t>(random() % 30000));
        kill(helper, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(helper, &status, 0), helper);
        ASSERT_TRUE(WIFSIGNALED(status))
            << "the helper ended by itself with " << WEXITSTATUS(status);
        bool lastDone = true;
        const std::vector<Change> changes = ReadAnnouncements(pipeEnds[0], lastDone);
        close(pipeEnds[0]);

        for (std::size_t i = 0; i + (lastDone ? 0 : 1) < changes.size(); ++i) {
            Apply(changes[i], committed);
        }
        Library withPending = committed;
        if (!lastDone) {
            Apply(changes.back(), withPending);
        }

        if (!LibraryOpen(libraryPath) || !LibraryIsOpen()) {
            ASSERT_TRUE(LibraryCanRepair(LibraryLastErrorCode())) << LibraryLastErrorCode();
            const LibraryRepairReport report = LibraryRepair(libraryPath);
            ASSERT_TRUE(report.repaired) << report.errorCode;
            EXPECT_TRUE(report.unindexed.empty());
            ++repairs;
        }
        const Library found = Read();
        ASSERT_TRUE(found == committed || found == withPending)
            << found.size() << " discs found, " << committed.size() << " committed";
        committed = found;
        const std::vector<std::string> faults = CheckOpenLibrary();
        ASSERT_TRUE(faults.empty()) << faults.front();
        LibraryClose();
        ASSERT_EQ(LibraryLastErrorCode(), 0);
        for (const char* copy : {".DAT.BAK", ".IXC.BAK", ".DAT.BAK2", ".IXC.BAK2"}) {
            std::filesystem::remove(libraryPath + copy);
        }
    }
    EXPECT_GT(repairs, 0) << "no kill came between a change and its commit";
    ASSERT_TRUE(LibraryOpen(libraryPath));
}

}  // namespace
