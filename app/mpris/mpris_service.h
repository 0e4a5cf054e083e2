#pragma once
// The player on the session bus as org.mpris.MediaPlayer2.plavona, so that the desktop's media
// keys, panels and tools such as playerctl control it. Every call is a press of the button or
// menu item that does the same, refused when that control is disabled; every change of what the
// panel shows is announced (PropertiesChanged), and a move within the track says so (Seeked).
// Without a session bus, or when the name is taken, nothing is registered and nothing is said.
#include <QDBusConnection>
#include <QObject>
#include <QString>

#include "app/mpris/mpris_snapshot.h"
#include "platform/window_timers.h"

class MprisPlayer;
class PlayerWindow;

class MprisService : public QObject, public TimerTarget {
    Q_OBJECT

  public:
    static constexpr int kRefreshTimer = 1;
    // Quicker than the player's poll, so that a change is announced before the next one.
    static constexpr int kRefreshPeriodMs = 250;

    MprisService(PlayerWindow& window, QDBusConnection bus);
    ~MprisService() override;

    bool Registered() const { return registered_; }
    void OnTimer(int timerId) override;
    // Compares what the panel shows with what was last announced and announces the difference.
    void Refresh();

    // The calls of the two interfaces.
    void Raise();
    void Quit();
    void Play();
    void Pause();
    void PlayPause();
    void Stop();
    void Next();
    void Previous();
    void Seek(qint64 offsetUs);
    void SetPosition(const QString& trackId, qint64 positionUs);
    void SetLoopStatus(const QString& status);
    void SetShuffle(bool on);

    const MprisSnapshot& Current() const { return current_; }
    qint64 PositionUs();

  private:
    // Runs a button's or item's command when the player would accept it now; false otherwise.
    bool PressButton(int id);
    bool PickItem(int id);
    void MoveTo(qint64 positionUs);
    void EmitPropertiesChanged(const QString& interface, const QVariantMap& changed);

    PlayerWindow& window_;
    QDBusConnection bus_;
    QObject* exported_ = nullptr;  // carries the two adaptors
    MprisPlayer* player_ = nullptr;
    bool registered_ = false;
    MprisSnapshot current_;
    // The disc id is asked of the drive once per disc: the track table tells discs apart.
    QByteArray discIdTable_;
    QString discId_;
};

// What a second start of the program does once its "Plavona is already running!" is answered:
// asks the copy that runs, through its media controls on `bus`, to bring its window to the front.
// False when no copy answers.
bool RaiseRunningPlayer(const QDBusConnection& bus);
