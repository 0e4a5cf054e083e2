#pragma once
// What the drive tells about the disc beyond its times: its CD-Text and its MusicBrainz id,
// asked of the MCI cdaudio device over the player's state. A disc without them is no failure, so
// nothing here shows a message.
#include <string>

#include "device/cd_audio_state.h"
#include "device/cd_drive.h"

namespace CdAudio {

// The disc's and its first `state.tracksOnDisc` tracks' CD-Text, UTF-8; empty texts where the
// disc has none or the drive cannot say.
CdText ReadDiscText(const CdAudioState& state);

// The MusicBrainz disc id of the disc in the drive; empty when there is no disc.
std::string QueryDiscIdentity(const CdAudioState& state);

}  // namespace CdAudio
