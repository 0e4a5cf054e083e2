/*
 * Guards and runs the modal Segment Play dialog for the track the next Play would start.
 */
#include "playback/segment_play.h"

#include <algorithm>

#include "playback/segment_play_dialog.h"

void SegmentPlay::OpenSegmentPlay() {
    const int16_t track = host_.NextTrack();
    if (open_ || !host_.DiscLoaded() || track < 1 ||
        track > std::min<int>(host_.TracksOnDisc(), kMaxTracks)) {
        return;
    }
    open_ = true;
    {
        // The track table is indexed by the track number itself.
        SegmentPlayDialog dialog(owner_, host_, host_.Tracks()[static_cast<size_t>(track)],
                                 host_.SongTitle(track));
        dialog.exec();
    }
    open_ = false;
}
