#pragma once
// The song list's bookkeeping without a window: whether it exists and what its fields hold. Its
// rows, buttons and focus have nothing to show yet.
#include "library_ui/song_list.h"

class FieldsSongList : public SongList {
  public:
    bool Exists() const override { return exists_; }
    bool Showing() const override { return exists_; }
    void Create(const SongTitles& titles) override {
        exists_ = true;
        titles_ = titles;
    }
    void Close() override { exists_ = false; }
    std::string SongTitle(int track) const override { return titles_[track - 1]; }
    void ClearFields() override { titles_ = {}; }
    void HideSongList() override {}
    void SetTrackButtonsEnabled(int16_t /*tracks*/, bool /*enabled*/) override {}
    void FollowTrack(int16_t /*oldTrack*/, int16_t /*newTrack*/) override {}
    void KeepInView(int16_t /*currentTrack*/, int16_t /*rowToShow*/) override {}
    void Focus() override {}

  private:
    bool exists_ = false;
    SongTitles titles_{};
};
