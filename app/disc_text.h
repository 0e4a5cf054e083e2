#pragma once
// A disc's CD-Text as the fields of the title pane and the song list would hold it: in any
// language (UTF-8), ready to be saved as the user's own typing would be.
#include <string>

#include "device/cd_drive.h"
#include "library_ui/song_list.h"

struct DiscTextFields {
    std::string artist, title;
    SongTitles songs{};  // song k is songs[k - 1]
};

DiscTextFields DiscTextFieldsOf(const CdText& text);
