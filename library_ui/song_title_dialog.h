#pragma once
// Edits one song title; OK returns the title only when it was changed, an emptied title included.
#include <string>

#include "library_ui/entry_dialog.h"

constexpr int kSongTitleEntryLimit = 50;

class SongTitleDialog : public EntryDialog {
  public:
    // `title` is Windows-1252, as the record holds it.
    SongTitleDialog(QWidget* parent, EntryResult& result, const std::string& title);
};
