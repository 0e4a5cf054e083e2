#pragma once
// Setting the process-wide StoreStatus from inside the store. The first failure of an operation
// wins: later steps test StoreFailed() and do nothing more.
#include <cstdint>

#include "store/record_store.h"

void ClearStoreStatus();
// Records a failure unless one is already recorded for this operation.
void FailStore(std::int16_t code);
// Replaces whatever code is recorded (for the few places that translate a lower layer's code).
void ReplaceStoreError(std::int16_t code);
bool StoreFailed();
std::int16_t StoreErrorCode();
