#pragma once
// The distinct categories, purchase notes and costs of the library, offered in the disk edit
// dialog's drop-down lists and in the category filter. Texts are as people wrote them (UTF-8,
// record_texts.h), compared exactly by character code (a prefix first), so case matters.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/utf8_text.h"

class PickList {
  public:
    // Every text given to an operation is first cut to `width` characters.
    explicit PickList(std::size_t width) : width_(width) {}

    void AppendEntry(const std::string& text);
    // Keeps a sorted list sorted: the text goes in front of the first entry not smaller than it,
    // unless an equal one is there already. An entry smaller than the first one becomes the first.
    void InsertSorted(const std::string& text);
    // InsertSorted of each text of `ascending` (in byte order), in one pass.
    void InsertSortedRun(const std::vector<std::string>& ascending);
    bool ContainsEntry(const std::string& text) const;
    // 1-based position of the first equal entry; 0 when there is none.
    int IndexOfEntry(const std::string& text) const;
    void ClearList() { entries_.clear(); }

    bool Empty() const { return entries_.empty(); }
    std::size_t Width() const { return width_; }
    const std::vector<std::string>& Entries() const { return entries_; }

  private:
    // Texts are UTF-8 in any language: the width counts characters.
    std::string Cut(const std::string& text) const { return CutToCharacters(text, width_); }

    std::size_t width_;
    std::vector<std::string> entries_;
};

// The first entry of each list stands for "none".
inline const std::string kNoCategory = "(No Category)";
inline const std::string kNoPurchaseNote = "(No Info)";
inline const std::string kNoCost = "(0.00)";

struct PickLists {
    PickList categoryList{15};
    PickList purchaseNoteList{20};
    PickList costList{6};
};

// Fills the three empty lists from every disc of the open library: the categories in the order of
// the category index (by the category in capitals), as stored, so two that differ only in case are
// two entries; purchase notes and costs sorted. A cost of zero adds nothing (it is "(0.00)"). Taken
// from the library's table of disc fields (disc_summaries.h), so that no disc is read here.
void BuildPickLists(PickLists& lists);

// The discs whose category, in capitals and without blanks at its ends, equals `category` (cut to
// 15 characters) in capitals: the count ignores case, unlike the disks window's filter. Counted
// from the category index's keys of that category alone.
int32_t CountInCategory(const std::string& category);
