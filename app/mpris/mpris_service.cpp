/*
 * Publishes the player on the session bus and keeps it up to date by polling: each refresh takes a
 * snapshot of the window and sends PropertiesChanged with only the Player properties that differ
 * from the last snapshot. Bus calls run the window's command through PressButton or PickItem only
 * when that control is usable, then refresh at once so their effect is announced without waiting
 * for the timer.
 */
#include "app/mpris/mpris_service.h"

#include <QDBusMessage>
#include <QStringList>
#include <algorithm>

#include "app/mpris/mpris_player.h"
#include "app/mpris/mpris_root.h"
#include "app/player_window.h"
#include "disc/disc_time.h"

namespace {

const QString kServiceName = QStringLiteral("org.mpris.MediaPlayer2.plavona");
const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
// A running copy answers at once; one that hangs must not keep the second start waiting long.
constexpr int kRaiseTimeoutMs = 5000;

constexpr qint64 kMicrosecondsPerSecond = 1'000'000;

// Rounds frames times a million over kFramesPerSecond down; for frames = 2 * kFramesPerSecond + r
// this gives 2,000,000 plus r * 1,000,000 / kFramesPerSecond.
qint64 MicrosecondsOf(const DiscPosition& position) {
    const qint64 frames = MsfToFrame(position.minutes, position.seconds, position.frames);
    return frames / kFramesPerSecond * kMicrosecondsPerSecond +
           frames % kFramesPerSecond * kMicrosecondsPerSecond / kFramesPerSecond;
}

// Rounds down; the product is taken in 64 bits before the cast.
int32_t FramesOf(qint64 microseconds) {
    return static_cast<int32_t>(microseconds * kFramesPerSecond / kMicrosecondsPerSecond);
}

// Changes with the disc: the raw bytes of the whole track table plus the track count. It is empty
// with no open device or no tracks, which Refresh takes as no disc id.
QByteArray TableKey(const PlayerState& state) {
    if (!state.deviceOpen || state.tracksOnDisc <= 0) {
        return {};
    }
    QByteArray key(reinterpret_cast<const char*>(state.trackTable.data()),
                   static_cast<qsizetype>(sizeof(TrackTimes) * state.trackTable.size()));
    key.append(QByteArray::number(state.tracksOnDisc));
    return key;
}

}  // namespace

MprisService::MprisService(PlayerWindow& window, QDBusConnection bus)
    : window_(window), bus_(std::move(bus)), exported_(new QObject(this)) {
    // The adaptors become children of exported_, and they must exist before registerObject, which
    // exports the adaptors that the object has.
    new MprisRoot(exported_, *this);
    player_ = new MprisPlayer(exported_, *this);
    // Taken even when nothing registers, so that Current and PositionUs have data; discId_ is
    // still empty until a Refresh fills it.
    current_ = TakeMprisSnapshot(window_, discId_);
    if (!bus_.isConnected()) {
        return;
    }
    if (!bus_.registerObject(kObjectPath, exported_, QDBusConnection::ExportAdaptors)) {
        return;
    }
    // A name already taken leaves this copy unregistered, and the object is removed again so that
    // nothing stays half registered.
    if (!bus_.registerService(kServiceName)) {
        bus_.unregisterObject(kObjectPath);
        return;
    }
    registered_ = true;
    SetTimer(this, kRefreshTimer, kRefreshPeriodMs);
}

MprisService::~MprisService() {
    KillTimer(this, kRefreshTimer);
    if (registered_) {
        bus_.unregisterService(kServiceName);
        bus_.unregisterObject(kObjectPath);
    }
}

void MprisService::OnTimer(int timerId) {
    if (timerId == kRefreshTimer) {
        Refresh();
    }
}

void MprisService::Refresh() {
    const QByteArray table = TableKey(window_.State());
    // The disc id is asked of the window only when the table key changes, not on every tick.
    if (table != discIdTable_) {
        discIdTable_ = table;
        discId_ = table.isEmpty() ? QString() : QString::fromStdString(window_.DiscIdentity());
    }
    const MprisSnapshot next = TakeMprisSnapshot(window_, discId_);
    const QVariantMap before = MprisPlayerProperties(current_);
    const QVariantMap after = MprisPlayerProperties(next);
    current_ = next;
    QVariantMap changed;
    // With no differing property, no signal is sent.
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (before.value(it.key()) != it.value()) {
            changed.insert(it.key(), it.value());
        }
    }
    if (!changed.isEmpty()) {
        EmitPropertiesChanged(kPlayerInterface, changed);
    }
}

void MprisService::EmitPropertiesChanged(const QString& interface, const QVariantMap& changed) {
    if (!registered_) {
        return;
    }
    QDBusMessage signal =
        QDBusMessage::createSignal(kObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                   QStringLiteral("PropertiesChanged"));
    signal << interface << changed << QStringList();
    bus_.send(signal);
}

