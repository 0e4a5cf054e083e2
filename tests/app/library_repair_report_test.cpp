// The player's repair, answered as a person answers its question, closes with the same words as
// `plavona-library repair`: each disc it could not keep and the discs whose original texts it
// dropped.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "library/disc_keys.h"
#include "library/library.h"
#include "library/library_text.h"
#include "library/record_texts.h"
#include "player_fixture.h"
#include "support/person_input.h"

namespace {

// Forty discs with Cyrillic texts stored through the library, the data file then cut after record
// 25 and left marked open, as a crash on a full disk leaves it. Returns the identity of disc 26.
std::string LeaveLibraryCut(const std::filesystem::path& windir) {
    const std::string path = (windir / "PLAVONA").string();
    EXPECT_TRUE(LibraryStartup());
    EXPECT_EQ(LibraryOpenOrCreate(path).outcome, LibraryOpenOutcome::created);
    std::string identity26;
    for (int i = 1; i <= 40; ++i) {
        DiscRecord disc;
        SetRecordText(disc, kArtistField, "Кино " + std::to_string(i));
        SetRecordText(disc, kTitleField, "Группа крови");
        disc.songCount = 1;
        disc.songTable[0].times = {0, 2, 0, static_cast<int16_t>(3 + i), 0, 0};
        EXPECT_TRUE(LibraryAddDisc(disc, TrackTableOf(disc)).stored);
        if (i == 26) {
            identity26 = TrimBlanks(MakeDiscIdentity(TrackTableOf(disc), 1, kFirstIdentityFormula));
        }
    }
    LibraryShutdown();
    std::filesystem::resize_file(path + ".DAT", 26 * kDiscRecordSize);
    std::fstream data(path + ".DAT", std::ios::binary | std::ios::in | std::ios::out);
    data.seekp(20);
    data.put(1);
    return identity26;
}

TEST(LibraryRepairReport, TheBoxNamesEachDiscLostAndCountsTheTextsDropped) {
    const struct {
        const char* how;
        std::function<void(QMessageBox*)> answerYes;
    } ways[] = {
        {"Yes clicked", [](QMessageBox* box) { ClickAsPerson(box->button(QMessageBox::Yes)); }},
        {"Enter pressed on Yes", [](QMessageBox* box) { KeyAsPerson(box, Qt::Key_Return); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        VirtualDriveForTests drive("0:20.00");
        ManualTimers timers;
        const std::string identity26 = LeaveLibraryCut(drive.windowsDirectory());
        // Each box as it comes: the question answered Yes, then the report read and closed.
        std::vector<QString> texts;
        QTimer person;
        QObject::connect(&person, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible() ||
                (!texts.empty() && texts.back() == box->text())) {
                return;
            }
            texts.push_back(box->text());
            if (box->button(QMessageBox::Yes) != nullptr) {
                way.answerYes(box);
            } else {
                KeyAsPerson(box, Qt::Key_Return);
            }
        });
        person.start(10);
        // No test may hang on a box nobody answers.
        QTimer watchdog;
        QObject::connect(&watchdog, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        watchdog.start(10000);

        PlayerWindow window(PlayerParts{}, {"/NC"});
        ASSERT_EQ(window.Setup(), 0);
        ASSERT_EQ(texts.size(), 2u);
        EXPECT_EQ(texts[0], "The CD library was not closed properly. Repair it now?");
        const std::string report = texts[1].toStdString();
        EXPECT_TRUE(report.starts_with("The repair could not keep every disc:\n")) << report;
        EXPECT_NE(report.find("\nrecord 26 (" + identity26 + ", KINO 26 / "), std::string::npos)
            << report;
        for (int n = 27; n <= 40; ++n) {
            EXPECT_NE(report.find("\nrecord " + std::to_string(n) + " ("), std::string::npos)
                << n << "\n"
                << report;
        }
        EXPECT_EQ(report.find("\nrecord 25 "), std::string::npos) << report;
        EXPECT_NE(report.find(") could not be kept: the data file ends before it\n"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find("\n15 discs lost; the copies of the files still hold what was "
                              "read of them\noriginal texts dropped: 15 discs; those discs show "
                              "their Latin forms."),
                  std::string::npos)
            << report;
        EXPECT_TRUE(window.State().libraryOpen);
        EXPECT_EQ(window.State().libraryRecordCount, 25);
    }
}

}  // namespace
