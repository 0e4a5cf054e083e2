#pragma once
// What the player asks of the song list: one title field and one track button per track, shown
// in the middle area while a disc is in the drive.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "disc/track_times.h"

// Each title field holds 49 characters and its terminator.
constexpr size_t kSongFieldLength = 49;

// Song k (1..50) is entry k - 1.
using SongTitles = std::array<std::string, kMaxTracks>;

class SongList {
  public:
    virtual ~SongList() = default;

    virtual bool Exists() const = 0;
    virtual bool Showing() const = 0;
    virtual void Create(const SongTitles& titles) = 0;
    virtual void Close() = 0;
    // Song `track` (1..50) as the user has edited it.
    virtual std::string SongTitle(int track) const = 0;
    virtual void ClearFields() = 0;
    virtual void HideSongList() = 0;
    // Shows it again after HideSongList, as it was.
    virtual void ShowSongList() = 0;
    virtual void SetTrackButtonsEnabled(int16_t tracks, bool enabled) = 0;
    // Moves the current-track mark from one row to the other.
    virtual void FollowTrack(int16_t oldTrack, int16_t newTrack) = 0;
    // Scrolls into view the row being edited (`rowToShow`, 1..50), or with none (0) the
    // current track's row.
    virtual void KeepInView(int16_t currentTrack, int16_t rowToShow) = 0;
    virtual void Focus() = 0;
};
