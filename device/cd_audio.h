#pragma once
// The only code that talks to the CD drive: requests to the MCI cdaudio device over the player's
// state, the reporting of their failures, and the program's disc time formats. Every request is
// synchronous and none asks for a notification; the player's poll finds out what the drive does.
#include <cstdint>
#include <string>

#include "device/cd_audio_state.h"

namespace CdAudio {

void Open(CdAudioState& state, uintptr_t window);
void Close(CdAudioState& state);
void SetTimeFormatMsf(CdAudioState& state);
bool QueryMediaPresent(CdAudioState& state);
void QueryMode(CdAudioState& state);
int16_t QueryTrackCount(CdAudioState& state);
int16_t QueryCurrentTrack(CdAudioState& state);
void QueryPosition(CdAudioState& state, DiscPosition& position);
void SavePausePosition(CdAudioState& state);
void ReadTrackStarts(CdAudioState& state);
void ReadTrackLengths(CdAudioState& state);
// True when the disc in the drive has track `track`; otherwise reports the request as the device
// would refuse it (out of range), without sending it.
bool TrackOnDisc(const CdAudioState& state, int16_t track);
bool PlayTrack(CdAudioState& state, int16_t track);
bool PlayFrom(CdAudioState& state, int16_t minutes, int16_t seconds, int16_t frames);
bool PlayRange(CdAudioState& state, int16_t minutes1, int16_t seconds1, int16_t frames1,
               int16_t minutes2, int16_t seconds2, int16_t frames2);
bool PlayFromIfPlaying(CdAudioState& state, int16_t minutes, int16_t seconds, int16_t frames);
void Stop(CdAudioState& state);
void PauseOrResume(CdAudioState& state);
void OpenDoor(CdAudioState& state);

}  // namespace CdAudio

// Minutes in bits 0-7, seconds in bits 8-15, frames in bits 16-23 (the low byte of each).
uint32_t PackMsf(int16_t minutes, int16_t seconds, int16_t frames);

// Where track `track` ends (its start plus its length, carried into seconds and minutes). Track 0
// ends at 0:00 and leaves `frames` alone.
void TrackEnd(const CdAudioState& state, int16_t track, int16_t& minutes, int16_t& seconds,
              int16_t& frames);
void TrackEnd(const TrackTable& table, int16_t track, int16_t& minutes, int16_t& seconds,
              int16_t& frames);

// "MM:SS": each number with a "0" in front when it has one digit, at most five characters.
std::string FormatMinSec(int minutes, int seconds);

// The text of a failed request's box: "Return Code: ", the code right-aligned in five, the step's
// sentence and the device's words for the code (or "No Message was found."), at most 255
// characters.
std::string DeviceFailureText(uint32_t result, const char* sentence);
