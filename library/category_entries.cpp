#include "library/category_entries.h"

#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_text.h"
#include "store/store_visit_entries.h"

namespace {

constexpr std::size_t kCategoryKeyLength = 75;

bool IsBlank(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}

// The key's category part without blanks at its ends equals `capitals`.
bool OfCategory(std::string_view key, const std::string& capitals) {
    std::string_view part = key.substr(0, kCategoryWidth);
    while (!part.empty() && IsBlank(part.front())) {
        part.remove_prefix(1);
    }
    while (!part.empty() && IsBlank(part.back())) {
        part.remove_suffix(1);
    }
    return part == capitals;
}

// Visits one run of the index from `from` for as long as `inRun` holds, taking the entries of the
// category. A stretch of keys of another category inside the run is jumped over with a new walk
// from past its 15-character prefix.
bool VisitRun(RecordStore* store, const std::string& capitals, std::string from,
              const std::function<bool(std::string_view)>& inRun,
              const CategoryEntryVisitor& visit) {
    std::string jumpedPrefix;  // keys with exactly the greatest key of it are stepped over
    while (true) {
        std::string jumpPast;
        const bool read = StoreVisitEntries(
            store, kCategoryIndex, from, [&](std::string_view key, int32_t recordNumber) {
                if (!inRun(key)) {
                    return false;
                }
                if (OfCategory(key, capitals)) {
                    visit(key, recordNumber);
                    return true;
                }
                if (key.size() < kCategoryWidth ||
                    key.compare(0, kCategoryWidth, jumpedPrefix) == 0) {
                    return true;
                }
                jumpPast = key.substr(0, kCategoryWidth);
                return false;
            });
        if (!read) {
            return false;
        }
        if (jumpPast.empty()) {
            return true;
        }
        jumpedPrefix = jumpPast;
        from = jumpPast + std::string(kCategoryKeyLength - kCategoryWidth, '\xFF');
    }
}

}  // namespace

bool LibraryVisitCategoryEntries(const std::string& capitals, const CategoryEntryVisitor& visit) {
    RecordStore* store = LibraryStore();
    if (store == nullptr) {
        return false;
    }
    // A category's keys are not always side by side: one stored with leading blanks (or other
    // characters of code 32 or less) sorts before every letter. So two runs are visited: the keys
    // that begin with such a character, and those that begin with the category followed by one
    // (or by nothing more, when it fills all 15 characters).
    const bool blankLed = VisitRun(
        store, capitals, "", [](std::string_view key) { return key.empty() || IsBlank(key[0]); },
        visit);
    if (!blankLed || capitals.empty()) {
        return blankLed;
    }
    const std::size_t width = capitals.size();
    return VisitRun(
        store, capitals, capitals,
        [&capitals, width](std::string_view key) {
            return key.substr(0, width) == capitals &&
                   (width >= kCategoryWidth || key.size() == width || IsBlank(key[width]));
        },
        visit);
}
