/*
 * Holds one process-wide StoreStatus: EnterStoreCall clears it, FailStore keeps only the first
 * code of a call, and ReplaceStoreError overwrites whatever is recorded.
 */
#include "store/store_status.h"

namespace {
StoreStatus status;
}

const StoreStatus& LastStoreStatus() {
    return status;
}

void ClearStoreStatus() {
    status = StoreStatus{};
}

void FailStore(std::int16_t code) {
    if (status.ok) {
        status.ok = false;
        status.errorCode = code;
    }
}

void ReplaceStoreError(std::int16_t code) {
    status.ok = false;
    status.errorCode = code;
}

bool StoreFailed() {
    return !status.ok;
}

std::int16_t StoreErrorCode() {
    return status.errorCode;
}
