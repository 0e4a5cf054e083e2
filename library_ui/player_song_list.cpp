/*
 * Keeps one SongListWindow behind the SongList interface through a QPointer, which turns null once
 * the window is deleted, so each call checks for a window and otherwise does nothing or returns an
 * empty title. Create closes any earlier window, then hands the titles in through a
 * SongListTransfer.
 */
#include "library_ui/player_song_list.h"

PlayerSongList::~PlayerSongList() {
    Close();
}

void PlayerSongList::Create(const SongTitles& titles) {
    Close();
    SongListTransfer transfer;
    for (int k = 1; k <= kMaxTracks; ++k) {
        // SongTitles is 0-based and the transfer 1-based: song k comes from titles[k - 1].
        transfer.SetTitle(k, titles[k - 1]);
    }
    window_ = new SongListWindow(host_, transfer);
}

void PlayerSongList::Close() {
    delete window_.data();
}

std::string PlayerSongList::SongTitle(int track) const {
    return window_ ? window_->SongTitle(track) : std::string();
}

void PlayerSongList::ClearFields() {
    if (window_) {
        window_->ClearTitles();
    }
}

void PlayerSongList::HideSongList() {
    if (window_) {
        window_->hide();
    }
}

void PlayerSongList::ShowSongList() {
    if (window_) {
        window_->show();
    }
}

void PlayerSongList::SetTrackButtonsEnabled(int16_t /*tracks*/, bool enabled) {
    if (window_) {
        window_->SetTrackButtonsEnabled(enabled);
    }
}

void PlayerSongList::FollowTrack(int16_t oldTrack, int16_t newTrack) {
    if (window_) {
        window_->RepaintRow(oldTrack);
        window_->RepaintRow(newTrack);
    }
}

void PlayerSongList::KeepInView(int16_t currentTrack, int16_t rowToShow) {
    if (window_) {
        window_->KeepInView(currentTrack, rowToShow);
    }
}

void PlayerSongList::Focus() {
    if (window_) {
        window_->FocusShownTitle();
    }
}
