/*
 * The setters store the text as UTF-8, cut to 29 characters; the getters return it just as it was
 * stored.
 */
#include "library_ui/disk_title_transfer.h"

#include "library/utf8_text.h"

void DiskTitleTransfer::SetArtist(const std::string& text) {
    artist = CutToCharacters(AsUtf8(text), kFieldCharacters);
}

void DiskTitleTransfer::SetTitle(const std::string& text) {
    title = CutToCharacters(AsUtf8(text), kFieldCharacters);
}

std::string DiskTitleTransfer::Artist() const {
    return artist;
}

std::string DiskTitleTransfer::Title() const {
    return title;
}
