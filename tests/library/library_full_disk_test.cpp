// A library on a real, small file system that fills up while a disc is added: whatever the add
// could still write, no stored disc is lost and the library is never left wrong and marked as
// closed properly. Runs in a child process with a private mount of a small tmpfs.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "library/library_check.h"
#include "library_fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int kCannotMount = 77;
constexpr int kDiscsBefore = 62;  // the 63rd fills the roots of the indexes and splits them

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path);
    out << text;
    return static_cast<bool>(out);
}

// A mount namespace of our own, as root or as the root of a new user namespace.
bool PrivateMount(const fs::path& where) {
    const uid_t uid = getuid();
    const gid_t gid = getgid();
    if (unshare(CLONE_NEWNS) != 0) {
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0 ||
            !WriteText("/proc/self/setgroups", "deny") ||
            !WriteText("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteText("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1")) {
            return false;
        }
    }
    return mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
           mount("tmpfs", where.c_str(), "tmpfs", 0, "size=2m") == 0;
}

std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Takes all but `pagesLeft` pages of the file system.
bool FillUpTo(const fs::path& folder, const fs::path& filler, int pagesLeft) {
    struct statvfs fsInfo {};
    if (statvfs(folder.c_str(), &fsInfo) != 0) {
        return false;
    }
    const long long free = static_cast<long long>(fsInfo.f_bavail) * fsInfo.f_frsize;
    const long long take = free - static_cast<long long>(pagesLeft) * fsInfo.f_frsize;
    if (take <= 0) {
        return false;
    }
    const int fd = open(filler.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0600);
    const bool ok = fd >= 0 && posix_fallocate(fd, 0, take) == 0;
    if (fd >= 0) {
        close(fd);
    }
    return ok;
}

class Answers : public LibraryMessages {
  public:
    void Show(const std::string&, const std::string&, unsigned) override {}
    bool Ask(const std::string&, const std::string&, unsigned) override {
        ++questions;
        return true;
    }
    int questions = 0;
};

// The child's whole run; its exit code tells the parent how it went.
int FillTheDiskWhileAdding(const fs::path& folder) {
    if (!PrivateMount(folder)) {
        return kCannotMount;
    }
    const std::string path = (folder / "PLAVONA").string();
    Answers answers;
    LibrarySetMessages(&answers);
    if (!LibraryStartup() || LibraryOpenOrCreate(path).outcome != LibraryOpenOutcome::created) {
        return 2;
    }
    for (int i = 1; i <= kDiscsBefore; ++i) {
        const DiscRecord disc = MakeDisc("Artist " + std::to_string(i), "Title", 4, i);
        if (!LibraryAddDisc(disc, TrackTableOf(disc)).stored) {
            return 3;
        }
    }
    LibraryClose();
    const std::string data = Bytes(path + ".DAT");
    const std::string index = Bytes(path + ".IXC");
    int failedAdds = 0;
    int faults = 0;
    for (int pagesLeft = 0; pagesLeft <= 24; ++pagesLeft) {
        PutBytes(path + ".DAT", data);
        PutBytes(path + ".IXC", index);
        if (!FillUpTo(folder, folder / "filler", pagesLeft)) {
            continue;
        }
        if (!LibraryOpen(path) || !LibraryIsOpen()) {
            return 4;
        }
        bool stored = false;
        for (int extra = kDiscsBefore + 1; extra <= kDiscsBefore + 2; ++extra) {
            const DiscRecord disc = MakeDisc("Artist " + std::to_string(extra), "Title", 4, extra);
            stored = LibraryAddDisc(disc, TrackTableOf(disc)).stored;
        }
        failedAdds += stored ? 0 : 1;
        LibraryClose();
        fs::remove(folder / "filler");

        const int questionsBefore = answers.questions;
        const LibraryOpenOutcome outcome = LibraryOpenOrCreate(path).outcome;
        if (outcome != LibraryOpenOutcome::opened) {
            return 5;
        }
        const bool repaired = answers.questions > questionsBefore;
        for (const std::string& fault : CheckOpenLibrary()) {
            std::fprintf(stderr, "%d pages left%s: %s\n", pagesLeft, repaired ? " (repaired)" : "",
                         fault.c_str());
            ++faults;
        }
        for (int i = 1; i <= kDiscsBefore; ++i) {
            const DiscRecord disc = MakeDisc("Artist " + std::to_string(i), "Title", 4, i);
            if (!LibraryFindDisc(TrackTableOf(disc), disc.songCount).found) {
                std::fprintf(stderr, "%d pages left: disc %d is lost\n", pagesLeft, i);
                ++faults;
            }
        }
        LibraryClose();
        for (const fs::path& copy : fs::directory_iterator(folder)) {
            if (copy.string().find(".BAK") != std::string::npos) {
                fs::remove(copy);
            }
        }
    }
    LibraryShutdown();
    if (failedAdds == 0) {
        std::fprintf(stderr, "the disk never filled up\n");
        return 6;
    }
    return faults == 0 ? 0 : 1;
}

// Runs `run` over `folder` in a child process; its exit code, or -1 when it did not exit.
int InAChild(const fs::path& folder, int (*run)(const fs::path&)) {
    const pid_t child = fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        _exit(run(folder));
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A repair whose copies of the files cannot be written for want of room fails as a full disk, the
// cause a person can act on, and changes nothing; with room again it brings back every disc.
int RepairOnAFullDisk(const fs::path& folder) {
    if (!PrivateMount(folder)) {
        return kCannotMount;
    }
    const std::string path = (folder / "PLAVONA").string();
    if (!LibraryStartup() || LibraryOpenOrCreate(path).outcome != LibraryOpenOutcome::created) {
        return 2;
    }
    for (int i = 1; i <= kDiscsBefore; ++i) {
        const DiscRecord disc = MakeDisc("Artist " + std::to_string(i), "Title", 4, i);
        if (!LibraryAddDisc(disc, TrackTableOf(disc)).stored) {
            return 3;
        }
    }
    LibraryClose();
    const std::string data = Bytes(path + ".DAT");
    if (!FillUpTo(folder, folder / "filler", 4)) {
        return 4;
    }
    const LibraryRepairReport report = LibraryRepair(path);
    if (report.repaired || report.errorCode != kStoreDiskFull) {
        std::fprintf(stderr, "repair on a full disk: repaired %d, store error %d\n",
                     report.repaired, report.errorCode);
        return 1;
    }
    if (Bytes(path + ".DAT") != data) {
        return 5;
    }
    fs::remove(folder / "filler");
    const LibraryRepairReport again = LibraryRepair(path);
    if (!again.repaired || again.recordCount != kDiscsBefore) {
        return 6;
    }
    LibraryShutdown();
    return 0;
}

}  // namespace

TEST(LibraryOnAFullDisk, ARepairWithoutRoomForItsCopiesIsToldAsAFullDisk) {
    TemporaryFolder folder;
    const int status = InAChild(folder.path(), RepairOnAFullDisk);
    if (status == kCannotMount) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    EXPECT_EQ(status, 0);
}

TEST(LibraryOnAFullDisk, AnAddThatFillsTheDiskLosesNoDiscAndLeavesNoWrongIndex) {
    TemporaryFolder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        _exit(FillTheDiskWhileAdding(folder.path()));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}
