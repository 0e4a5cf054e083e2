// What the desktop's media controls ask beyond the buttons: the drive's position, a move within
// the playing track, shuffle, and the disc's identity for lookups elsewhere.
#include <algorithm>
#include <string>
#include <vector>

#include "app/player_window.h"
#include "disc/disc_time.h"
#include "platform/core/random_generator.h"
#include "playback/track_program.h"

DiscPosition PlayerWindow::DrivePosition() {
    DiscPosition position{state_.currentTrack, 0, 0, 0};
    if (state_.deviceOpen && (state_.playing || state_.paused)) {
        device_.QueryPosition(position);
    }
    return position;
}

bool PlayerWindow::SeekCommand(int32_t frames) {
    // As Restart Track: only a playing disc moves; a paused or stopped one keeps its place.
    if (!state_.deviceOpen || !state_.playing || state_.paused) {
        return false;
    }
    const int16_t track = device_.QueryCurrentTrack();
    if (track < 1 || track > std::min<int>(state_.tracksOnDisc, kMaxTracks)) {
        return false;
    }
    const TrackTimes& times = state_.trackTable[track];
    const int32_t start = MsfToFrame(times.startMin, times.startSec, times.startFrame);
    const int32_t length = MsfToFrame(times.lengthMin, times.lengthSec, times.lengthFrame);
    const int32_t to = start + std::clamp(frames, 0, std::max(length - 1, 0));
    const Msf at = FrameToMsf(to);
    return device_.PlayFromIfPlaying(static_cast<int16_t>(at.minutes),
                                     static_cast<int16_t>(at.seconds),
                                     static_cast<int16_t>(at.frames));
}

std::string PlayerWindow::DiscIdentity() {
    return state_.deviceOpen ? device_.QueryDiscIdentity() : std::string();
}

void PlayerWindow::SetShuffle(bool on) {
    if (!on) {
        if (state_.programMode && !menu_.IsGrayed(kContinuousPlayItem)) {
            RunCommand(kContinuousPlayItem);
        }
        return;
    }
    // Where "Program Tracks..." would refuse, so does this.
    if (state_.programMode || menu_.IsGrayed(kProgramTracksItem) || !pane_.Exists() ||
        state_.tracksOnDisc <= 0 || !state_.stopped) {
        return;
    }
    const ProgramDisc disc = DiscForProgram();
    trackProgram_.trackCount = static_cast<uint8_t>(disc.tracksOnDisc);
    trackProgram_.songs = disc.songs;
    trackProgram_.songTitles = disc.songTitles;
    std::vector<std::string> texts;
    for (const int index : ShuffleOrder(disc.tracksOnDisc, RandomGenerator::Program())) {
        texts.push_back(AvailableItemText(index + 1, disc.songTitles[index]));
    }
    SetProgramFromTexts(trackProgram_, texts, state_.trackTable);
    state_.programMode = true;
    EnterProgramMode();
}
