#pragma once
// Reads every record slot of a store's data file straight from the file, for a reader on a thread
// of its own: it opens the data file read-only by itself and touches neither the store's handle,
// its page cache nor the process-wide StoreStatus, so that it may run beside the store's one
// thread. What it reads is the file as it stands while the other thread may be writing: a slot
// written meanwhile can come out torn, and the caller reads such slots again through the store.
#include <atomic>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

// Calls `visit` with slot number n (1, 2, ...) and the first `prefixBytes` bytes of each whole
// slot after the header slot, in ascending order, until the file ends or `stop` is set. A live
// record has 0 in its first four bytes. False when the file cannot be opened or mapped.
bool StoreScanRecords(
    std::string_view name, std::int32_t recordLength, std::size_t prefixBytes,
    const std::atomic<bool>& stop,
    const std::function<void(std::int32_t, std::span<const std::uint8_t>)>& visit);
