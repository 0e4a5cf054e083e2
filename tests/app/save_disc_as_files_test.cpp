// The Disk menu's "Save Disc as &Files..." and "Open Disc &Image...", chosen and answered with the
// keyboard and the mouse as a person would: the dialog, the progress window, the files written
// with the texts the player shows, Cancel, a disc the AccurateRip database knows judged in the
// progress window, and a written sheet put back in the virtual drive.
#include <FLAC/metadata.h>

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <optional>

#include <QLabel>

#include "device/virtual/drive_state_file.h"
#include "device/virtual/virtual_drive.h"
#include "disc/disc_ids.h"
#include "lookup/local_http_server.h"
#include "platform/core/ini_profile.h"
#include "platform/menu_bar_view.h"
#include "player_fixture.h"
#include "rip/rip_fixture.h"
#include "rip_ui/rip_progress_window.h"
#include "rip_ui/save_disc_dialog.h"
#include "support/modal_driver.h"
#include "support/person_input.h"
#include "tools/file_dialog.h"

namespace {

namespace fs = std::filesystem;

class SaveDiscAsFiles : public PlayerScenario {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "plavona-rip-ui-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        music_ = pattern;
    }
    void TearDown() override {
        PlayerScenario::TearDown();
        std::error_code ignored;
        fs::remove_all(music_, ignored);
    }

    // Opens the Disk popup and presses Enter on `command`, as the keyboard does.
    void ChooseFromDiskMenu(int command, const std::string& accurateRip = "") {
        // The rips of these tests never ask the real AccurateRip database (the test's Windows
        // directory exists once the player has started), only the test's own.
        WritePrivateProfileString("Rip", "AccurateRip", accurateRip, "PLAVONA.INI");
        QMenu* menu = window().MenuBar()->PopupMenu(0);
        ASSERT_NE(menu, nullptr);
        menu->popup(QPoint(10, 10));
        QAction* action = window().MenuBar()->Action(command);
        ASSERT_NE(action, nullptr);
        menu->setActiveAction(action);
        QTest::keyClick(menu, Qt::Key_Return);
    }

    // Answers the Save Disc as Files dialog: the folder typed in, the level set, OK clicked.
    ModalDriver AnswerSaveDialog(int level) {
        return ModalDriver([this, level](QWidget* modal) {
            auto* dialog = dynamic_cast<SaveDiscDialog*>(modal);
            if (dialog == nullptr) {
                modal->close();
                return;
            }
            dialog->FolderEdit()->selectAll();
            QTest::keyClicks(dialog->FolderEdit(), QString::fromStdString(music_.string()));
            dialog->LevelBox()->selectAll();
            QTest::keyClicks(dialog->LevelBox(), QString::number(level));
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        });
    }

    void WaitForTheRipToEnd() {
        QTRY_VERIFY_WITH_TIMEOUT(window().RipUnderWay() == nullptr, 60000);
    }

    fs::path music_;
};

// The table of contents of the disc in the virtual drive's tray, as a drive of its own reads it.
DiscToc DriveToc() {
    VirtualDrive drive(DefaultDriveStateFile());
    if (drive.Status() != DriveStatus::Ready) {
        return {};
    }
    return drive.Toc().value_or(DiscToc{});
}

std::string TagOf(const fs::path& file, const char* field) {
    FLAC__StreamMetadata* block = nullptr;
    if (!FLAC__metadata_get_tags(file.c_str(), &block)) {
        return "(unreadable)";
    }
    std::string value = "(none)";
    const int at = FLAC__metadata_object_vorbiscomment_find_entry_from(block, 0, field);
    if (at >= 0) {
        const auto& entry = block->data.vorbis_comment.comments[at];
        const std::string text(reinterpret_cast<const char*>(entry.entry), entry.length);
        value = text.substr(text.find('=') + 1);
    }
    FLAC__metadata_object_delete(block);
    return value;
}

