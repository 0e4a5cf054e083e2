/*
 * Keeps the write count and one planned failure in file-local state. The file layer calls
 * NextWriteError before each write; it counts the write and fails it when the count reaches the
 * target set by FailNthWrite or CutNthWrite, or while failEvery is set.
 */
#include "store/file_fault_injection.h"

namespace {
std::int64_t writesMade = 0;
std::int64_t failAtWrite = 0;  // absolute write number to fail; 0 = none
bool failEvery = false;
bool failAfterCut = false;  // every write after the one at failAtWrite fails as well
std::size_t bytesBeforeFailure = 0;
std::size_t cutBytes = 0;
int plannedError = ENOSPC;
}  // namespace

void FileFaultInjection::FailNthWrite(std::int64_t n, int error) {
    failEvery = false;
    failAfterCut = false;
    cutBytes = 0;
    // Stores an absolute target: with 7 writes made, n = 3 makes write 10 fail; n <= 0 turns it
    // off.
    failAtWrite = n > 0 ? writesMade + n : 0;
    plannedError = error;
}

void FileFaultInjection::FailEveryWrite(int error) {
    failEvery = true;
    failAfterCut = false;
    cutBytes = 0;
    failAtWrite = 0;
    plannedError = error;
}

void FileFaultInjection::CutNthWrite(std::int64_t n, std::size_t bytes, int error) {
    FailNthWrite(n, error);
    failAfterCut = n > 0;
    cutBytes = bytes;
}

void FileFaultInjection::Clear() {
    failEvery = false;
    failAfterCut = false;
    cutBytes = 0;
    failAtWrite = 0;
}

std::int64_t FileFaultInjection::WriteCount() {
    return writesMade;
}

int FileFaultInjection::NextWriteError() {
    ++writesMade;
    bytesBeforeFailure = 0;
    if (writesMade == failAtWrite) {
        bytesBeforeFailure = cutBytes;
        // After a cut, every later write fails too; for a plain FailNthWrite, failEvery stays
        // false.
        failEvery = failAfterCut;
        return plannedError;
    }
    return failEvery ? plannedError : 0;
}

std::size_t FileFaultInjection::BytesBeforeFailure() {
    return bytesBeforeFailure;
}
