#pragma once
// Which store code a system error becomes. The same errno can mean different things depending on
// the call: a missing path is "file not found" when opening but "path not found" when creating.
#include <cstdint>

enum class FileCall { kCreate, kOpen, kRemove, kOther };

std::int16_t StoreCodeForErrno(int error, FileCall call);
