#pragma once
// A seam for tests: makes the store's file writes fail as a full or broken disk would, and counts
// them. Every positioned write, zero fill and length change of every store file counts as one
// write; reads and commits do not. Process-wide, meant for single-threaded tests.
#include <cerrno>
#include <cstddef>
#include <cstdint>

class FileFaultInjection {
  public:
    // The `n`-th write from now (1 = the next one) fails with `error`; the others succeed.
    static void FailNthWrite(std::int64_t n, int error = ENOSPC);
    // Every write from now fails with `error` until Clear().
    static void FailEveryWrite(int error = ENOSPC);
    // The files as a process killed in the middle of its `n`-th write from now leaves them: that
    // write puts only its first `bytes` bytes in the file (a positioned write; other kinds put
    // none) and fails, and every write after it fails, until Clear().
    static void CutNthWrite(std::int64_t n, std::size_t bytes, int error = EIO);
    static void Clear();
    // Writes made (attempted) since the process started.
    static std::int64_t WriteCount();

    // Called by the file layer before each write: the errno to fail with, or 0 to go ahead.
    static int NextWriteError();
    // After NextWriteError() gave an error: how many leading bytes the failing write still puts.
    static std::size_t BytesBeforeFailure();
};

// Clears any planned fault when a test scope ends.
class ScopedFileFaults {
  public:
    ScopedFileFaults() = default;
    ~ScopedFileFaults() { FileFaultInjection::Clear(); }
    ScopedFileFaults(const ScopedFileFaults&) = delete;
    ScopedFileFaults& operator=(const ScopedFileFaults&) = delete;
};
