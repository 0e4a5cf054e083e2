#include "store/file_fault_injection.h"

namespace {
std::int64_t writesMade = 0;
std::int64_t failAtWrite = 0;  // absolute write number to fail; 0 = none
bool failEvery = false;
int plannedError = ENOSPC;
}  // namespace

void FileFaultInjection::FailNthWrite(std::int64_t n, int error) {
    failEvery = false;
    failAtWrite = n > 0 ? writesMade + n : 0;
    plannedError = error;
}

void FileFaultInjection::FailEveryWrite(int error) {
    failEvery = true;
    failAtWrite = 0;
    plannedError = error;
}

void FileFaultInjection::Clear() {
    failEvery = false;
    failAtWrite = 0;
}

std::int64_t FileFaultInjection::WriteCount() {
    return writesMade;
}

int FileFaultInjection::NextWriteError() {
    ++writesMade;
    if (failEvery || writesMade == failAtWrite) {
        return plannedError;
    }
    return 0;
}
