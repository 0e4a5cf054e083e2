/*
 * Converts a disc's CD-Text to UTF-8 field texts, and chooses between the whole text a field was
 * filled with and what the field shows.
 */
#include "app/disc_text.h"

#include <algorithm>

#include "library/utf8_text.h"

DiscTextFields DiscTextFieldsOf(const CdText& text) {
    DiscTextFields fields;
    fields.artist = AsUtf8(text.discPerformer);
    fields.title = AsUtf8(text.discTitle);
    // Track titles beyond the fields are dropped, and songs the disc names no title for stay
    // empty.
    const size_t songs = std::min(text.trackTitles.size(), fields.songs.size());
    for (size_t k = 0; k < songs; ++k) {
        fields.songs[k] = AsUtf8(text.trackTitles[k]);
    }
    return fields;
}

std::string WholeUnlessEdited(const std::string& whole, const std::string& shown,
                              std::size_t fieldLength) {
    return shown == CutToCharacters(whole, fieldLength) ? whole : shown;
}
