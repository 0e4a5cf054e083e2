#pragma once
// A title pane that shows what the player gives it and whose fields a test then edits as a user
// would.
#include "library_ui/title_pane.h"

class EditableTitlePane : public TitlePane {
  public:
    bool Exists() const override { return exists; }
    void Create(const std::string& shownArtist, const std::string& shownTitle) override {
        exists = true;
        artist = shownArtist;
        title = shownTitle;
    }
    void Close() override { exists = false; }
    std::string Artist() const override { return artist; }
    std::string Title() const override { return title; }
    void ClearFields() override {
        artist.clear();
        title.clear();
    }

    bool exists = false;
    std::string artist, title;
};
