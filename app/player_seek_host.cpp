/*
 * Adapts the player's shared state and drive to the seek windows' DiscTime calls, converting
 * DiscTime to and from the stored pending start and pause position.
 */
#include "app/player_seek_host.h"

#include "library/record_texts.h"

std::optional<DiscTime> PlayerSeekHost::PendingStart() const {
    if (!state_.startPending) {
        return std::nullopt;
    }
    // Qualified with :: because inside the class the method named PendingStart hides the struct of
    // the same name.
    const ::PendingStart& start = state_.pendingStart;
    return DiscTime{start.minutes, start.seconds, start.frames};
}

void PlayerSeekHost::SetPendingStart(std::optional<DiscTime> start) {
    if (!start) {
        // An empty optional clears both the flag and the stored time.
        state_.ClearPendingStart();
        return;
    }
    state_.startPending = true;
    state_.pendingStart = {start->minutes, start->seconds, start->frames};
}

void PlayerSeekHost::SetPausePosition(const DiscTime& time) {
    state_.pausePosition.minutes = time.minutes;
    state_.pausePosition.seconds = time.seconds;
    state_.pausePosition.frames = time.frames;
}

DiscPosition PlayerSeekHost::DrivePosition() {
    DiscPosition position;
    device_.QueryPosition(position);
    return position;
}

void PlayerSeekHost::PlayFromIfPlaying(const DiscTime& time) {
    device_.PlayFromIfPlaying(time.minutes, time.seconds, time.frames);
}

void PlayerSeekHost::PlayRange(const DiscTime& from, const DiscTime& to) {
    device_.PlayRange(from.minutes, from.seconds, from.frames, to.minutes, to.seconds, to.frames);
}

std::string PlayerSeekHost::SongTitle(int16_t track) const {
    // A track outside 1..kMaxTracks returns an empty title without reading the record.
    if (track < 1 || track > kMaxTracks) {
        return {};
    }
    return ShownText(record_, SongField(track));
}
