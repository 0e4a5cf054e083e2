#pragma once
// The window captions that tell the drive's mode, trailing blanks included.
#include <QString>
#include <string>

extern const char* const kStoppedCaption;
extern const char* const kPausedCaption;
extern const char* const kNoDiskCaption;

constexpr int kMaxCaptionArtist = 30;
constexpr int kMaxPlayingCaption = 50;

// "Plavona Playing " and the artist, at most 50 characters in all.
QString PlayingCaption(const std::string& artist);
