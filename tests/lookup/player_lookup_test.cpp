// The player with its lookup pointed at the test's own server: an unknown disc filled in, a known
// one left alone, the menu item, the choice among several releases, and answers that come too
// late.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <FLAC/metadata.h>

#include <QBuffer>
#include <QImage>

#include "app/mpris/mpris_snapshot.h"
#include "app/player_window.h"
#include "device/cd_audio.h"
#include "library/record_texts.h"
#include "lookup/disc_lookup.h"
#include "lookup/local_http_server.h"
#include "lookup/lookup_fixtures.h"
#include "lookup/player_lookup_fixture.h"
#include "lookup/ui/release_choice_dialog.h"
#include "platform/core/ini_profile.h"
#include "platform/menu_bar_view.h"
#include "platform/message_box.h"
#include "platform/window_timers.h"
#include "rip/rip_fixture.h"
#include "rip_ui/save_disc_dialog.h"
#include "support/editable_song_list.h"
#include "support/editable_title_pane.h"
#include "support/modal_driver.h"
#include "support/save_disc_answer.h"

namespace {

QByteArray TwoMediaRelease(const HttpRequestSeen& request, const char* title = "Ella and Louis") {
    const QByteArray id = DiscIdOf(request);
    return DiscReply(
        Release(title, "1956-10", "US",
                Medium(1, "Wrong", 3, 20000) + "," + Medium(2, "Song", 3, 20000, id.constData()),
                R"([{"name":"vocal jazz","count":4}])"));
}

// "Ella Fitzgerald & Louis Armstrong" as the pane's 29-character field holds it, as it holds a
// disc's own CD-Text.
const std::string kShownArtist = "Ella Fitzgerald & Louis Armst";

TEST_F(PlayerLookup, AnUnknownDiscIsFilledWhilePlayingAndSavedOnlyWhenAsked) {
    server_.SetHandler([](const HttpRequestSeen& request) {
        return CannedReply{200, TwoMediaRelease(request)};
    });
    Start();
    Poll();
    ASSERT_TRUE(pane_->exists);
    window_->RunCommand(kPlayButton);
    ASSERT_TRUE(SpinUntil([&] { return !pane_->artist.empty(); }));
    EXPECT_EQ(pane_->artist, kShownArtist);
    EXPECT_EQ(pane_->title, "Ella and Louis");
    EXPECT_EQ(songs_->titles[0], "Song 1");
    EXPECT_EQ(songs_->titles[2], "Song 3");
    EXPECT_EQ(songs_->titles[3], "");
    // The request named the disc in the drive.
    const std::optional<LookupDisc> disc = LookupDiscOf(window_->State().trackTable, 3);
    ASSERT_TRUE(disc.has_value());
    EXPECT_EQ(DiscIdOf(server_.Requests().at(0)).toStdString(), disc->musicBrainzId);
    // Shown, not saved; the disc went on playing.
    EXPECT_EQ(window_->State().libraryRecordCount, 0);
    Poll();
    EXPECT_TRUE(DrivePlaying());
    EXPECT_TRUE(boxes_.shown.empty());

    window_->RunCommand(kSaveDiskInfoItem);
    EXPECT_EQ(window_->State().libraryRecordCount, 1);
    // The record's field holds 30 characters, one more than the pane shows; the rest is kept.
    EXPECT_EQ(window_->Record().artist, kShownArtist + "r");
    EXPECT_EQ(WholeText(window_->Record(), kArtistField), "Ella Fitzgerald & Louis Armstrong");
    EXPECT_EQ(window_->Record().category, "vocal jazz");
    EXPECT_EQ(window_->Record().songTable[1].songTitle, "Song 2");

    // Back in the drive, the library knows it: nobody is asked.
    drive_->Eject();
    Poll();
    drive_->Insert(drive_->image());
    Poll();
    ASSERT_TRUE(pane_->exists);
    EXPECT_EQ(RequestsAfterAWhile(), 1u);
    EXPECT_EQ(pane_->artist, kShownArtist);
}

TEST_F(PlayerLookup, TheMenuItemLooksUpAKnownDiscAndAsksBeforeReplacing) {
    server_.SetHandler([](const HttpRequestSeen&) { return HeldReply(); });
    Start();
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 1; }));  // the arrival's
    pane_->artist = "My Artist";
    songs_->titles[0] = "My Song";
    window_->RunCommand(kSaveDiskInfoItem);
    ASSERT_EQ(window_->State().libraryRecordCount, 1);
    server_.SetHandler([](const HttpRequestSeen& request) {
        return CannedReply{200, TwoMediaRelease(request)};
    });

    for (const int answer : {IDNO, IDYES}) {
        boxes_.shown.clear();
        boxes_.answer = [answer](const RecordedMessageBox&) { return answer; };
        window_->RunCommand(kLookUpDiscOnlineItem);
        ASSERT_TRUE(AdvanceUntilBox());
        ASSERT_EQ(boxes_.shown.size(), 1u);
        EXPECT_EQ(boxes_.shown[0].text, "Replace the texts shown with those found online?");
        EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_YESNO | MB_ICONQUESTION});
        if (answer == IDNO) {
            EXPECT_EQ(pane_->artist, "My Artist");
            EXPECT_EQ(songs_->titles[0], "My Song");
        }
    }
    EXPECT_EQ(pane_->artist, kShownArtist);
    EXPECT_EQ(songs_->titles[0], "Song 1");
    // Replaced on screen, saved only when asked.
    EXPECT_EQ(window_->Record().artist, "My Artist");
    EXPECT_EQ(server_.Requests().size(), 3u);
}

