// The release a person chose for a disc is kept with it when they save it: its ids, label, date,
// barcode and ISRCs go into the library in the same change as the disc's texts, and a later Save
// Disc as Files (another session, no lookup) tags the rip from them. Texts longer than their
// fields are kept whole beside the record's first characters.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "app/player_window.h"
#include "library/library.h"
#include "library/library_disc_facts.h"
#include "library/record_texts.h"
#include "library/utf8_text.h"
#include "library_ui/disk_title_edit.h"
#include "library_ui/disk_title_pane.h"
#include "lookup/disc_lookup.h"
#include "lookup/local_http_server.h"
#include "lookup/lookup_fixtures.h"
#include "lookup/player_lookup_fixture.h"
#include "lookup/release_fixture.h"
#include "platform/core/ini_profile.h"
#include "platform/menu_bar_view.h"
#include "platform/message_box.h"
#include "platform/window_timers.h"
#include "rip/rip_fixture.h"
#include "rip_ui/save_disc_dialog.h"
#include "support/modal_driver.h"
#include "support/save_disc_answer.h"
#include "support/virtual_drive_for_tests.h"

namespace {

const std::string kWholeArtist =
    "Океан Ельзи & The Long-Named Orchestra of the Northern Lights and Its Many Friends";

// The player with its own windows, its lookup asking the test's server, shown as a person sees it.
class ReleaseKeptWithDisc : public ::testing::Test {
  protected:
    explicit ReleaseKeptWithDisc()
        : server_([](const HttpRequestSeen&) {
              return CannedReply{404, kNotFound};
          }) {}

    void Start(const QString& online = QStringLiteral("1")) {
        drive_ = std::make_unique<VirtualDriveForTests>("0:20.00,0:20.00,0:10.00");
        settings_ = ParseLookupSettings(online, server_.Root(), server_.Root(),
                                        QStringLiteral("musicbrainz"));
        PlayerParts parts;
        parts.lookup = std::make_unique<DiscLookup>([this] { return settings_; }, clock_,
                                                    [](const QString&) {});
        window_ = std::make_unique<PlayerWindow>(std::move(parts), QStringList{"/NC"});
        ASSERT_EQ(window_->Setup(), 0);
        WritePrivateProfileString("Lookup", "CoverArt", server_.Root().toStdString(),
                                  "PLAVONA.INI");
        window_->show();
        window_->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        Poll();
    }
    void TearDown() override {
        window_.reset();
        drive_.reset();
    }
    void Poll() {
        timers_.Tick(window_.get(), PlayerWindow::kPollTimer, 13 - window_->State().tickCount);
    }
    DiskTitlePane* Pane() { return window_->findChild<DiskTitlePane*>(); }
    QString ShownArtist() {
        DiskTitlePane* pane = Pane();
        return pane != nullptr ? pane->ArtistEdit()->text() : QString();
    }
    // The Disk menu opened and `command` chosen with the keyboard.
    void Choose(int command) {
        QMenu* menu = window_->MenuBar()->PopupMenu(0);
        ASSERT_NE(menu, nullptr);
        QAction* item = window_->MenuBar()->Action(command);
        ASSERT_TRUE(item != nullptr && item->isEnabled());
        menu->popup(QPoint(10, 10));
        menu->setActiveAction(item);
        QTest::keyClick(menu, Qt::Key_Return);
    }
    int32_t RecordOfDisc() {
        const LibraryFindResult found = LibraryFindDisc(window_->State().trackTable, 3);
        return found.found ? found.recordNumber : 0;
    }

    LocalHttpServer server_;
    ManualLookupClock clock_;
    LookupSettings settings_;
    ManualTimers timers_;
    MessageBoxScript boxes_;
    std::unique_ptr<VirtualDriveForTests> drive_;
    std::unique_ptr<PlayerWindow> window_;
};

std::filesystem::path FirstFlac(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path().filename().string().starts_with("01 ") &&
            entry.path().extension() == ".flac") {
            return entry.path();
        }
    }
    return {};
}

