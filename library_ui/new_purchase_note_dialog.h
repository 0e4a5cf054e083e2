#pragma once
// A new purchase note for the pick list; an empty text returns nothing.
#include "library_ui/entry_dialog.h"

constexpr int kPurchaseNoteEntryLimit = 20;

class NewPurchaseNoteDialog : public EntryDialog {
  public:
    NewPurchaseNoteDialog(QWidget* parent, EntryResult& result);
};