// A refused press returns false and does not refresh.
bool MprisService::PressButton(int id) {
    if (!window_.Buttons().IsEnabled(id)) {
        return false;
    }
    window_.RunCommand(id);
    Refresh();
    return true;
}

bool MprisService::PickItem(int id) {
    if (window_.Menu().IsGrayed(id)) {
        return false;
    }
    window_.RunCommand(id);
    Refresh();
    return true;
}

void MprisService::Raise() {
    window_.showNormal();
    window_.raise();
    window_.activateWindow();
}

// True only for a proper reply within kRaiseTimeoutMs; an error or a timeout gives false.
bool RaiseRunningPlayer(const QDBusConnection& bus) {
    if (!bus.isConnected()) {
        return false;
    }
    const QDBusMessage call =
        QDBusMessage::createMethodCall(kServiceName, kObjectPath, kRootInterface, "Raise");
    // The loop turns while waiting, so that a copy in this same process can answer.
    const QDBusMessage reply = bus.call(call, QDBus::BlockWithGui, kRaiseTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

void MprisService::Quit() {
    // As the window's close box: the question about unsaved disc texts comes first.
    window_.close();
}

void MprisService::Play() {
    if (window_.State().paused) {
        PressButton(kPauseButton);  // the Pause button resumes
    } else {
        PressButton(kPlayButton);
    }
}

// Already paused, nothing is pressed, since the same button would resume.
void MprisService::Pause() {
    if (!window_.State().paused) {
        PressButton(kPauseButton);
    }
}

// Playing and paused both press Pause, which pauses or resumes; only a stopped player gets Play.
void MprisService::PlayPause() {
    if (window_.State().playing || window_.State().paused) {
        PressButton(kPauseButton);
    } else {
        PressButton(kPlayButton);
    }
}

void MprisService::Stop() {
    PressButton(kStopButton);
}

void MprisService::Next() {
    PressButton(kSkipForwardButton);
}

void MprisService::Previous() {
    PressButton(kSkipBackButton);
}

// Track 0 or Stopped gives 0. Otherwise it is the drive position minus the track start, clamped to
// the track: a start of 60,000,000 with the drive at 65,500,000 gives 5,500,000.
qint64 MprisService::PositionUs() {
    if (current_.track == 0 || current_.playbackStatus == QLatin1String("Stopped")) {
        return 0;
    }
    const qint64 into = MicrosecondsOf(window_.DrivePosition()) - current_.trackStartUs;
    return std::clamp<qint64>(into, 0, current_.trackLengthUs);
}

// The offset may be negative: a target before the start becomes 0, and one at or past the end
// skips to the next track instead.
void MprisService::Seek(qint64 offsetUs) {
    if (!current_.canSeek) {
        return;
    }
    const qint64 to = PositionUs() + offsetUs;
    if (to >= current_.trackLengthUs) {
        Next();  // past the end of the track: on to the next, as the desktop expects
        return;
    }
    MoveTo(std::max<qint64>(to, 0));
}

void MprisService::SetPosition(const QString& trackId, qint64 positionUs) {
    // A position meant for another track, or outside this one, is ignored.
    if (!current_.canSeek || trackId != MprisTrackId(current_.track) || positionUs < 0 ||
        positionUs > current_.trackLengthUs) {
        return;
    }
    MoveTo(positionUs);
}

// Seeked goes out only when the window accepts the seek, and it carries the position read after
// the refresh, not the one asked for.
void MprisService::MoveTo(qint64 positionUs) {
    if (window_.SeekCommand(FramesOf(positionUs))) {
        Refresh();
        emit player_->Seeked(PositionUs());
    }
}

void MprisService::SetShuffle(bool on) {
    window_.SetShuffle(on);
    Refresh();
}

// Turns off any repeat that the new status excludes, then turns on the one asked for. For Track
// with disk repeat on, Disk Repeat is picked (off), then Track Repeat (on); if turning it off is
// refused, nothing further happens. An unknown status only refreshes.
void MprisService::SetLoopStatus(const QString& status) {
    const PlayerState& state = window_.State();
    // Each step is the Tools menu item, refused when it is grayed, as the menu would.
    if (status == QLatin1String("None") || status == QLatin1String("Playlist")) {
        if (state.trackRepeat && !PickItem(kTrackRepeatItem)) {
            return;
        }
    }
    if (status == QLatin1String("None") || status == QLatin1String("Track")) {
        if (state.diskRepeat && !PickItem(kDiskRepeatItem)) {
            return;
        }
    }
    if (status == QLatin1String("Track") && !state.trackRepeat) {
        PickItem(kTrackRepeatItem);
    } else if (status == QLatin1String("Playlist") && !state.diskRepeat) {
        PickItem(kDiskRepeatItem);
    }
    Refresh();
}
