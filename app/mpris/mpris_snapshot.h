#pragma once
// What the desktop's media controls see of the player at one moment, worked out from what the
// panel, its buttons and the Tools menu show, so that the two can never disagree.
#include <QString>
#include <QVariantMap>

class PlayerWindow;

struct MprisSnapshot {
    QString playbackStatus = QStringLiteral("Stopped");  // Playing, Paused, Stopped
    QString loopStatus = QStringLiteral("None");         // Track, Playlist, None
    bool shuffle = false;                                // a track program plays
    QVariantMap metadata;
    bool canGoNext = false, canGoPrevious = false, canPlay = false, canPause = false;
    bool canSeek = false;
    int track = 0;            // the panel's track; 0 without a disc
    qint64 trackStartUs = 0;  // where it starts on the disc, and its length
    qint64 trackLengthUs = 0;
};

// The object path that names track `track` (NoTrack for 0), as mpris:trackid and SetPosition
// use it.
QString MprisTrackId(int track);

// `discId` is the disc's MusicBrainz id, asked of the drive once per disc.
MprisSnapshot TakeMprisSnapshot(PlayerWindow& window, const QString& discId);

// The Player interface's properties that the snapshot holds, by their D-Bus names.
QVariantMap MprisPlayerProperties(const MprisSnapshot& snapshot);