TEST_F(SaveDiscAsFiles, SavesTheDiscWithTheTextsThePlayerShowsWhileItPlays) {
    StartWithFields("0:03.00,0:02.00");
    Poll();
    pane_->artist = "Café Band";  // as the fields hold it: UTF-8
    pane_->title = "Live/Loud";
    songs_->titles[0] = "Opening";
    window().RunCommand(kPlayItem);  // the virtual drive lets a playing disc be read
    ASSERT_TRUE(DrivePlaying());

    ModalDriver driver = AnswerSaveDialog(3);
    ChooseFromDiskMenu(kSaveDiscAsFilesItem);
    ASSERT_TRUE(driver.acted());
    RipProgressWindow* rip = window().RipUnderWay();
    ASSERT_NE(rip, nullptr);
    EXPECT_EQ(rip->CancelButton()->text(), "&Cancel");
    EXPECT_EQ(rip->Bar()->accessibleName(), "Progress");
    WaitForTheRipToEnd();
    EXPECT_TRUE(DrivePlaying());

    const fs::path album = music_ / "Café Band" / "Live-Loud";
    EXPECT_TRUE(fs::exists(album / "01 Opening.flac"));
    EXPECT_TRUE(fs::exists(album / "02 Track 02.flac"));
    EXPECT_TRUE(fs::exists(album / "Live-Loud.cue"));
    EXPECT_TRUE(fs::exists(album / "Live-Loud.log"));
    EXPECT_EQ(TagOf(album / "01 Opening.flac", "ARTIST"), "Café Band");
    EXPECT_EQ(TagOf(album / "01 Opening.flac", "ALBUM"), "Live/Loud");
    EXPECT_EQ(TagOf(album / "02 Track 02.flac", "TITLE"), "Track 02");
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_TRUE(boxes_.shown.back().text.startsWith("The disc was saved in"))
        << boxes_.shown.back().text.toStdString();
    // The folder and level chosen are offered the next time.
    EXPECT_EQ(GetPrivateProfileString("Rip", "Folder", "", "PLAVONA.INI"), music_.string());
    EXPECT_EQ(GetPrivateProfileString("Rip", "Level", "", "PLAVONA.INI"), "3");
    EXPECT_EQ(GetPrivateProfileString("Rip", "Format", "", "PLAVONA.INI"), "flac");
}

// The dialog shows the chosen format's own setting: Opus's bit rate, or FLAC's level; what the
// person chose is what the rip does and what the next one offers.
TEST_F(SaveDiscAsFiles, TheFormatChosenShowsItsOwnSettingAndIsKept) {
    StartWithFields("0:02.00");
    Poll();
    WritePrivateProfileString("Rip", "Format", "opus", "PLAVONA.INI");
    WritePrivateProfileString("Rip", "OpusBitrate", "96", "PLAVONA.INI");
    WritePrivateProfileString("Rip", "Level", "7", "PLAVONA.INI");
    struct Seen {
        QString format;
        bool level = false, bitrate = false;
        int value = 0;
    };
    std::vector<Seen> seen;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = dynamic_cast<SaveDiscDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        const auto look = [&] {
            seen.push_back({dialog->FormatBox()->currentText(), dialog->LevelBox()->isVisible(),
                            dialog->BitrateBox()->isVisible(),
                            dialog->LevelBox()->isVisible() ? dialog->LevelBox()->value()
                                                            : dialog->BitrateBox()->value()});
        };
        look();  // as PLAVONA.INI says: Opus at 96 kbit/s
        dialog->FolderEdit()->selectAll();
        QTest::keyClicks(dialog->FolderEdit(), QString::fromStdString(music_.string()));
        dialog->FormatBox()->setFocus();
        QTest::keyClick(dialog->FormatBox(), Qt::Key_Up);  // FLAC
        look();
        QTest::keyClick(dialog->FormatBox(), Qt::Key_Down);  // Opus again
        dialog->BitrateBox()->selectAll();
        QTest::keyClicks(dialog->BitrateBox(), QStringLiteral("128"));
        look();
        QTest::keyClick(dialog->BitrateBox(), Qt::Key_Return);
    });
    ChooseFromDiskMenu(kSaveDiscAsFilesItem);
    ASSERT_TRUE(driver.acted());
    WaitForTheRipToEnd();
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].format, "Opus");
    EXPECT_TRUE(seen[0].bitrate && !seen[0].level);
    EXPECT_EQ(seen[0].value, 96);
    EXPECT_EQ(seen[1].format, "FLAC");
    EXPECT_TRUE(seen[1].level && !seen[1].bitrate);
    EXPECT_EQ(seen[1].value, 7);
    EXPECT_EQ(seen[2].format, "Opus");
    EXPECT_TRUE(seen[2].bitrate && !seen[2].level);
    EXPECT_EQ(seen[2].value, 128);
    EXPECT_TRUE(fs::exists(music_ / "Unknown Artist" / "Unknown Title" / "01 Track 01.opus"))
        << (boxes_.shown.empty() ? "" : boxes_.shown.back().text.toStdString());
    EXPECT_EQ(GetPrivateProfileString("Rip", "Format", "", "PLAVONA.INI"), "opus");
    EXPECT_EQ(GetPrivateProfileString("Rip", "OpusBitrate", "", "PLAVONA.INI"), "128");
    EXPECT_EQ(GetPrivateProfileString("Rip", "Level", "", "PLAVONA.INI"), "7");
}

