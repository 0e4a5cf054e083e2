#include "library_ui/pick_list.h"

#include <algorithm>
#include <iterator>
#include <map>

#include "library/category_entries.h"
#include "library/disc_keys.h"
#include "library/disc_summaries.h"
#include "library/latin_form.h"
#include "library/library.h"
#include "library/library_disc_walk.h"
#include "library/library_text.h"
#include "library/record_texts.h"

void PickList::AppendEntry(const std::string& text) {
    entries_.push_back(Cut(text));
}

void PickList::InsertSorted(const std::string& text) {
    const std::string t = Cut(text);
    if (ContainsEntry(t)) {
        return;
    }
    if (entries_.empty() || t < entries_.front()) {
        entries_.insert(entries_.begin(), t);
        return;
    }
    // From the head's successor on: the head may be out of order (a fixed first entry).
    const auto place = std::find_if(entries_.begin() + 1, entries_.end(),
                                    [&t](const std::string& entry) { return entry >= t; });
    entries_.insert(place, t);
}

bool PickList::ContainsEntry(const std::string& text) const {
    return IndexOfEntry(text) != 0;
}

int PickList::IndexOfEntry(const std::string& text) const {
    const auto found = std::find(entries_.begin(), entries_.end(), Cut(text));
    return found == entries_.end() ? 0 : static_cast<int>(found - entries_.begin()) + 1;
}

void PickList::InsertSortedRun(const std::vector<std::string>& ascending) {
    // The same list as InsertSorted of each text in turn: a sorted list stays sorted and takes
    // each text once. Merged in one pass rather than searched once a text.
    std::vector<std::string> cut;
    cut.reserve(ascending.size());
    for (const std::string& text : ascending) {
        cut.push_back(Cut(text));
    }
    std::sort(cut.begin(), cut.end());  // cutting can reorder texts that share a beginning
    std::vector<std::string> merged;
    merged.reserve(entries_.size() + cut.size());
    std::merge(entries_.begin(), entries_.end(), cut.begin(), cut.end(),
               std::back_inserter(merged));
    merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
    entries_ = std::move(merged);
}

namespace {

// The categories in the order of their first disc in the category index. The index orders by the
// category in capitals, blank-padded; categories that differ only in case share those capitals
// and come in the order of their first disc within them, which only the index can tell.
std::vector<std::string> CategoriesInIndexOrder(const DiscSummaries& summaries) {
    std::map<std::string, std::vector<std::string>> byCapitals;
    for (const auto& [category, count] : summaries.Categories()) {
        byCapitals[UpperCase(PadWithBlanks(OneByteForm(category, kCategoryWidth), kCategoryWidth))]
            .push_back(category);
    }
    std::vector<std::string> ordered;
    for (auto& [capitals, categories] : byCapitals) {
        if (categories.size() > 1) {
            std::vector<std::string> seen;
            LibraryVisitCategoryEntries(TrimBlanks(capitals), [&](std::string_view key,
                                                                  int32_t recordNumber) {
                const uint32_t category = summaries.CategoryOf(recordNumber);
                if (key.substr(0, kCategoryWidth) == capitals && category != DiscSummaries::kNone &&
                    std::find(seen.begin(), seen.end(), summaries.CategoryText(category)) ==
                        seen.end()) {
                    seen.push_back(summaries.CategoryText(category));
                }
            });
            // Any the index did not show (it lacks their discs) follow in byte order.
            for (const std::string& category : categories) {
                if (std::find(seen.begin(), seen.end(), category) == seen.end()) {
                    seen.push_back(category);
                }
            }
            categories = std::move(seen);
        }
        ordered.insert(ordered.end(), categories.begin(), categories.end());
    }
    return ordered;
}

std::vector<std::string> KeysOf(const std::map<std::string, int32_t>& counts) {
    std::vector<std::string> keys;
    keys.reserve(counts.size());
    for (const auto& [text, count] : counts) {
        if (!text.empty()) {
            keys.push_back(text);
        }
    }
    return keys;
}

}  // namespace

void BuildPickLists(PickLists& lists) {
    lists.categoryList.AppendEntry(kNoCategory);
    lists.purchaseNoteList.InsertSorted(kNoPurchaseNote);
    lists.costList.InsertSorted(kNoCost);
    const DiscSummaries* summaries = LibraryDiscSummaries();
    if (summaries == nullptr) {
        return;
    }
    for (const std::string& category : CategoriesInIndexOrder(*summaries)) {
        if (!category.empty() && !lists.categoryList.ContainsEntry(category)) {
            lists.categoryList.AppendEntry(category);
        }
    }
    lists.purchaseNoteList.InsertSortedRun(KeysOf(summaries->PurchaseNotes()));
    lists.costList.InsertSortedRun(KeysOf(summaries->Costs()));
    // A record that fails its check gives no entry; the person hears of it once.
    ShowLeftOutRecords(summaries->LeftOut());
}

int32_t CountInCategory(const std::string& category) {
    // The index holds the category's Latin form.
    const std::string wanted = UpperCase(OneByteForm(category, kCategoryWidth));
    if (wanted != TrimBlanks(wanted)) {
        return 0;  // compared with keys stripped of their blanks, it can never match
    }
    int32_t count = 0;
    LibraryVisitCategoryEntries(wanted, [&count](std::string_view, int32_t) { ++count; });
    return count;
}
