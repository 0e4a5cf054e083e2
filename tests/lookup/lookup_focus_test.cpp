// A lookup's answer fills the fields wherever the keyboard is, and never takes it: the person
// working elsewhere in the player goes on where they were.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "app/bitmap_button.h"
#include "app/player_window.h"
#include "library_ui/disk_title_edit.h"
#include "library_ui/disk_title_pane.h"
#include "lookup/disc_lookup.h"
#include "lookup/local_http_server.h"
#include "lookup/lookup_fixtures.h"
#include "platform/message_box.h"
#include "platform/window_timers.h"
#include "support/person_input.h"
#include "support/virtual_drive_for_tests.h"

namespace {

class LookupFocus : public ::testing::Test {
  protected:
    LookupFocus() : server_([](const HttpRequestSeen&) { return HeldReply(); }) {}

    // The player with its own windows, shown and active, its lookup asking the test's server.
    void Start() {
        drive_ = std::make_unique<VirtualDriveForTests>("0:20.00,0:20.00,0:10.00");
        settings_ = ParseLookupSettings(QStringLiteral("1"), server_.Root(), server_.Root(),
                                        QStringLiteral("musicbrainz"));
        PlayerParts parts;
        parts.lookup = std::make_unique<DiscLookup>([this] { return settings_; }, clock_,
                                                    [](const QString&) {});
        window_ = std::make_unique<PlayerWindow>(std::move(parts), QStringList{"/NC"});
        ASSERT_EQ(window_->Setup(), 0);
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        timers_.Tick(window_.get(), PlayerWindow::kPollTimer, 13 - window_->State().tickCount);
    }
    void TearDown() override {
        window_.reset();
        drive_.reset();
    }

    BitmapButton* Button(const QString& name) {
        for (BitmapButton* button : window_->findChildren<BitmapButton*>()) {
            if (button->accessibleName() == name) {
                return button;
            }
        }
        return nullptr;
    }

    LocalHttpServer server_;
    ManualLookupClock clock_;
    LookupSettings settings_;
    ManualTimers timers_;
    MessageBoxScript boxes_;
    std::unique_ptr<VirtualDriveForTests> drive_;
    std::unique_ptr<PlayerWindow> window_;
};

TEST_F(LookupFocus, AnAnswerFillsTheFieldsAndTheKeyboardStaysWhereItWas) {
    Start();
    auto* pane = window_->findChild<DiskTitlePane*>();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 1; }));
    // While the service thinks, the person goes to the transport buttons with F6.
    BitmapButton* play = Button(QStringLiteral("Play"));
    ASSERT_NE(play, nullptr);
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    for (int press = 0; press < 3 && QApplication::focusWidget() != play; ++press) {
        KeyAsPerson(window_.get(), Qt::Key_F6);
    }
    ASSERT_EQ(QApplication::focusWidget(), play);

    server_.ReleaseHeld(CannedReply{
        200, DiscReply(Release("Night Songs", "1990", "XE", Medium(1, "Song", 3, 20000)))});
    ASSERT_TRUE(SpinUntil([&] {
        pane = window_->findChild<DiskTitlePane*>();
        return pane != nullptr && !pane->TitleEdit()->text().isEmpty();
    }));
    EXPECT_EQ(pane->TitleEdit()->text(), "Night Songs");
    EXPECT_EQ(QApplication::focusWidget(), play);
    // The next keys are the button's, not typed into a field.
    const QString artist = pane->ArtistEdit()->text();
    KeyAsPerson(window_.get(), Qt::Key_G);
    EXPECT_EQ(pane->ArtistEdit()->text(), artist);
    EXPECT_EQ(pane->TitleEdit()->text(), "Night Songs");
}

}  // namespace
