#include "app/player_captions.h"

#include "library/utf8_text.h"

const char* const kStoppedCaption = "Plavona - Stopped ";
const char* const kPausedCaption = "Plavona - Paused  ";
const char* const kNoDiskCaption = "Plavona - No Disk ";

QString PlayingCaption(const std::string& artist) {
    // The artist in any language (UTF-8), cut by characters.
    return QString::fromStdString(
        CutToCharacters(AsUtf8("Plavona Playing " + artist), kMaxPlayingCaption));
}