TEST_F(ReleaseKeptWithDisc, SavedWithTheDiscAndTaggingItsRipInALaterSession) {
    server_.SetHandler([](const HttpRequestSeen& request) {
        if (request.target.startsWith(u"/ws/2/discid/")) {
            return CannedReply{200, TwoMediaRelease(DiscIdOf(request).toStdString())};
        }
        return CannedReply{404, kNotFound};  // no cover: the rip goes on without
    });
    Start();
    ASSERT_TRUE(SpinUntil([&] { return !ShownArtist().isEmpty(); }));
    // The pane shows what its field holds.
    EXPECT_EQ(ShownArtist().toStdString(), CutToCharacters(kWholeArtist, 29));

    Choose(kSaveDiskInfoItem);
    const int32_t record = RecordOfDisc();
    ASSERT_GT(record, 0);
    DiscRecord saved;
    ASSERT_TRUE(LibraryReadDisc(record, saved));
    // The record's field holds the first 30 characters, the disc keeps the text whole.
    EXPECT_EQ(ShownText(saved, kArtistField), CutToCharacters(kWholeArtist, 30));
    EXPECT_EQ(WholeText(saved, kArtistField), kWholeArtist);
    EXPECT_EQ(WholeText(saved, SongField(2)),
              "A Title Much Longer Than Thirty Characters, Kept Whole");

    DiscFacts facts;
    ASSERT_TRUE(LibraryDiscFacts(record, facts));
    EXPECT_EQ(facts.releaseId, "3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11");
    EXPECT_EQ(facts.releaseGroupId, "5f5e4e89-6e9a-4c0a-9fba-4a5acb3e1c05");
    EXPECT_EQ(facts.artistId,
              "1c1a0a45-2a5c-4e6c-9b8c-0d1c8d9a7e01;2d2b1b56-3b6d-4f7d-8c9d-1e2d9e0b8f02");
    EXPECT_EQ(facts.date, "2003-04-22");
    EXPECT_EQ(facts.label, "Лейбл Records");
    EXPECT_EQ(facts.catalogueNumber, "CDLAB 42");
    EXPECT_EQ(facts.barcode, "5099749534728");
    EXPECT_EQ(facts.trackIds, (std::vector<std::string>{"a1a0f0de-1def-4b5f-8e0f-9f0f1a8d6b10",
                                                        "d4d3c301-4012-4e8c-9b3c-2c3c4db09e13",
                                                        "f6f5e523-6234-4a0e-9d5e-4e5e6fd2b015"}));
    EXPECT_EQ(facts.recordingIds.at(2), "06061634-7345-4b1f-8e6f-5f6f70e3c116");
    EXPECT_EQ(facts.isrcs, (std::vector<std::string>{"UAB120300001;UAB120300099", "UAB120300002",
                                                     "UAB120300003"}));

    // Another session: the library knows the disc, nobody is asked, and the rip is tagged from
    // what was kept.
    window_.reset();
    const size_t asked = server_.Requests().size();
    window_ = std::make_unique<PlayerWindow>(PlayerParts{}, QStringList{"/NC"});
    ASSERT_EQ(window_->Setup(), 0);
    window_->show();
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    Poll();
    ASSERT_EQ(ShownArtist().toStdString(), CutToCharacters(kWholeArtist, 29));

    const rip_test::TempFolder music;
    ModalDriver save(SaveDiscInto(music.path(), SaveDiscConfirm::ClickOk));
    Choose(kSaveDiscAsFilesItem);
    ASSERT_TRUE(save.acted());
    QTRY_VERIFY_WITH_TIMEOUT(window_->RipUnderWay() == nullptr, 60000);
    const std::filesystem::path first = FirstFlac(music.path());
    ASSERT_FALSE(first.empty());
    const auto tags = rip_test::TagsOf(first);
    EXPECT_EQ(rip_test::Tag(tags, "MUSICBRAINZ_ALBUMID"), "3a8b6c0e-58f4-4a6c-9e86-6f0d3b1c2a11");
    EXPECT_EQ(rip_test::Tag(tags, "MUSICBRAINZ_RELEASETRACKID"),
              "a1a0f0de-1def-4b5f-8e0f-9f0f1a8d6b10");
    EXPECT_EQ(rip_test::Tag(tags, "LABEL"), "Лейбл Records");
    EXPECT_EQ(rip_test::Tag(tags, "BARCODE"), "5099749534728");
    EXPECT_EQ(rip_test::Tag(tags, "ALBUMARTIST"), kWholeArtist);
    // Only the cover was asked for; the release came from the library.
    for (size_t k = asked; k < server_.Requests().size(); ++k) {
        EXPECT_FALSE(server_.Requests()[k].target.startsWith(u"/ws/2/"))
            << server_.Requests()[k].target.toStdString();
    }
}

// The disc's own sheet (its CD-Text) with texts longer than their fields: saved, each is kept whole
// and its field holds its first characters.
TEST_F(ReleaseKeptWithDisc, ASheetsLongTextsAreKeptWholeWhenTheDiscIsSaved) {
    const std::string performer = "Ana Mora & Los Vientos del Sur con la Orquesta de Lima";
    const std::string song = "Песня о друге из кинофильма Вертикаль, записанная вживую в Москве";
    Start(QStringLiteral("0"));
    drive_->Eject();
    Poll();
    drive_->Insert(drive_->MakeImageWithText("TEXT.cue", "0:20.00,0:20.00,0:10.00", performer,
                                             "Viento", {song, "Dos", "Tres"}));
    Poll();
    ASSERT_EQ(ShownArtist().toStdString(), CutToCharacters(performer, 29));

    Choose(kSaveDiskInfoItem);
    const int32_t record = RecordOfDisc();
    ASSERT_GT(record, 0);
    DiscRecord saved;
    ASSERT_TRUE(LibraryReadDisc(record, saved));
    EXPECT_EQ(saved.artist, "Ana Mora & Los Vientos del Sur");
    EXPECT_EQ(WholeText(saved, kArtistField), performer);
    EXPECT_EQ(ShownText(saved, SongField(1)), CutToCharacters(song, 50));
    EXPECT_EQ(WholeText(saved, SongField(1)), song);
    EXPECT_EQ(WholeText(saved, kTitleField), "Viento");
    EXPECT_TRUE(saved.facts.releaseId.empty()) << "no lookup, no release";
}

}  // namespace