// The database's address for a disc: ADDRESS/accuraterip/X/Y/Z/dBAR-ID.bin, X, Y and Z the last
// three hex digits of the id's first sum, last first.
QString DbarTarget(const AccurateRipDiscIds& ids) {
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", ids.id1);
    return QStringLiteral("/accuraterip/%1/%2/%3/dBAR-%4.bin")
        .arg(QChar(digits[7]))
        .arg(QChar(digits[6]))
        .arg(QChar(digits[5]))
        .arg(QString::fromStdString(ids.Text()));
}

TEST_F(SaveDiscAsFiles, ADiscTheDatabaseKnowsEndsAccurateInTheProgressWindow) {
    StartWithFields("0:03.00");
    Poll();
    // A disc of real audio (the made images are silence, whose sums the database never holds).
    rip_test::TempFolder images;
    const fs::path cue = rip_test::WriteAudibleImage(images.path() / "disc");
    ASSERT_TRUE(DriveStateFile(DefaultDriveStateFile()).Insert(cue));
    Poll();
    Poll();
    ASSERT_EQ(state().tracksOnDisc, 3);
    pane_->artist = "Known";
    pane_->title = "Verified";

    const std::optional<DiscIds> ids = ComputeDiscIds(DriveToc());
    ASSERT_TRUE(ids);
    const std::string audio = rip_test::AudibleImageBytes();
    std::vector<rip_test::DbarEntry> entries;
    for (int track = 1; track <= 3; ++track) {
        entries.push_back({6, rip_test::ImageTrackSums(audio, track).first, 0});
    }
    const std::string dbar =
        rip_test::DbarResponse(ids->accurateRip.id1, ids->accurateRip.id2,
                               uint32_t(std::stoul(ids->accurateRip.freedb, nullptr, 16)), entries);
    const QString target = DbarTarget(ids->accurateRip);
    LocalHttpServer server([&](const HttpRequestSeen& request) {
        return request.target == target
                   ? CannedReply(200, QByteArray::fromStdString(dbar), "application/octet-stream")
                   : CannedReply(404, "not here", "text/plain");
    });

    // The last word of the rip, read from the progress window while its closing message is up.
    QString shownInWindow;
    bool windowShowedIt = false;
    boxes_.answer = [&](const RecordedMessageBox&) {
        if (RipProgressWindow* rip = window().RipUnderWay()) {
            shownInWindow = rip->VerdictLines()->text();
            windowShowedIt = rip->VerdictLines()->isVisible();
        }
        return IDOK;
    };
    ModalDriver driver = AnswerSaveDialog(1);
    ChooseFromDiskMenu(kSaveDiscAsFilesItem, server.Root().toStdString());
    ASSERT_TRUE(driver.acted());
    ASSERT_NE(window().RipUnderWay(), nullptr);
    WaitForTheRipToEnd();

    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].target, target);
    EXPECT_TRUE(windowShowedIt);
    EXPECT_TRUE(shownInWindow.endsWith("Accurate: 3 of 3 tracks")) << shownInWindow.toStdString();
    EXPECT_TRUE(shownInWindow.startsWith("Track 01: accurate (confidence 6)"))
        << shownInWindow.toStdString();
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_TRUE(boxes_.shown.back().text.trimmed().endsWith("Accurate: 3 of 3 tracks"))
        << boxes_.shown.back().text.toStdString();
}

