#pragma once
// The category the disks window is narrowed to, and the flags the filter command works with. They
// outlive the disks window: a window rebuilt while the filter is on is filtered too.
#include <cstdint>
#include <string>

// The filter category as the dialog chose it.
struct CategoryFilter {
    uint8_t chosen = 0;    // the dialog's OK took an item
    std::string category;  // at most 15 characters, no blanks at the ends; empty: no category
};

struct CategoryFilterState {
    bool categoryFilterOn = false;
    bool allCategoriesChosen = false;  // the dialog's answer was "(All Categorys)"
    int32_t filteredCount = 0;         // discs of the filter category, counted without case
    CategoryFilter filter;
};
