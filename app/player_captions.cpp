#include "app/player_captions.h"

const char* const kStoppedCaption = "Plavona - Stopped ";
const char* const kPausedCaption = "Plavona - Paused  ";
const char* const kNoDiskCaption = "Plavona - No Disk ";

QString PlayingCaption(const std::string& artist) {
    const std::string caption = "Plavona Playing " + artist;
    // Record texts are one byte per character (Windows-1252), so cut bytes, then convert.
    return QString::fromLatin1(caption.substr(0, kMaxPlayingCaption));
}
