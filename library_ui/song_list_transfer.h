#pragma once
// The song list's data exchange record: the titles the player hands in when it creates the list,
// and what the list hands back when asked. Entry k (1..50) holds song k as the record's one-byte
// characters, at most 49 of them and a terminator.
#include <array>
#include <cstddef>
#include <string>

#include "disc/track_times.h"

struct SongListTransfer {
    static constexpr size_t kEntryBytes = 50;

    std::array<std::array<char, kEntryBytes>, kMaxTracks> entries{};

    // Song `track` (1..50), cut to the 49 characters an entry holds.
    void SetTitle(int track, const std::string& title);
    std::string Title(int track) const;
};
