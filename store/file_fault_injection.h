#pragma once
// A seam for tests: makes the store's file writes fail as a full or broken disk would, and counts
// them. Every positioned write, zero fill and length change of every store file counts as one
// write; reads and commits do not. Process-wide, meant for single-threaded tests.
#include <cerrno>
#include <cstdint>

class FileFaultInjection {
  public:
    // The `n`-th write from now (1 = the next one) fails with `error`; the others succeed.
    static void FailNthWrite(std::int64_t n, int error = ENOSPC);
    // Every write from now fails with `error` until Clear().
    static void FailEveryWrite(int error = ENOSPC);
    static void Clear();
    // Writes made (attempted) since the process started.
    static std::int64_t WriteCount();

    // Called by the file layer before each write: the errno to fail with, or 0 to go ahead.
    static int NextWriteError();
};

// Clears any planned fault when a test scope ends.
class ScopedFileFaults {
  public:
    ScopedFileFaults() = default;
    ~ScopedFileFaults() { FileFaultInjection::Clear(); }
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;
};
