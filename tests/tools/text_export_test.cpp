// "E&xport to Text" through its dialog, against the library tool's export of the same library.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <fstream>
#include <set>

#include "cli/library_tool_fixture.h"
#include "platform/cursors.h"
#include "platform/message_box.h"
#include "support/modal_driver.h"
#include "tools/file_dialog.h"
#include "tools/library_text_export.h"

namespace {

// Built on the library tool's fixture, so the menu's export and the tool's export run on the same
// filled library.
class TextExportTest : public LibraryTool {
  protected:
    // Runs the command with the library open, answering the file dialog with `typed` and OK, or
    // Cancel when `typed` is empty. False when no dialog came up.
    bool ExportThroughTheMenu(const QString& typed) {
        bool dialogShown = false;
        WithOpenLibrary([&] {
            // The callback receives whatever modal widget comes up; acted() reports afterwards
            // whether it was called.
            ModalDriver driver([&](QWidget* modal) {
                auto* dialog = dynamic_cast<FileDialog*>(modal);
                // ASSERT in the lambda returns only from the lambda, leaving the dialog open.
                ASSERT_NE(dialog, nullptr);
                EXPECT_EQ(dialog->windowTitle(), "File Save As");
                if (typed.isEmpty()) {
                    // reject() closes the dialog as Cancel would.
                    dialog->reject();
                    return;
                }
                dialog->FileNameEdit()->setText(typed);
                dialog->OkButton()->click();
            });
            // ExportToText blocks in the dialog's modal loop, during which the driver answers it.
            LibraryTextExport(FixedOwner(&owner)).ExportToText();
            // Read while the driver still exists, after the export has returned.
            dialogShown = driver.acted();
        });
        return dialogShown;
    }