TEST_F(SaveDiscAsFiles, CancelKeepsNoHalfWrittenFile) {
    StartWithFields("9:00.00");
    Poll();
    pane_->artist = "A";
    pane_->title = "Long";
    ModalDriver driver = AnswerSaveDialog(5);
    ChooseFromDiskMenu(kSaveDiscAsFilesItem);
    ASSERT_TRUE(driver.acted());
    RipProgressWindow* rip = window().RipUnderWay();
    ASSERT_NE(rip, nullptr);
    QTest::mouseClick(rip->CancelButton(), Qt::LeftButton);
    WaitForTheRipToEnd();
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_TRUE(boxes_.shown.back().text.startsWith("Saving the disc was cancelled."))
        << boxes_.shown.back().text.toStdString();
    // Nothing but the log that says the rip was cancelled (the next rip of the disc continues it).
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(music_, ec)) {
        EXPECT_TRUE(entry.is_directory() || entry.path().extension() == ".log") << entry.path();
    }
}

TEST_F(SaveDiscAsFiles, RefusedWithoutADiscOrWhileAPhysicalDrivePlays) {
    Start("");
    Poll();
    ChooseFromDiskMenu(kSaveDiscAsFilesItem);
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_EQ(boxes_.shown.back().text, "There is no disc in the drive to save.");
}

TEST_F(SaveDiscAsFiles, APhysicalDriveThatPlaysIsNotReadAtOnce) {
    Start("0:05.00");
    Poll();
    window().RunCommand(kPlayItem);
    // The player goes on with its drive; the setting says it is a physical one.
    WritePrivateProfileString("MCI", "CDAudio", "cdrom", "SYSTEM.INI");
    ChooseFromDiskMenu(kSaveDiscAsFilesItem);
    ASSERT_FALSE(boxes_.shown.empty());
    EXPECT_TRUE(
        boxes_.shown.back().text.startsWith("The disc cannot be saved while the drive plays it."));
    EXPECT_EQ(window().RipUnderWay(), nullptr);
}

