/*
 * Answers the D-Bus Player interface by passing each property read and each call to MprisService.
 * Properties come from the service's last snapshot, so a read between refreshes gives what was
 * last announced. Position alone is worked out at the moment it is read, from the drive.
 */
#include "app/mpris/mpris_player.h"

#include "app/mpris/mpris_service.h"

MprisPlayer::MprisPlayer(QObject* exported, MprisService& service)
    : QDBusAbstractAdaptor(exported), service_(service) {}

QString MprisPlayer::PlaybackStatus() const {
    return service_.Current().playbackStatus;
}

QString MprisPlayer::LoopStatus() const {
    return service_.Current().loopStatus;
}

void MprisPlayer::SetLoopStatus(const QString& status) {
    service_.SetLoopStatus(status);
}

bool MprisPlayer::Shuffle() const {
    return service_.Current().shuffle;
}

void MprisPlayer::SetShuffle(bool on) {
    service_.SetShuffle(on);
}

QVariantMap MprisPlayer::Metadata() const {
    return service_.Current().metadata;
}

// Microseconds into the current track, as measured when asked.
qlonglong MprisPlayer::Position() const {
    return service_.PositionUs();
}

bool MprisPlayer::CanGoNext() const {
    return service_.Current().canGoNext;
}

bool MprisPlayer::CanGoPrevious() const {
    return service_.Current().canGoPrevious;
}

bool MprisPlayer::CanPlay() const {
    return service_.Current().canPlay;
}

bool MprisPlayer::CanPause() const {
    return service_.Current().canPause;
}

bool MprisPlayer::CanSeek() const {
    return service_.Current().canSeek;
}

void MprisPlayer::Play() {
    service_.Play();
}

void MprisPlayer::Pause() {
    service_.Pause();
}

void MprisPlayer::PlayPause() {
    service_.PlayPause();
}

void MprisPlayer::Stop() {
    service_.Stop();
}

void MprisPlayer::Next() {
    service_.Next();
}

void MprisPlayer::Previous() {
    service_.Previous();
}

void MprisPlayer::Seek(qlonglong offset) {
    service_.Seek(offset);
}

// The object path goes on as a plain string, which the service compares with the current track's
// id.
void MprisPlayer::SetPosition(const QDBusObjectPath& trackId, qlonglong position) {
    service_.SetPosition(trackId.path(), position);
}
