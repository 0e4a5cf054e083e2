#include "app/disc_text.h"

#include <algorithm>

#include "store/library/windows1252.h"

DiscTextFields DiscTextFieldsOf(const CdText& text) {
    DiscTextFields fields;
    fields.artist = Utf8ToWindows1252(text.discPerformer);
    fields.title = Utf8ToWindows1252(text.discTitle);
    const size_t songs = std::min(text.trackTitles.size(), fields.songs.size());
    for (size_t k = 0; k < songs; ++k) {
        fields.songs[k] = Utf8ToWindows1252(text.trackTitles[k]);
    }
    return fields;
}