TEST_F(SaveDiscAsFiles, OpenDiscImagePutsAWrittenSheetInTheVirtualDrive) {
    StartWithFields("0:03.00,0:02.00,0:04.00");
    Poll();
    const DiscToc before = DriveToc();
    ASSERT_EQ(before.tracks.size(), 3u);
    pane_->artist = "A";
    pane_->title = "T";
    {
        ModalDriver driver = AnswerSaveDialog(5);
        ChooseFromDiskMenu(kSaveDiscAsFilesItem);
        ASSERT_TRUE(driver.acted());
        WaitForTheRipToEnd();
    }
    window().RunCommand(kEjectItem);
    Poll();
    ASSERT_EQ(DriveStateFile(DefaultDriveStateFile()).Disc(), fs::path());

    const fs::path sheet = music_ / "A" / "T" / "T.cue";
    QString caption;
    QString shownFirst;
    ModalDriver driver([&](QWidget* modal) {
        auto* dialog = dynamic_cast<FileDialog*>(modal);
        if (dialog == nullptr) {
            modal->close();
            return;
        }
        caption = dialog->windowTitle();
        shownFirst = dialog->Directory();
        dialog->FileNameEdit()->selectAll();
        QTest::keyClicks(dialog->FileNameEdit(), QString::fromStdString(sheet.string()));
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    ChooseFromDiskMenu(kOpenDiscImageItem);
    ASSERT_TRUE(driver.acted());
    // Its own caption, and it starts where the rips go.
    EXPECT_EQ(caption, "Open Disc Image");
    EXPECT_EQ(fs::path(shownFirst.toStdString()), fs::canonical(music_));
    EXPECT_EQ(DriveStateFile(DefaultDriveStateFile()).Disc(), sheet);
    Poll();
    EXPECT_EQ(state().tracksOnDisc, 3);
    const DiscToc after = DriveToc();
    ASSERT_EQ(after.tracks.size(), before.tracks.size());
    for (size_t t = 0; t < before.tracks.size(); ++t) {
        EXPECT_EQ(after.tracks[t].start, before.tracks[t].start);
        EXPECT_EQ(after.tracks[t].length, before.tracks[t].length);
    }
    EXPECT_EQ(after.leadOut, before.leadOut);
}

// Disc images play only in the virtual drive: with a physical one the item is grayed, where
// a person sees it cannot be chosen, rather than answering with a message.
TEST_F(SaveDiscAsFiles, OpenDiscImageIsGrayedWithAPhysicalDrive) {
    Start("0:05.00");
    Poll();
    EXPECT_FALSE(Grayed(kOpenDiscImageItem));
    EXPECT_TRUE(window().MenuBar()->Action(kOpenDiscImageItem)->isEnabled());
    WritePrivateProfileString("MCI", "CDAudio", "cdrom", "SYSTEM.INI");
    Restart();
    Poll();
    EXPECT_TRUE(Grayed(kOpenDiscImageItem));
    EXPECT_FALSE(window().MenuBar()->Action(kOpenDiscImageItem)->isEnabled());
    // Closing and opening the library keeps it so.
    window().RunCommand(kCloseDatabaseItem);
    EXPECT_TRUE(Grayed(kOpenDiscImageItem));
    window().RunCommand(kOpenDatabaseItem);
    EXPECT_TRUE(Grayed(kOpenDiscImageItem));
    const size_t boxes = boxes_.shown.size();
    ModalDriver none([](QWidget* modal) { modal->close(); });
    ChooseFromDiskMenu(kOpenDiscImageItem);
    QCoreApplication::processEvents();
    EXPECT_FALSE(none.acted());
    EXPECT_EQ(boxes_.shown.size(), boxes);
}

// The folder is picked with Browse as well as typed: the picker starts at the folder the field
// names, and what is chosen there fills the field.
TEST_F(SaveDiscAsFiles, BrowsePicksTheFolder) {
    StartWithFields("0:03.00");
    Poll();
    fs::create_directories(music_ / "Picked");
    WritePrivateProfileString("Rip", "Folder", music_.string(), "PLAVONA.INI");
    QString startedAt;
    QString folderAfter;
    bool picked = false;
    std::optional<ModalDriver> pickerDriver;
    ModalDriver driver([&](QWidget* modal) {
        auto* save = dynamic_cast<SaveDiscDialog*>(modal);
        ASSERT_NE(save, nullptr);
        // The picker runs its own loop inside the click; another driver answers it.
        pickerDriver.emplace([&](QWidget* inner) {
            auto* picker = dynamic_cast<QFileDialog*>(inner);
            ASSERT_NE(picker, nullptr);
            startedAt = picker->directory().absolutePath();
            auto* name = picker->findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            name->setText(QString::fromStdString((music_ / "Picked").string()));
            auto* buttons = picker->findChild<QDialogButtonBox*>("buttonBox");
            ASSERT_NE(buttons, nullptr);
            ClickAsPerson(buttons->button(QDialogButtonBox::Open));
            picked = true;
        });
        ClickAsPerson(save->BrowseButton());
        folderAfter = save->FolderEdit()->text();
        ClickAsPerson(save->CancelButton());
    });
    ChooseFromDiskMenu(kSaveDiscAsFilesItem);
    EXPECT_TRUE(picked);
    EXPECT_EQ(fs::path(startedAt.toStdString()), fs::canonical(music_));
    EXPECT_EQ(folderAfter.toStdString(), (music_ / "Picked").string());
    EXPECT_EQ(window().RipUnderWay(), nullptr);
}

}  // namespace
