#pragma once
// Opening a store from inside the store: the checks of StoreOpen with an optional expected layout,
// and for a rebuild the acceptance of a store whose not-closed mark is set.
#include <cstdint>
#include <span>
#include <string_view>

#include "store/record_store.h"

struct StoreLayout {
    std::int32_t recordLength = 0;
    std::span<const StoreIndexSpec> indexes;
};

// Opens and registers the store (the entry checks already made); nullptr with the status set.
RecordStore* OpenStore(std::string_view name, const StoreLayout* layout, bool allowNotClosed,
                       bool readOnly = false);
