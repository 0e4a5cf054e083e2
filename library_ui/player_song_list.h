#pragma once
// The song list as the player has it: a SongListWindow from a disc's arrival to its removal, which
// alone holds the titles the user edits.
#include <QPointer>

#include "library_ui/song_list.h"
#include "library_ui/song_list_window.h"

class PlayerSongList : public SongList {
  public:
    explicit PlayerSongList(SongListHost& host) : host_(host) {}
    ~PlayerSongList() override;
    PlayerSongList(const PlayerSongList&) = delete;
    PlayerSongList& operator=(const PlayerSongList&) = delete;

    bool Exists() const override { return !window_.isNull(); }
    bool Showing() const override { return window_ && !window_->isHidden(); }
    void Create(const SongTitles& titles) override;
    void Close() override;
    std::string SongTitle(int track) const override;
    void ClearFields() override;
    void HideSongList() override;
    void ShowSongList() override;
    void SetTrackButtonsEnabled(int16_t tracks, bool enabled) override;
    void FollowTrack(int16_t oldTrack, int16_t newTrack) override;
    void KeepInView(int16_t currentTrack, int16_t rowToShow) override;
    void Focus() override;

    SongListWindow* Window() const { return window_.data(); }

  private:
    SongListHost& host_;
    QPointer<SongListWindow> window_;
};