TEST_F(PlayerLookup, TheMenuItemSaysWhatWentWrong) {
    struct Case {
        const char* name;
        CannedReply reply;
        const char* text;
    };
    const Case cases[] = {
        {"nothing found", {404, kNotFound}, "No match found"},
        {"server error", {500, "{}"}, "The online lookup failed: MusicBrainz answered HTTP 500"},
        {"garbage",
         {200, "\x01\x02garbage"},
         "The online lookup failed: MusicBrainz sent a reply that could not be read"},
    };
    server_.SetHandler([](const HttpRequestSeen&) { return HeldReply(); });
    Start();
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 1; }));  // the arrival's
    for (const Case& c : cases) {
        server_.SetHandler([&](const HttpRequestSeen&) { return c.reply; });
        boxes_.shown.clear();
        window_->RunCommand(kLookUpDiscOnlineItem);
        ASSERT_TRUE(AdvanceUntilBox()) << c.name;
        ASSERT_EQ(boxes_.shown.size(), 1u) << c.name;
        EXPECT_EQ(boxes_.shown[0].text, c.text) << c.name;
        EXPECT_EQ(pane_->artist, "") << c.name;
    }
}

TEST_F(PlayerLookup, TurnedOffTheMenuItemSaysSoAndNothingIsAsked) {
    Start(QStringLiteral("0"));
    Poll();
    window_->RunCommand(kLookUpDiscOnlineItem);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text, "The online lookup failed: online lookups are turned off");
    EXPECT_EQ(RequestsAfterAWhile(), 0u);
}

TEST_F(PlayerLookup, SeveralReleasesAreOfferedAndCancelFillsNothing) {
    server_.SetHandler([](const HttpRequestSeen& request) {
        const QByteArray media = Medium(1, "Song", 3, 20000, DiscIdOf(request).constData());
        return CannedReply{200, DiscReply(Release("Original", "1956", "US", media) + "," +
                                          Release("Reissue", "2002", "JP", media))};
    });
    QStringList rows;
    ModalDriver cancel([&](QWidget* modal) {
        auto* dialog = qobject_cast<QDialog*>(modal);
        auto* choice = dynamic_cast<ReleaseChoiceDialog*>(dialog);
        ASSERT_NE(choice, nullptr);
        for (int i = 0; i < choice->List()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = choice->List()->topLevelItem(i);
            QStringList cells;
            for (int c = 0; c < 5; ++c) {
                cells << row->text(c);
            }
            rows << cells.join(u'|');
        }
        QTest::mouseClick(choice->CancelButton(), Qt::LeftButton);
    });
    Start();
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return cancel.acted(); }));
    SpinAWhile();
    EXPECT_EQ(rows, (QStringList{"Ella Fitzgerald & Louis Armstrong|Original|1956|US|3",
                                 "Ella Fitzgerald & Louis Armstrong|Reissue|2002|JP|3"}));
    EXPECT_EQ(pane_->title, "");
    EXPECT_EQ(songs_->titles[0], "");
    EXPECT_EQ(window_->Record().category, "");
}

