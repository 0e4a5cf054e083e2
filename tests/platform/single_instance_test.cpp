/*
 * Tests SingleInstance, which lets only one holder at a time own a lock file named plavona.lock in
 * a given folder. The cases cover a second holder in the same process, a holder in another process
 * set up with fork and two pipes, an old modification time, a process that exits without
 * unlocking, and the default folder. Each test uses its own QTemporaryDir, so no case sees
 * another's lock.
 */
#include "platform/single_instance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <filesystem>

namespace {

TEST(SingleInstance, SecondHolderIsRefusedUntilTheFirstEnds) {
    QTemporaryDir runtime;
    auto first = std::make_unique<SingleInstance>(runtime.path());
    ASSERT_TRUE(first->TryAcquire());
    // Asking again from the holder that already owns the lock still succeeds.
    EXPECT_TRUE(first->TryAcquire()) << "asking again keeps the lock";
    {
        SingleInstance second(runtime.path());
        EXPECT_FALSE(second.TryAcquire());
        EXPECT_FALSE(second.held());
    }
    EXPECT_TRUE(first->held()) << "a refused copy must leave the first one's lock alone";
    // Destroying the first holder frees the lock for the third.
    first.reset();
    SingleInstance third(runtime.path());
    EXPECT_TRUE(third.TryAcquire());
}

// The real case: the first copy is another process that is still running.
TEST(SingleInstance, RunningCopyInAnotherProcessRefusesThisOne) {
    QTemporaryDir runtime;
    const QString folder = runtime.path();
    // The two pipes form a handshake. The child reports its result through locked, and it stays
    // alive until the parent writes to release.
    int locked[2];
    int release[2];
    ASSERT_EQ(::pipe(locked), 0);
    ASSERT_EQ(::pipe(release), 0);
    // The child leaves only through _exit, so it never returns into the test runner or runs its
    // exit handlers.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool acquired = false;
        {
            SingleInstance first(folder);
            acquired = first.TryAcquire();
            const char state = acquired ? 'y' : 'n';
            (void)!::write(locked[1], &state, 1);
            char go = 0;
            (void)!::read(release[0], &go, 1);
        }  // unlocks as a copy that ends normally does
        ::_exit(acquired ? 0 : 1);
    }
    char state = 0;
    ASSERT_EQ(::read(locked[0], &state, 1), 1);
    ASSERT_EQ(state, 'y');

    SingleInstance second(folder);
    EXPECT_FALSE(second.TryAcquire());

    const char go = 'g';
    ASSERT_EQ(::write(release[1], &go, 1), 1);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(second.TryAcquire()) << "free again once the first copy has ended";
    for (int fd : {locked[0], locked[1], release[0], release[1]}) {
        ::close(fd);
    }
}

TEST(SingleInstance, LongRunningFirstCopyIsNotTakenForStale) {
    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(first.TryAcquire());
    const std::filesystem::path lockFile = first.path().toStdString();
    // Backdating the lock file by 24 hours shows that age alone does not make a held lock count as
    // stale.
    std::filesystem::last_write_time(
        lockFile, std::filesystem::last_write_time(lockFile) - std::chrono::hours(24));
    SingleInstance second(runtime.path());
    EXPECT_FALSE(second.TryAcquire());
}

TEST(SingleInstance, LockOfACopyThatDiedIsTakenOver) {
    QTemporaryDir runtime;
    const QString folder = runtime.path();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance dying(folder);
        const bool acquired = dying.TryAcquire();
        ::_exit(acquired ? 0 : 1);  // dies holding the lock: no unlock runs
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    ASSERT_TRUE(QFile::exists(folder + "/plavona.lock"));

    SingleInstance next(folder);
    EXPECT_TRUE(next.TryAcquire());
}

TEST(SingleInstance, DefaultFolderIsTheRuntimeDirectory) {
    SingleInstance instance;
    EXPECT_EQ(instance.path(),
              QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR")) + "/plavona.lock");
}

}  // namespace
