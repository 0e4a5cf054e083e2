#pragma once
// What the sound layer has to tell the person (no sound device: the disc plays silently). Each
// notice goes to stderr, and to the listener the program sets (the player's window, which shows
// it once), from whatever thread it happens on: the listener must hand it to its own thread.
#include <functional>
#include <string>

using SoundNoticeListener = std::function<void(const std::string&)>;

// Replaces the listener; an empty one stops listening.
void SetSoundNoticeListener(SoundNoticeListener listener);
void TellSoundNotice(const std::string& text);