TEST_F(PlayerLookup, TheReleasePickedWithTheMouseFillsTheFields) {
    server_.SetHandler([](const HttpRequestSeen& request) {
        const QByteArray id = DiscIdOf(request);
        return CannedReply{200, DiscReply(Release("Original", "1956", "US",
                                                  Medium(1, "First", 3, 20000, id.constData())) +
                                          "," +
                                          Release("Reissue", "2002", "JP",
                                                  Medium(1, "Second", 3, 20000, id.constData())))};
    });
    ModalDriver pick([&](QWidget* modal) {
        auto* choice = dynamic_cast<ReleaseChoiceDialog*>(modal);
        ASSERT_NE(choice, nullptr);
        QTreeWidget* list = choice->List();
        const QRect second = list->visualItemRect(list->topLevelItem(1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        QTest::mouseClick(choice->UseButton(), Qt::LeftButton);
    });
    Start();
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return !pane_->title.empty(); }));
    EXPECT_TRUE(pick.acted());
    EXPECT_EQ(pane_->title, "Reissue");
    EXPECT_EQ(songs_->titles[1], "Second 2");
}

TEST_F(PlayerLookup, AnAnswerAfterTheDiscLeftIsThrownAway) {
    server_.SetHandler([](const HttpRequestSeen&) { return HeldReply(); });
    Start();
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 1; }));
    const HttpRequestSeen asked = server_.Requests()[0];
    drive_->Eject();
    Poll();
    ASSERT_FALSE(pane_->exists);
    server_.ReleaseHeld(CannedReply{200, TwoMediaRelease(asked)});
    SpinAWhile();
    // The same disc back: the old answer does not land on it either.
    drive_->Insert(drive_->image());
    Poll();
    ASSERT_TRUE(pane_->exists);
    clock_.Advance(1000);  // one request a second
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 2; }));
    server_.ReleaseHeld(CannedReply{404, kNotFound});
    SpinAWhile();
    EXPECT_EQ(pane_->artist, "");
    EXPECT_EQ(songs_->titles[0], "");
    EXPECT_EQ(window_->Record().category, "");
}

TEST_F(PlayerLookup, WhatTheUserTypedBeforeTheAnswerIsKept) {
    server_.SetHandler([](const HttpRequestSeen&) { return HeldReply(); });
    Start();
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 1; }));
    const HttpRequestSeen asked = server_.Requests()[0];
    songs_->titles[0] = "Typed by hand";
    server_.ReleaseHeld(CannedReply{200, TwoMediaRelease(asked)});
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 0; }));  // the lookup is over
    EXPECT_EQ(songs_->titles[0], "Typed by hand");
    EXPECT_EQ(pane_->artist, "");
    EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace

namespace {

TEST_F(PlayerLookup, NotOnMusicBrainzTheGnudbEntryFillsTheFieldsAndTheCategory) {
    server_.SetHandler([](const HttpRequestSeen& request) {
        if (request.target.startsWith(u"/ws/2/")) {
            return CannedReply{404, kNotFound};
        }
        if (request.target.contains(u"cddb+query")) {
            return CannedReply{200, "200 jazz 1a00320f Ella Fitzgerald / Ella and Louis\r\n",
                               "text/plain"};
        }
        return CannedReply{200,
                           CddbEntry("jazz", "1a00320f", "Ella Fitzgerald / Ella and Louis",
                                     "A Genre Longer Than Fifteen"),
                           "text/plain"};
    });
    Start(QStringLiteral("1"), QStringLiteral("musicbrainz,gnudb"));
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return clock_.Pending() == 2; }));  // the toc= request waits
    clock_.Advance(1000);
    ASSERT_TRUE(SpinUntil([&] { return !pane_->artist.empty(); }));
    EXPECT_EQ(pane_->artist, "Ella Fitzgerald");
    EXPECT_EQ(pane_->title, "Ella and Louis");
    EXPECT_EQ(songs_->titles[2], "Moonlight in Vermont");
    EXPECT_EQ(window_->Record().category, "A Genre Longer ");  // the field's 15 characters
    EXPECT_EQ(server_.Requests().size(), 4u);
    EXPECT_EQ(window_->State().libraryRecordCount, 0);
    EXPECT_TRUE(boxes_.shown.empty());
}

}  // namespace

