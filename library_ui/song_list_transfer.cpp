/*
 * Stores and reads song titles by 1-based track; a track outside 1..kMaxTracks is ignored when set
 * and reads as empty.
 */
#include "library_ui/song_list_transfer.h"

#include "library/utf8_text.h"

void SongListTransfer::SetTitle(int track, const std::string& title) {
    if (track < 1 || track > kMaxTracks) {
        return;
    }
    entries[static_cast<size_t>(track - 1)] = CutToCharacters(AsUtf8(title), kEntryCharacters);
}

std::string SongListTransfer::Title(int track) const {
    if (track < 1 || track > kMaxTracks) {
        return {};
    }
    return entries[static_cast<size_t>(track - 1)];
}
