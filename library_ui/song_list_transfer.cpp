#include "library_ui/song_list_transfer.h"

#include <algorithm>
#include <cstring>

void SongListTransfer::SetTitle(int track, const std::string& title) {
    if (track < 1 || track > kMaxTracks) {
        return;
    }
    std::array<char, kEntryBytes>& entry = entries[track - 1];
    entry.fill('\0');
    std::memcpy(entry.data(), title.data(), std::min(title.size(), kEntryBytes - 1));
}

std::string SongListTransfer::Title(int track) const {
    if (track < 1 || track > kMaxTracks) {
        return {};
    }
    const std::array<char, kEntryBytes>& entry = entries[track - 1];
    return std::string(entry.data(), ::strnlen(entry.data(), kEntryBytes - 1));
}
