// A second start of the player while one runs: the message first, then the running player's
// window comes to the front through its media controls on the session bus (the test binary runs
// under its own dbus-run-session).
#include <QDBusConnection>
#include <QTemporaryDir>
#include <QTest>

#include "app/first_instance.h"
#include "app/mpris/mpris_service.h"
#include "app/player_fixture.h"
#include "platform/single_instance.h"

namespace {

class SecondStart : public PlayerScenario {
  protected:
    void TearDown() override {
        service_.reset();
        QDBusConnection::disconnectFromBus(kSecondCopy);
        PlayerScenario::TearDown();
    }
    static constexpr const char* kSecondCopy = "second copy";
    std::unique_ptr<MprisService> service_;
};

TEST_F(SecondStart, AfterItsMessageTheRunningPlayerComesToTheFront) {
    StartWithFields("0:20.00,0:35.00");
    Poll();
    service_ = std::make_unique<MprisService>(window(), QDBusConnection::sessionBus());
    ASSERT_TRUE(service_->Registered());
    window().show();
    // Another window has the person's attention, and the player is minimised.
    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    window().showMinimized();
    ASSERT_FALSE(window().isActiveWindow());

    QTemporaryDir runtime;
    SingleInstance first(runtime.path());
    ASSERT_TRUE(IsFirstInstance(first));
    SingleInstance second(runtime.path());
    bool frontWhileAsked = true;
    boxes_.answer = [&](const RecordedMessageBox&) {
        frontWhileAsked = window().isActiveWindow();
        return IDOK;
    };
    ASSERT_FALSE(IsFirstInstance(second));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "Plavona is already running!");
    EXPECT_FALSE(frontWhileAsked) << "the message comes first";

    // The second copy has a connection of its own to the session bus.
    EXPECT_TRUE(RaiseRunningPlayer(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, kSecondCopy)));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window()));
    EXPECT_FALSE(window().isMinimized());
    EXPECT_TRUE(first.held());
}

TEST_F(SecondStart, WithNoPlayerOnTheBusNothingAnswers) {
    EXPECT_FALSE(RaiseRunningPlayer(
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, kSecondCopy)));
}

}  // namespace
