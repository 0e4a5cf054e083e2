/*
 * Builds the desktop media controls' view of the player from the window's state, its panel buttons
 * and its disc record. TakeMprisSnapshot reads the playback, loop and shuffle state and sets each
 * Can flag from whether the matching button is enabled. With a disc in, it also sets the current
 * track, that track's start and length in microseconds, and the metadata map.
 * MprisPlayerProperties then lays the snapshot out under the Player interface's property names.
 * MprisTrackId supplies the object path placed in the metadata as mpris:trackid.
 */
#include "app/mpris/mpris_snapshot.h"

#include <QDBusObjectPath>
#include <QStringList>
#include <QUrl>
#include <algorithm>

#include "app/player_window.h"
#include "disc/disc_time.h"
#include "library/record_texts.h"

namespace {

QString FromRecord(const DiscRecord& record, int field) {
    return QString::fromStdString(ShownText(record, field));
}

// Converts a minutes:seconds:frames time to microseconds through its frame count. Whole seconds
// are multiplied as they are, and only the leftover frames are scaled, so the intermediate
// products stay small.
qint64 Microseconds(int minutes, int seconds, int frames) {
    const qint64 frameCount = MsfToFrame(minutes, seconds, frames);
    // Whole seconds exact, frames to the nearest microsecond.
    return frameCount / kFramesPerSecond * 1'000'000 +
           (frameCount % kFramesPerSecond) * 1'000'000 / kFramesPerSecond;
}

}  // namespace

// Any track number above 0 gets its own path under the player's object; 0 or a negative number
// gets the NoTrack path.
QString MprisTrackId(int track) {
    return track > 0 ? QStringLiteral("/org/mpris/MediaPlayer2/plavona/track/%1").arg(track)
                     : QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");
}

MprisSnapshot TakeMprisSnapshot(PlayerWindow& window, const QString& discId) {
    const PlayerState& state = window.State();
    const PanelButtons& buttons = window.Buttons();
    MprisSnapshot snapshot;
    // A disc counts only while the device is open and reports at least one track. Without one, the
    // status keeps its default of Stopped.
    const bool disc = state.deviceOpen && state.tracksOnDisc > 0;
    // Paused is tested before Playing, so a state with both flags set reads as Paused.
    if (disc && state.paused) {
        snapshot.playbackStatus = QStringLiteral("Paused");
    } else if (disc && state.playing) {
        snapshot.playbackStatus = QStringLiteral("Playing");
    }
    if (state.trackRepeat) {
        snapshot.loopStatus = QStringLiteral("Track");
    } else if (state.diskRepeat) {
        snapshot.loopStatus = QStringLiteral("Playlist");
    }
    snapshot.shuffle = window.Shuffling();
    // As the desktop means them: Play and Pause are possible while a disc is in and its Play or
    // Pause button works; a Play while playing, or a Pause while paused, changes nothing.
    snapshot.canPlay = disc && (buttons.IsEnabled(kPlayButton) || buttons.IsEnabled(kPauseButton));
    snapshot.canPause = disc && buttons.IsEnabled(kPauseButton);
    // Next and Previous follow their buttons alone, with no disc condition.
    snapshot.canGoNext = buttons.IsEnabled(kSkipForwardButton);
    snapshot.canGoPrevious = buttons.IsEnabled(kSkipBackButton);
    // Seeking is offered only while the disc actually plays, never while paused or stopped.
    snapshot.canSeek = disc && state.playing && !state.paused;
    // Without a disc, track stays 0 and the metadata stays empty.
    if (!disc) {
        return snapshot;
    }
    const int tracks = std::min<int>(state.tracksOnDisc, kMaxTracks);
    // Clamping keeps the trackTable index inside 1..tracks, even when the current track is 0 or
    // past the end. For example, currentTrack 0 on a 12-track disc reads track 1's times.
    snapshot.track = std::clamp<int>(state.currentTrack, 1, tracks);
    const TrackTimes& times = state.trackTable[snapshot.track];
    snapshot.trackStartUs = Microseconds(times.startMin, times.startSec, times.startFrame);
    snapshot.trackLengthUs = Microseconds(times.lengthMin, times.lengthSec, times.lengthFrame);

    const DiscRecord& record = window.Record();
    QVariantMap& metadata = snapshot.metadata;
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(MprisTrackId(snapshot.track))));
    metadata.insert(QStringLiteral("mpris:length"), snapshot.trackLengthUs);
    metadata.insert(QStringLiteral("xesam:trackNumber"), snapshot.track);
    // A text the record does not have is left out rather than announced empty.
    const QString title = FromRecord(record, SongField(snapshot.track));
    const QString artist = FromRecord(record, kArtistField);
    const QString album = FromRecord(record, kTitleField);
    if (!title.isEmpty()) {
        metadata.insert(QStringLiteral("xesam:title"), title);
    }
    if (!artist.isEmpty()) {
        metadata.insert(QStringLiteral("xesam:artist"), QStringList{artist});
    }
    if (!album.isEmpty()) {
        metadata.insert(QStringLiteral("xesam:album"), album);
    }
    if (!discId.isEmpty()) {
        metadata.insert(QStringLiteral("plavona:discid"), discId);
    }
    // The cover is announced as a file URL, and only when the window names a cover file.
    if (const std::string cover = window.CoverFile(); !cover.empty()) {
        metadata.insert(QStringLiteral("mpris:artUrl"),
                        QUrl::fromLocalFile(QString::fromStdString(cover)).toString());
    }
    return snapshot;
}

// Track, trackStartUs and trackLengthUs are not placed here; only the status, flags and metadata
// become properties.
QVariantMap MprisPlayerProperties(const MprisSnapshot& snapshot) {
    return {
        {QStringLiteral("PlaybackStatus"), snapshot.playbackStatus},
        {QStringLiteral("LoopStatus"), snapshot.loopStatus},
        {QStringLiteral("Shuffle"), snapshot.shuffle},
        {QStringLiteral("Metadata"), snapshot.metadata},
        {QStringLiteral("CanGoNext"), snapshot.canGoNext},
        {QStringLiteral("CanGoPrevious"), snapshot.canGoPrevious},
        {QStringLiteral("CanPlay"), snapshot.canPlay},
        {QStringLiteral("CanPause"), snapshot.canPause},
        {QStringLiteral("CanSeek"), snapshot.canSeek},
    };
}
