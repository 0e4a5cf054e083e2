#include "playback/segment_play.h"

#include <algorithm>

#include "playback/segment_play_dialog.h"

SegmentPlay::SegmentPlay(QWidget* owner, PlayerState& state, PlayerDevice& device,
                         const DiscRecord& record)
    : owner_(owner), state_(state), device_(device), record_(record) {}

void SegmentPlay::OpenSegmentPlay() {
    const int track = state_.nextTrack;
    if (open_ || !state_.deviceOpen || !state_.discInfoRead || track < 1 ||
        track > std::min<int>(state_.tracksOnDisc, kMaxTracks)) {
        return;
    }
    open_ = true;
    {
        SegmentPlayDialog dialog(owner_, state_, device_,
                                 state_.trackTable[static_cast<size_t>(track)],
                                 record_.songTable[static_cast<size_t>(track - 1)].songTitle);
        dialog.exec();
    }
    open_ = false;
}
