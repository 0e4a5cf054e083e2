#pragma once
// The song list's data exchange record: the titles the player hands in when it creates the list,
// and what the list hands back when asked. Entry k (1..50) holds song k in any language (UTF-8),
// at most 49 characters.
#include <array>
#include <cstddef>
#include <string>

#include "disc/track_times.h"

struct SongListTransfer {
    static constexpr size_t kEntryCharacters = 49;

    std::array<std::string, kMaxTracks> entries{};

    // Song `track` (1..50), cut to the 49 characters an entry holds.
    void SetTitle(int track, const std::string& title);
    std::string Title(int track) const;
};
