#pragma once
// A song list that shows what the player gives it and whose titles a test then edits as a user
// would (song k is titles[k - 1]).
#include "library_ui/song_list.h"

class EditableSongList : public SongList {
  public:
    bool Exists() const override { return exists; }
    bool Showing() const override { return exists && !hidden; }
    void Create(const SongTitles& shown) override {
        exists = true;
        hidden = false;
        titles = shown;
    }
    void Close() override { exists = false; }
    std::string SongTitle(int track) const override { return titles[track - 1]; }
    void ClearFields() override { titles = {}; }
    void HideSongList() override { hidden = true; }
    void ShowSongList() override { hidden = false; }
    void SetTrackButtonsEnabled(int16_t /*tracks*/, bool /*enabled*/) override {}
    void FollowTrack(int16_t /*oldTrack*/, int16_t /*newTrack*/) override {}
    void KeepInView(int16_t /*currentTrack*/, int16_t /*rowToShow*/) override {}
    void Focus() override {}

    bool exists = false;
    bool hidden = false;
    SongTitles titles{};
};
