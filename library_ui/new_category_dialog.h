#pragma once
// A new category for the pick list; an empty text returns nothing.
#include "library_ui/entry_dialog.h"

constexpr int kCategoryEntryLimit = 15;

class NewCategoryDialog : public EntryDialog {
  public:
    NewCategoryDialog(QWidget* parent, EntryResult& result);
};