    // The owner widget is passed to the export through FixedOwner.
    QWidget owner;
    // Records every message box shown and answers each with its answer function.
    MessageBoxScript boxes;
};

TEST_F(TextExportTest, TheMenuWritesWhatTheLibraryToolWrites) {
    // A disc with a song count of zero, to be exported next to two discs that have songs.
    DiscRecord noSongs = Disc("Nobody", "Silence", "", 0, 3);
    DiscRecord titles = Disc("Zappa, Frank", "Caf\xE9", "Jazz", 3, 4);
    titles.songTable[0].songTitle = std::string(30, 'T');
    titles.songTable[1].songTitle = std::string(31, 'U');
    Fill({Disc("Abba", "Gold, Greatest Hits", "Pop", 3, 1), noSongs, titles});

    // The command-line export writes the reference file; it must exit with 0 first.
    ASSERT_EQ(RunOnLibrary({"export", (root / "by-tool.txt").string()}).exitCode, 0);
    ASSERT_TRUE(ExportThroughTheMenu(QString::fromStdString((root / "by-menu.txt").string())));
    EXPECT_TRUE(boxes.shown.empty());
    // No wait cursor is left showing once the export is over.
    EXPECT_FALSE(WaitCursorShown());
    const std::string written = ReadFile(root / "by-menu.txt");
    EXPECT_EQ(written, ReadFile(root / "by-tool.txt"));
    // What the writer's own tests pin down, seen through the menu.
    EXPECT_NE(written.find("\r\n0\r\n\r\n"), std::string::npos) << "a disc without songs";
    EXPECT_NE(written.find(std::string(30, 'T') + ",0"), std::string::npos);
    EXPECT_NE(written.find(std::string(31, 'U') + "  ,0"), std::string::npos);
    // The comma inside the artist's name is written without quotes.
    EXPECT_NE(written.find("Zappa, Frank,Caf\xC3\xA9\r\n"), std::string::npos);
}

// An empty library still creates the file, with zero bytes; "empty" gets no extension added, so
// the file keeps the name typed.
TEST_F(TextExportTest, AnEmptyLibraryGivesAnEmptyFileAndANameWithoutExtensionStaysSo) {
    Fill({});
    ASSERT_TRUE(ExportThroughTheMenu(QString::fromStdString((root / "empty").string())));
    ASSERT_TRUE(fs::exists(root / "empty"));
    EXPECT_EQ(fs::file_size(root / "empty"), 0u);
}

// The folder in the path does not exist: a stop box naming the path reports it, the folder is not
// created, and the wait cursor is gone again.
TEST_F(TextExportTest, AFileThatCannotBeWrittenIsReportedAndTheExportStops) {
    Fill({Disc("Abba", "Gold", "Pop", 2, 1)});
    const fs::path unwritable = root / "no-such-folder" / "out.txt";
    ASSERT_TRUE(ExportThroughTheMenu(QString::fromStdString(unwritable.string())));
    ASSERT_EQ(boxes.shown.size(), 1u);
    // indexOf gives -1 when the path is not in the message.
    EXPECT_NE(boxes.shown[0].text.indexOf(QString::fromStdString(unwritable.string())), -1)
        << boxes.shown[0].text.toStdString();
    EXPECT_EQ(boxes.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes.shown[0].style, unsigned{MB_OK | MB_ICONSTOP});
    EXPECT_FALSE(fs::exists(root / "no-such-folder"));
    EXPECT_FALSE(WaitCursorShown());
}

// As every save dialog on the desktop: a file that exists is replaced only after Yes; No leaves
// the dialog open to name another.
TEST_F(TextExportTest, AnExistingFileIsReplacedOnlyAfterYes) {
    Fill({Disc("Abba", "Gold", "Pop", 2, 1)});
    const fs::path existing = root / "kept.txt";
    std::ofstream(existing, std::ios::binary) << "mine\n";
    // No runs before Yes, so the Yes pass still finds the file unchanged by the No pass.
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
        boxes.shown.clear();
        // Every box shown in this pass gets the same answer.
        boxes.answer = [answer](const RecordedMessageBox&) { return answer; };
        bool stayedOpen = false;
        WithOpenLibrary([&] {
            ModalDriver driver([&](QWidget* modal) {
                auto* dialog = dynamic_cast<FileDialog*>(modal);
                ASSERT_NE(dialog, nullptr);
                dialog->FileNameEdit()->clear();
                // keyClicks sends real key events, so the edit reacts as to typing; the overwrite
                // question comes during the OK click and is answered by the box script.
                QTest::keyClicks(dialog->FileNameEdit(), QString::fromStdString(existing.string()));
                QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
                // Still visible after OK means the dialog refused the name; Cancel then closes it
                // so ExportToText can return.
                stayedOpen = dialog->isVisible();
                if (stayedOpen) {
                    QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"),
                                      Qt::LeftButton);
                }
            });
            LibraryTextExport(FixedOwner(&owner)).ExportToText();
            EXPECT_TRUE(driver.acted());
        });
        ASSERT_EQ(boxes.shown.size(), 1u);
        // Compared with endsWith because the text starts with the file's folder.
        EXPECT_TRUE(boxes.shown[0].text.endsWith("/kept.txt already exists. Replace it?"))
            << boxes.shown[0].text.toStdString();
        EXPECT_EQ(boxes.shown[0].caption, "File Save As");
        EXPECT_EQ(boxes.shown[0].style, unsigned{MB_YESNO | MB_ICONEXCLAMATION});
        EXPECT_EQ(stayedOpen, answer == IDNO);
        if (answer == IDNO) {
            EXPECT_EQ(ReadFile(existing), "mine\n");
        } else {
            EXPECT_NE(ReadFile(existing).find("Abba,Gold"), std::string::npos);
        }
    }
    // A name that is free is not asked about.
    boxes.shown.clear();
    // A name that does not exist yet brings no question.
    ASSERT_TRUE(ExportThroughTheMenu(QString::fromStdString((root / "new.txt").string())));
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_TRUE(fs::exists(root / "new.txt"));
}

TEST_F(TextExportTest, CancelWritesNothingAndAClosedLibraryShowsNoDialog) {
    Fill({Disc("Abba", "Gold", "Pop", 2, 1)});
    // Every path under root, taken before and after, so any file written would show as a
    // difference.
    const auto files = [this] {
        std::set<fs::path> found;
        for (const auto& entry : fs::recursive_directory_iterator(root)) {
            found.insert(entry.path());
        }
        return found;
    };
    const std::set<fs::path> before = files();
    EXPECT_TRUE(ExportThroughTheMenu(QString()));
    EXPECT_EQ(files(), before);

    // The driver closes any modal that does appear, so a wrong dialog fails the check below
    // instead of hanging the test.
    ModalDriver noDialog([](QWidget* modal) { modal->close(); });
    // Called outside WithOpenLibrary, so the library is closed: neither a dialog nor a message box
    // comes up.
    LibraryTextExport(FixedOwner(&owner)).ExportToText();  // the library is closed
    EXPECT_FALSE(noDialog.acted());
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
