#pragma once
// A new cost for the pick list. OK returns a number, as two decimals cut to six characters
// ("12.5" comes back as "12.50", "1234.5" as "1234.5"); anything else returns nothing.
#include <string>

#include "library_ui/entry_dialog.h"

constexpr int kCostEntryLimit = 6;

class NewCostDialog : public EntryDialog {
  public:
    NewCostDialog(QWidget* parent, EntryResult& result);

  protected:
    void TakeText(const std::string& text) override;
};
