#include "app/player_captions.h"

#include "store/library/windows1252.h"

const char* const kStoppedCaption = "Plavona - Stopped ";
const char* const kPausedCaption = "Plavona - Paused  ";
const char* const kNoDiskCaption = "Plavona - No Disk ";

QString PlayingCaption(const std::string& artist) {
    // Record texts are one byte a character (Windows-1252): cut by bytes, then convert.
    const std::string caption = ("Plavona Playing " + artist).substr(0, kMaxPlayingCaption);
    return QString::fromStdString(Windows1252ToUtf8(caption));
}
