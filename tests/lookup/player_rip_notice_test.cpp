// Save Disc as Files rips with the release an online lookup found: when the lookup failed (the
// service refused or never answered) or the cover could not be fetched, the person is told in the
// window the first time in a session, not only on stderr.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "app/player_window.h"
#include "lookup/local_http_server.h"
#include "lookup/lookup_fixtures.h"
#include "lookup/player_lookup_fixture.h"
#include "platform/core/ini_profile.h"
#include "platform/menu_bar_view.h"
#include "platform/message_box.h"
#include "rip/rip_fixture.h"
#include "rip_ui/save_disc_dialog.h"
#include "support/modal_driver.h"
#include "support/save_disc_answer.h"

namespace {

class PlayerRipNotice : public PlayerLookup {
  protected:
    // Disk > Save Disc as Files by its mnemonic, the dialog answered with a folder of its own, and
    // the rip waited for.
    void SaveDiscByKeys() {
        // Only the test's own servers are asked.
        WritePrivateProfileString("Rip", "AccurateRip", "", "PLAVONA.INI");
        WritePrivateProfileString("Lookup", "CoverArt", server_.Root().toStdString(),
                                  "PLAVONA.INI");
        const rip_test::TempFolder music;
        ModalDriver save(SaveDiscInto(music.path(), SaveDiscConfirm::PressEnter));
        QMenu* menu = window_->MenuBar()->PopupMenu(0);
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(10, 10));
        QTest::keyClick(menu, Qt::Key_F);
        ASSERT_TRUE(save.acted());
        QTRY_VERIFY_WITH_TIMEOUT(window_->RipUnderWay() == nullptr, 60000);
    }
    // The boxes that told what a rip goes without (not those saying where it went).
    std::vector<QString> RipBoxes() const {
        std::vector<QString> texts;
        for (const auto& box : boxes_.shown) {
            if (box.caption == u"Save Disc as Files" &&
                box.text.startsWith(u"The disc is saved without")) {
                texts.push_back(box.text);
            }
        }
        return texts;
    }
};

struct FailedLookup {
    const char* name;
    std::function<CannedReply(const HttpRequestSeen&)> reply;
    bool held;  // the lookup's time runs out
    const char* told;
};

TEST_F(PlayerRipNotice, ARipAfterAFailedLookupSaysSoOnceInTheWindow) {
    const FailedLookup cases[] = {
        {"no answer", [](const HttpRequestSeen&) { return HeldReply(); }, true,
         "The disc is saved without the tags and cover of a release found online: the online "
         "lookup failed (MusicBrainz: no answer within 10 seconds)."},
        {"refused",
         [](const HttpRequestSeen&) {
             return CannedReply{403, "refused"};
         },
         false,
         "The disc is saved without the tags and cover of a release found online: the online "
         "lookup failed (MusicBrainz answered HTTP 403)."},
    };
    for (const FailedLookup& failed : cases) {
        SCOPED_TRACE(failed.name);
        server_.SetHandler(failed.reply);
        Start();
        Poll();
        ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() >= 1; }));
        if (failed.held) {
            clock_.Advance(kLookupLimitMs);
        }
        ASSERT_TRUE(AdvanceUntilBox());
        ASSERT_TRUE(RipBoxes().empty());

        testing::internal::CaptureStderr();
        SaveDiscByKeys();
        SaveDiscByKeys();
        const std::string errors = testing::internal::GetCapturedStderr();
        const std::vector<QString> told = RipBoxes();
        ASSERT_EQ(told.size(), 1u) << "told once in a session: "
                                   << (told.empty() ? std::string() : told.back().toStdString());
        EXPECT_EQ(told[0], QString::fromUtf8(failed.told));
        EXPECT_EQ(boxes_.shown.back().style, unsigned{MB_OK | MB_ICONINFORMATION});
        // Both rips said it on stderr.
        const std::string line = "plavona: rip: the disc is saved without the tags";
        const size_t first = errors.find(line);
        ASSERT_NE(first, std::string::npos) << errors;
        EXPECT_NE(errors.find(line, first + 1), std::string::npos) << errors;
        TearDown();
        boxes_.shown.clear();
    }
}

TEST_F(PlayerRipNotice, ARipWhoseCoverCannotBeHadSaysSo) {
    server_.SetHandler([](const HttpRequestSeen& request) {
        if (request.target.startsWith(u"/release/")) {
            return CannedReply{404, "no cover"};
        }
        return CannedReply{
            200, DiscReply(Release("Ella and Louis", "1956", "US",
                                   Medium(1, "Song", 3, 20000, DiscIdOf(request).constData())))};
    });
    Start();
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return pane_->title == "Ella and Louis"; }));
    SaveDiscByKeys();
    const std::vector<QString> told = RipBoxes();
    ASSERT_EQ(told.size(), 1u) << (told.empty() ? std::string() : told.back().toStdString());
    EXPECT_EQ(told[0],
              u"The disc is saved without its cover: the release has no front cover (404).");
}

}  // namespace
