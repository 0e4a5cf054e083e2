#pragma once
// The title pane's bookkeeping without a window: whether it exists and what its fields hold.
#include "library_ui/title_pane.h"

class FieldsTitlePane : public TitlePane {
  public:
    bool Exists() const override { return exists_; }
    void Create(const std::string& artist, const std::string& title) override {
        exists_ = true;
        artist_ = artist;
        title_ = title;
    }
    void Close() override { exists_ = false; }
    std::string Artist() const override { return artist_; }
    std::string Title() const override { return title_; }
    void ClearFields() override {
        artist_.clear();
        title_.clear();
    }

  private:
    bool exists_ = false;
    std::string artist_, title_;
};
