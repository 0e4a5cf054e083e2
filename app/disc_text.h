#pragma once
// A disc's CD-Text as the fields of the title pane and the song list would hold it: in any
// language (UTF-8), ready to be saved as the user's own typing would be.
#include <cstddef>
#include <string>

#include "device/cd_drive.h"
#include "library_ui/song_list.h"

struct DiscTextFields {
    std::string artist, title;
    SongTitles songs{};  // song k is songs[k - 1]
};

DiscTextFields DiscTextFieldsOf(const CdText& text);

// The whole text a field was filled with while the field still shows its beginning (the field may
// be shorter than the text), else the field as the person left it.
std::string WholeUnlessEdited(const std::string& whole, const std::string& shown,
                              std::size_t fieldLength);