// Save Disc as Files after a lookup: the files carry the release the person picked, its ids and
// its texts whole where the fields show them cut.
TEST_F(PlayerLookup, SaveDiscAsFilesTagsTheRipWithTheReleasePicked) {
    // The reissue's front cover, behind a redirect.
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    server_.SetHandler([&jpeg](const HttpRequestSeen& request) {
        if (request.target == u"/release/0c0e7a51-2222-4b0e-9c5a-000000000002/front") {
            return CannedReply{307, {}, "text/plain"}.With("Location", "/img/front.jpg");
        }
        if (request.target == u"/img/front.jpg") {
            return CannedReply{200, jpeg, "image/jpeg"};
        }
        const QByteArray id = DiscIdOf(request);
        QByteArray reissue =
            Release("Reissue", "2002", "JP", Medium(1, "Second", 3, 20000, id.constData()));
        reissue.replace("0c0e7a51-1111-4b0e-9c5a-000000000001",
                        "0c0e7a51-2222-4b0e-9c5a-000000000002");
        return CannedReply{200, DiscReply(Release("Original", "1956", "US",
                                                  Medium(1, "First", 3, 20000, id.constData())) +
                                          "," + reissue)};
    });
    ModalDriver pick([&](QWidget* modal) {
        auto* choice = dynamic_cast<ReleaseChoiceDialog*>(modal);
        ASSERT_NE(choice, nullptr);
        QTreeWidget* list = choice->List();
        list->setCurrentItem(list->topLevelItem(1));
        QTest::keyClick(list, Qt::Key_Return);
    });
    Start();
    // Its cover server is the test's too (in the drive's own Windows directory).
    WritePrivateProfileString("Lookup", "CoverArt", server_.Root().toStdString(), "PLAVONA.INI");
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return !pane_->title.empty(); }));
    ASSERT_TRUE(pick.acted());
    ASSERT_EQ(pane_->title, "Reissue");

    const rip_test::TempFolder music;
    ModalDriver save(SaveDiscInto(music.path(), SaveDiscConfirm::ClickOk));
    QMenu* menu = window_->MenuBar()->PopupMenu(0);
    ASSERT_NE(menu, nullptr);
    menu->popup(QPoint(10, 10));
    menu->setActiveAction(window_->MenuBar()->Action(kSaveDiscAsFilesItem));
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(save.acted());
    QTRY_VERIFY_WITH_TIMEOUT(window_->RipUnderWay() == nullptr, 60000);

    const std::filesystem::path album =
        music.path() / "Ella Fitzgerald & Louis Armstrong" / "Reissue";
    const auto tags = rip_test::TagsOf(album / "02 Second 2.flac");
    EXPECT_EQ(rip_test::Tag(tags, "MUSICBRAINZ_ALBUMID"), "0c0e7a51-2222-4b0e-9c5a-000000000002");
    EXPECT_EQ(rip_test::Tag(tags, "ALBUMARTIST"), "Ella Fitzgerald & Louis Armstrong");
    EXPECT_EQ(rip_test::Tag(tags, "DATE"), "2002");
    EXPECT_EQ(rip_test::Tag(tags, "RELEASECOUNTRY"), "JP");
    EXPECT_EQ(rip_test::Tag(tags, "MUSICBRAINZ_RELEASETRACKID"), "(none)")
        << "the fixture's track ids are no MBIDs, and are left out";
    // The cover beside the files and in them, and shown by the desktop's media controls.
    EXPECT_TRUE(rip_test::ReadText(album / "cover.jpg") == jpeg.toStdString());
    FLAC__StreamMetadata* picture = nullptr;
    ASSERT_TRUE(FLAC__metadata_get_picture((album / "01 Second 1.flac").c_str(), &picture,
                                           FLAC__STREAM_METADATA_PICTURE_TYPE_FRONT_COVER, nullptr,
                                           nullptr, unsigned(-1), unsigned(-1), unsigned(-1),
                                           unsigned(-1)));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(picture->data.picture.data),
                         picture->data.picture.data_length),
              jpeg);
    FLAC__metadata_object_delete(picture);
    const QString art =
        TakeMprisSnapshot(*window_, {}).metadata.value(QStringLiteral("mpris:artUrl")).toString();
    ASSERT_TRUE(art.startsWith(u"file:///")) << art.toStdString();
    EXPECT_TRUE(rip_test::ReadText(QUrl(art).toLocalFile().toStdString()) == jpeg.toStdString());
    // Gone with the disc.
    drive_->Eject();
    Poll();
    EXPECT_FALSE(TakeMprisSnapshot(*window_, {}).metadata.contains(QStringLiteral("mpris:artUrl")));
}
namespace {

// Two unknown discs, one after the other, each looked up on arrival.
class PlayerLookupFailures : public PlayerLookup {
  protected:
    void NextUnknownDisc(const char* name, const char* lengths) {
        drive_->Eject();
        Poll();
        drive_->Insert(drive_->MakeImage(name, lengths));
        Poll();
        ASSERT_TRUE(pane_->exists);
    }
};

TEST_F(PlayerLookupFailures, GnudbsRefusalIsToldOnceForTwoUnknownDiscs) {
    server_.SetHandler([](const HttpRequestSeen&) {
        return CannedReply{200, "500 Unknown developer email\r\n", "text/plain"};
    });
    testing::internal::CaptureStderr();
    Start(QStringLiteral("1"), QStringLiteral("gnudb"));
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return !boxes_.shown.empty(); }));
    NextUnknownDisc("SECOND.cue", "0:30.00,0:10.00");
    SpinAWhile();
    const std::string errors = testing::internal::GetCapturedStderr();
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              QStringLiteral("The online lookup failed: ") + QString::fromLatin1(kGnudbRefusal));
    EXPECT_EQ(boxes_.shown[0].style, unsigned{MB_OK | MB_ICONINFORMATION});
    EXPECT_EQ(server_.Requests().size(), 1u) << "gnudb is not asked again";
    const std::string refusal = "Unknown developer email";
    const size_t first = errors.find(refusal);
    ASSERT_NE(first, std::string::npos) << errors;
    EXPECT_EQ(errors.find(refusal, first + 1), std::string::npos) << errors;
}

TEST_F(PlayerLookupFailures, ADroppedLookupIsToldInTheWindowOnceAndNoMatchNever) {
    server_.SetHandler([](const HttpRequestSeen&) { return HeldReply(); });
    Start();
    Poll();
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 1; }));
    clock_.Advance(kLookupLimitMs);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].text,
              "The online lookup failed: MusicBrainz: no answer within 10 seconds");

    // The next disc's lookup is dropped too: stderr only. Then one nobody knows: no message.
    NextUnknownDisc("SECOND.cue", "0:30.00,0:10.00");
    clock_.Advance(1000);
    ASSERT_TRUE(SpinUntil([&] { return server_.Requests().size() == 2; }));
    clock_.Advance(kLookupLimitMs);
    server_.SetHandler([](const HttpRequestSeen&) { return CannedReply{404, kNotFound}; });
    NextUnknownDisc("THIRD.cue", "0:40.00");
    for (int second = 0; second < 3; ++second) {
        clock_.Advance(1000);
        SpinAWhile();
    }
    EXPECT_EQ(boxes_.shown.size(), 1u);
    EXPECT_GE(server_.Requests().size(), 4u);
}

}  // namespace
