/*
 * Asks the open MCI device for text, one MCI_INFO request for each field, each into its own stack
 * buffer. Any failure, including a closed device, yields an empty string, so callers never handle
 * errors. ReadDiscText asks for the disc's title and performer, then for each track numbered 1 to
 * tracksOnDisc.
 */
#include "device/cd_audio_info.h"

#include "device/mci.h"

namespace CdAudio {
namespace {

// Longer than any CD-Text field (160 bytes a pack block) and any field the player shows.
constexpr uint32_t kInfoBytes = 512;

// The shown device always leaves a terminated string within returnSize, which is what lets the
// buffer be returned as a C string.
std::string Info(const CdAudioState& state, uint32_t flags, uint32_t track = 0) {
    if (!state.deviceOpen) {
        return {};
    }
    char buffer[kInfoBytes];
    MCI_INFO_PARMS params;
    params.returnBuffer = buffer;
    params.returnSize = sizeof buffer;
    params.track = track;
    if (mciSendCommand(state.deviceId, MCI_INFO, flags, &params) != 0) {
        return {};
    }
    return buffer;
}

}  // namespace

CdText ReadDiscText(const CdAudioState& state) {
    CdText text;
    text.discTitle = Info(state, MCI_INFO_CDTEXT_TITLE);
    text.discPerformer = Info(state, MCI_INFO_CDTEXT_PERFORMER);
    // Each vector gets one entry per track asked, even where the answer is empty, so positions
    // stay aligned with track numbers.
    for (int k = 1; k <= state.tracksOnDisc; ++k) {
        const uint32_t track = static_cast<uint32_t>(k);
        text.trackTitles.push_back(Info(state, MCI_INFO_CDTEXT_TITLE | MCI_TRACK, track));
        text.trackPerformers.push_back(Info(state, MCI_INFO_CDTEXT_PERFORMER | MCI_TRACK, track));
    }
    return text;
}

std::string QueryDiscIdentity(const CdAudioState& state) {
    return Info(state, MCI_INFO_MEDIA_IDENTITY);
}

}  // namespace CdAudio
