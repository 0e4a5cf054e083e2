// The player with its media controls on a private session bus (the test binary runs under
// dbus-run-session), driven from outside by playerctl as a desktop would. playerctl runs while
// this process answers its calls; a watchdog ends it should it never return.
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusPendingCall>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <functional>
#include <memory>
#include <set>

#include "app/mpris/mpris_service.h"
#include "app/player_fixture.h"

// Records the media controls' announcements as a desktop panel hears them.
class Receiver : public QObject {
    Q_OBJECT

  public slots:
    void PropertiesChanged(const QDBusMessage& message) {
        const QVariantMap changed = qdbus_cast<QVariantMap>(message.arguments().at(1));
        for (auto it = changed.cbegin(); it != changed.cend(); ++it) {
            // A map inside arrives still marshalled, and can be read out only once.
            seen.append({it.key(), it.value().canConvert<QDBusArgument>()
                                       ? QVariant(qdbus_cast<QVariantMap>(it.value()))
                                       : it.value()});
        }
    }
    void Seeked(const QDBusMessage& message) {
        seeked.append(message.arguments().at(0).toLongLong());
    }

  public:
    QList<QPair<QString, QVariant>> seen;
    QList<qlonglong> seeked;
};

class MprisScenario : public PlayerScenario {
  protected:
    void StartOnBus(const std::string& tracks = "0:20.00,0:35.00,0:12.40") {
        StartWithFields(tracks);
        Poll();
        service_ = std::make_unique<MprisService>(window(), QDBusConnection::sessionBus());
        ASSERT_TRUE(service_->Registered());
        // A second connection listens as a desktop panel would.
        watcher_ = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, "watcher"));
        ASSERT_TRUE(watcher_->connect(QString(), "/org/mpris/MediaPlayer2",
                                      "org.freedesktop.DBus.Properties", "PropertiesChanged",
                                      &receiver_, SLOT(PropertiesChanged(QDBusMessage))));
        ASSERT_TRUE(watcher_->connect(QString(), "/org/mpris/MediaPlayer2",
                                      "org.mpris.MediaPlayer2.Player", "Seeked", &receiver_,
                                      SLOT(Seeked(QDBusMessage))));
    }

    void TearDown() override {
        service_.reset();
        if (watcher_) {
            watcher_.reset();
            QDBusConnection::disconnectFromBus("watcher");
        }
        PlayerScenario::TearDown();
    }

    // The player's poll, then the media controls' look at what it changed, as their timer does.
    void Poll() {
        PlayerScenario::Poll();
        timers_.Tick(service_.get(), MprisService::kRefreshTimer);
    }

    // playerctl's output (trimmed), answering its calls while it runs.
    QString Ctl(const QStringList& arguments) {
        QProcess process;
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        QObject::connect(&process, &QProcess::errorOccurred, &loop, &QEventLoop::quit);
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, &loop, [&] {
            ADD_FAILURE() << "playerctl did not return: " << arguments.join(' ').toStdString();
            process.kill();
        });
        process.start("playerctl", QStringList{"--player=plavona"} + arguments);
        watchdog.start(20'000);
        loop.exec();
        process.waitForFinished(1000);
        lastErrors_ = QString::fromUtf8(process.readAllStandardError()).trimmed();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // A method of the Player interface called directly, past playerctl, which itself leaves out
    // what the Can... properties say the player cannot do.
    void Call(const QString& method, const QString& interface = "org.mpris.MediaPlayer2.Player") {
        QDBusMessage message = QDBusMessage::createMethodCall(
            "org.mpris.MediaPlayer2.plavona", "/org/mpris/MediaPlayer2", interface, method);
        QDBusPendingCall call = watcher_->asyncCall(message);
        QDBusPendingCallWatcher finished(call);
        QEventLoop loop;
        QObject::connect(&finished, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_FALSE(call.isError())
            << method.toStdString() << ": " << call.error().message().toStdString();
    }

    // A property of the Player interface as the bus gives it now.
    QVariant Property(const QString& name,
                      const QString& interface = "org.mpris.MediaPlayer2.Player") {
        QDBusMessage message = QDBusMessage::createMethodCall(
            "org.mpris.MediaPlayer2.plavona", "/org/mpris/MediaPlayer2",
            "org.freedesktop.DBus.Properties", "Get");
        message << interface << name;
        QDBusPendingCall call = watcher_->asyncCall(message);
        QDBusPendingCallWatcher finished(call);
        QEventLoop loop;
        QObject::connect(&finished, &QDBusPendingCallWatcher::finished, &loop, &QEventLoop::quit);
        loop.exec();
        EXPECT_FALSE(call.isError()) << call.error().message().toStdString();
        return call.reply().arguments().value(0).value<QDBusVariant>().variant();
    }
    // The position in microseconds, exact; playerctl's own estimate runs on by its own clock.
    qlonglong PositionUs() { return Property("Position").toLongLong(); }

    // Lets signals on their way arrive until `done` holds, waiting 10 ms a round for at most
    // `rounds` rounds.
    void DeliverUntil(const std::function<bool()>& done, int rounds = 300) {
        for (int round = 0; round < rounds && !done(); ++round) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    bool Announced(const QString& property, const QVariant& value) const {
        return receiver_.seen.contains({property, value});
    }

    std::unique_ptr<MprisService> service_;
    std::unique_ptr<QDBusConnection> watcher_;
    QString lastErrors_;  // playerctl's, of its last run
    Receiver receiver_;
};

namespace {

class Mpris : public MprisScenario {
  protected:
    // The disc described in the library, so that the metadata has something to say.
    void StartDescribed() {
        StartOnBus();
        pane_->artist = "Caf\xE9 Quartet";  // the record's one-byte characters
        pane_->title = "Night Songs";
        songs_->titles[0] = "Opening";
        songs_->titles[1] = "Second";
        window().RunCommand(kSaveDiskInfoItem);
        ASSERT_EQ(state().libraryRecordCount, 1);
        service_->Refresh();
    }
    QString Status() { return Ctl({"status"}); }
    QString Meta(const QString& key) { return Ctl({"metadata", key}); }
};

TEST_F(Mpris, TransportFollowsTheButtonsAndThePanel) {
    StartDescribed();
    EXPECT_EQ(Status(), "Stopped");

    Ctl({"play"});
    Poll();
    EXPECT_TRUE(DrivePlaying());
    EXPECT_FALSE(ButtonOn(kPlayButton));
    EXPECT_EQ(Status(), "Playing");
    EXPECT_EQ(Meta("xesam:trackNumber"), "1");
    EXPECT_EQ(Meta("xesam:title"), "Opening");
    EXPECT_EQ(Meta("xesam:artist"), QString::fromUtf8("Café Quartet"));
    EXPECT_EQ(Meta("xesam:album"), "Night Songs");
    EXPECT_EQ(Meta("mpris:length"), "20000000");
    EXPECT_EQ(Meta("mpris:trackid"), "'/org/mpris/MediaPlayer2/plavona/track/1'");
    EXPECT_EQ(Meta("plavona:discid").size(), 28);
    EXPECT_EQ(Meta("plavona:discid"), QString::fromStdString(window().DiscIdentity()));

    Seconds(5);
    Poll();
    // The panel's elapsed time is the disc's; the desktop's position is the track's.
    const DiscPosition at = DrivePosition();
    EXPECT_EQ(at.minutes * 60 + at.seconds, 2 + 5);
    EXPECT_EQ(PositionUs(), 5'000'000);
    EXPECT_NEAR(Ctl({"position"}).toDouble(), 5.0, 0.1);

    Ctl({"next"});
    Poll();
    EXPECT_EQ(DriveTrack(), 2);
    EXPECT_EQ(state().currentTrack, 2);
    EXPECT_EQ(Meta("xesam:trackNumber"), "2");
    EXPECT_EQ(Meta("xesam:title"), "Second");
    EXPECT_EQ(Meta("mpris:length"), "35000000");

    Ctl({"previous"});
    Poll();
    EXPECT_EQ(DriveTrack(), 1);
    EXPECT_EQ(Meta("xesam:trackNumber"), "1");

    Ctl({"pause"});
    Poll();
    EXPECT_TRUE(state().paused);
    EXPECT_EQ(Status(), "Paused");
    Ctl({"pause"});  // a second Pause does not resume
    EXPECT_TRUE(state().paused);
    Ctl({"play"});  // Play resumes, as the Pause button does
    Poll();
    EXPECT_TRUE(DrivePlaying());
    EXPECT_EQ(Status(), "Playing");

    Ctl({"play-pause"});
    Poll();
    EXPECT_EQ(Status(), "Paused");
    Ctl({"play-pause"});
    Poll();
    EXPECT_EQ(Status(), "Playing");

    Ctl({"stop"});
    Poll();
    EXPECT_FALSE(DrivePlaying());
    EXPECT_TRUE(ButtonOn(kPlayButton));
    EXPECT_EQ(Status(), "Stopped");
    EXPECT_EQ(PositionUs(), 0);
}

TEST_F(Mpris, WhatTheButtonsRefuseDoesNothing) {
    StartOnBus("");  // no disc: every transport button is disabled
    ASSERT_FALSE(ButtonOn(kPlayButton));
    EXPECT_FALSE(service_->Current().canPlay);
    EXPECT_FALSE(service_->Current().canGoNext);
    for (const char* method : {"Play", "Next", "Previous", "PlayPause", "Pause", "Stop"}) {
        Call(method);
        Poll();
        EXPECT_FALSE(state().deviceOpen) << method;
        EXPECT_FALSE(DrivePlaying()) << method;
        EXPECT_EQ(service_->Current().playbackStatus, "Stopped") << method;
    }
    // playerctl does not even try what the player says it cannot do.
    Ctl({"play"});
    EXPECT_EQ(lastErrors_, "No player could handle this command");

    // Playing, Play is disabled: it does not start the track again.
    drive().Insert(drive().MakeImage("LATER.cue", "0:20.00,0:20.00"));
    Poll();
    ASSERT_TRUE(ButtonOn(kPlayButton));
    Ctl({"play"});
    Poll();
    Seconds(3);
    Poll();
    ASSERT_FALSE(ButtonOn(kPlayButton));
    Call("Play");
    Poll();
    EXPECT_EQ(PositionUs(), 3'000'000);
    // Paused, the skips are disabled.
    Ctl({"pause"});
    Poll();
    ASSERT_FALSE(ButtonOn(kSkipForwardButton));
    Call("Next");
    Poll();
    EXPECT_EQ(state().currentTrack, 1);
    // Stopped, a seek has nothing to move.
    Ctl({"stop"});
    Poll();
    EXPECT_FALSE(service_->Current().canSeek);
    service_->SetPosition(MprisTrackId(1), 8'000'000);
    service_->Seek(8'000'000);
    Poll();
    EXPECT_FALSE(DrivePlaying());
    EXPECT_EQ(state().currentTrack, 1);
    DeliverUntil([] { return false; }, 20);  // a stray Seeked would be here by now
    EXPECT_TRUE(receiver_.seeked.isEmpty());
}

TEST_F(Mpris, LoopStatusIsTheToolsMenusRepeatModes) {
    StartOnBus();
    EXPECT_EQ(Ctl({"loop"}), "None");
    Ctl({"loop", "Track"});
    EXPECT_TRUE(Checked(kTrackRepeatItem));
    EXPECT_TRUE(state().trackRepeat);
    EXPECT_EQ(Ctl({"loop"}), "Track");

    Ctl({"loop", "Playlist"});
    EXPECT_FALSE(Checked(kTrackRepeatItem));
    EXPECT_TRUE(Checked(kDiskRepeatItem));
    EXPECT_EQ(Ctl({"loop"}), "Playlist");

    Ctl({"loop", "None"});
    EXPECT_FALSE(Checked(kTrackRepeatItem));
    EXPECT_FALSE(Checked(kDiskRepeatItem));
    EXPECT_EQ(Ctl({"loop"}), "None");

    // Set from the menu, the desktop hears of it.
    window().RunCommand(kTrackRepeatItem);
    service_->OnTimer(MprisService::kRefreshTimer);
    DeliverUntil([&] { return Announced("LoopStatus", "Track"); });
    EXPECT_TRUE(Announced("LoopStatus", "Track"));
    EXPECT_EQ(Ctl({"loop"}), "Track");
}

// Shuffle is the player's way of playing out of order, a track program: set on, every track once
// in a random order, as the program dialog's Shuffle makes it; set off, Continuous Play.
TEST_F(Mpris, ShuffleFollowsAndSetsTheTrackProgram) {
    StartOnBus();
    EXPECT_EQ(Ctl({"shuffle"}), "Off");
    Ctl({"shuffle", "On"});
    ASSERT_TRUE(state().programMode);
    EXPECT_TRUE(window().Menu().IsGrayed(kTrackRepeatItem));
    std::multiset<int> tracks;
    for (int i = 0; i < 3; ++i) {
        tracks.insert(window().Program().programTracks[i]);
    }
    EXPECT_EQ(tracks, (std::multiset<int>{1, 2, 3}));
    EXPECT_EQ(window().Program().programTracks[3], 0);
    EXPECT_EQ(Ctl({"shuffle"}), "On");
    service_->OnTimer(MprisService::kRefreshTimer);
    DeliverUntil([&] { return Announced("Shuffle", true); });
    EXPECT_TRUE(Announced("Shuffle", true));

    Ctl({"shuffle", "Off"});
    EXPECT_FALSE(state().programMode);
    EXPECT_EQ(Ctl({"shuffle"}), "Off");

    // Playing, a program cannot be made, as the Tools menu's item cannot be used.
    Ctl({"play"});
    ASSERT_TRUE(state().playing);
    Ctl({"shuffle", "On"});
    EXPECT_FALSE(state().programMode);
    EXPECT_EQ(Ctl({"shuffle"}), "Off");
}

TEST_F(Mpris, RepeatItemsGrayedRefuseTheLoopStatus) {
    StartOnBus("");  // no disc: both repeat items are grayed
    ASSERT_TRUE(Grayed(kTrackRepeatItem));
    Ctl({"loop", "Track"});
    EXPECT_FALSE(state().trackRepeat);
    EXPECT_FALSE(Checked(kTrackRepeatItem));
    EXPECT_EQ(Ctl({"loop"}), "None");
}

TEST_F(Mpris, EveryChangeIsAnnouncedAndASeekSaysWhereItWent) {
    StartOnBus();
    Ctl({"play"});
    DeliverUntil([&] { return Announced("PlaybackStatus", "Playing"); });
    EXPECT_TRUE(Announced("PlaybackStatus", "Playing"));
    EXPECT_TRUE(Announced("CanSeek", true));

    // The player's own poll moves to track 2 at the end of track 1: the timer announces it.
    Seconds(21);
    Poll();
    service_->OnTimer(MprisService::kRefreshTimer);
    const auto trackTwoAnnounced = [&] {
        for (const auto& [name, value] : receiver_.seen) {
            if (name == "Metadata" && value.toMap().value("xesam:trackNumber").toInt() == 2) {
                return true;
            }
        }
        return false;
    };
    DeliverUntil(trackTwoAnnounced);
    EXPECT_TRUE(trackTwoAnnounced());

    Ctl({"position", "10"});  // SetPosition in the current track
    DeliverUntil([&] { return !receiver_.seeked.isEmpty(); });
    ASSERT_EQ(receiver_.seeked.size(), 1);
    EXPECT_EQ(receiver_.seeked[0], 10'000'000);
    Poll();
    EXPECT_EQ(PositionUs(), 10'000'000);

    Ctl({"position", "4-"});  // Seek back by four seconds
    DeliverUntil([&] { return receiver_.seeked.size() == 2; });
    ASSERT_EQ(receiver_.seeked.size(), 2);
    EXPECT_EQ(receiver_.seeked[1], 6'000'000);
    EXPECT_EQ(DriveTrack(), 2);

    Ctl({"position", "40+"});  // past the end of the track: on to the next
    Poll();
    EXPECT_EQ(DriveTrack(), 3);
}

TEST(MprisWithoutABus, RegistersNothingAndSaysNothing) {
    static QStringList said;
    said.clear();
    VirtualDriveForTests drive;
    ManualTimers timers;
    PlayerWindow window(PlayerParts{}, QStringList{"/NC"});
    ASSERT_EQ(window.Setup(), 0);
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { said.append(text); });
    {
        const QDBusConnection none =
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), "none");
        const MprisService service(window, none);
        EXPECT_FALSE(service.Registered());
        EXPECT_FALSE(
            TimerRunning(const_cast<MprisService*>(&service), MprisService::kRefreshTimer));
    }
    QDBusConnection::disconnectFromBus("none");
    qInstallMessageHandler(previous);
    EXPECT_TRUE(said.isEmpty()) << said.join('\n').toStdString();
}

TEST_F(Mpris, TheRootInterfaceNamesThePlayerAndQuitAsksFirst) {
    StartOnBus();
    const QString root = "org.mpris.MediaPlayer2";
    EXPECT_EQ(Property("Identity", root).toString(), "Plavona");
    EXPECT_EQ(Property("DesktopEntry", root).toString(), "plavona");
    EXPECT_TRUE(Property("CanQuit", root).toBool());
    EXPECT_TRUE(Property("CanRaise", root).toBool());

    window().show();
    Call("Raise", root);
    EXPECT_TRUE(window().isVisible());

    // Unsaved texts: Quit asks as the close box does, and Cancel keeps the player.
    pane_->artist = "Unsaved Artist";
    boxes_.answer = [](const RecordedMessageBox&) { return IDCANCEL; };
    Call("Quit", root);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].caption, "Save CD Info");
    EXPECT_TRUE(window().isVisible());

    boxes_.answer = [](const RecordedMessageBox&) { return IDNO; };
    Call("Quit", root);
    EXPECT_FALSE(window().isVisible());
}

}  // namespace

#include "mpris_test.moc"
