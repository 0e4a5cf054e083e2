#include "library_ui/pick_list.h"

#include <algorithm>

#include "store/library/disc_keys.h"
#include "store/library/latin_form.h"
#include "store/library/library.h"
#include "store/library/library_export.h"
#include "store/library/library_text.h"
#include "store/library/record_texts.h"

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

void BuildPickLists(PickLists& lists) {
    lists.categoryList.AppendEntry(kNoCategory);
    lists.purchaseNoteList.InsertSorted(kNoPurchaseNote);
    lists.costList.InsertSorted(kNoCost);
    LibraryWalkIndex(kCategoryIndex, [&lists](const std::string&, int32_t recordNumber) {
        DiscRecord record;
        if (!LibraryReadDisc(recordNumber, record)) {
            return false;
        }
        const std::string category = ShownText(record, kCategoryField);
        if (!category.empty() && !lists.categoryList.ContainsEntry(category)) {
            lists.categoryList.AppendEntry(category);
        }
        const std::string purchaseNote = ShownText(record, kPurchaseNoteField);
        if (!purchaseNote.empty()) {
            lists.purchaseNoteList.InsertSorted(purchaseNote);
        }
        if (record.cost != 0.0) {
            const std::string cost = ExportCostText(record.cost);
            if (!cost.empty()) {
                lists.costList.InsertSorted(cost);
            }
        }
        return true;
    });
}

int32_t CountInCategory(const std::string& category) {
    // The index holds the category's Latin form.
    const std::string wanted = UpperCase(OneByteForm(category, kCategoryWidth));
    int32_t count = 0;
    LibraryWalkIndex(kCategoryIndex, [&](const std::string& key, int32_t) {
        if (TrimBlanks(key.substr(0, kCategoryWidth)) == wanted) {
            ++count;
        }
        return true;
    });
    return count;
}
