// The Print CD Library dialog: its controls, the options it starts from and hands back, Go,
// Cancel and Setup.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTemporaryDir>

#include "platform/message_box.h"
#include "print/print_dialog.h"
#include "recording_printer.h"
#include "store/library/library.h"
#include "support/modal_driver.h"
#include "support/template_checks.h"

namespace {

class PrintDialogTest : public PrinterTest {
  protected:
    void SetUp() override {
        PrinterTest::SetUp();
        SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
        ASSERT_TRUE(LibraryStartup());
        ASSERT_EQ(LibraryOpenOrCreate(folder_.filePath("PLAVONA").toStdString()).outcome,
                  LibraryOpenOutcome::created);
        DiscRecord disc;
        disc.artist = "Abba";
        disc.title = "Gold";
        disc.category = "Pop";
        disc.songCount = 1;
        disc.songTable[0] = {"Waterloo", {0, 2, 0, 2, 45, 0}};
        ASSERT_TRUE(LibraryAddDisc(disc, TrackTableOf(disc)).stored);
    }
    void TearDown() override {
        LibraryShutdown();
        PrinterTest::TearDown();
    }

    std::vector<std::string> PrintedLines() const {
        std::vector<std::string> lines;
        for (const auto& page : capture.pages) {
            for (const auto& [line, text] : page) {
                lines.push_back(text);
            }
        }
        return lines;
    }

  private:
    QTemporaryDir folder_;
};

TEST_F(PrintDialogTest, OpensFromTheDefaultsWithItsControlsNamed) {
    PrintDialog dialog(DefaultPrintOptions(), nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Print CD Library");
    ASSERT_EQ(dialog.SortList()->count(), 3);
    EXPECT_EQ(dialog.SortList()->itemText(0), "Artist");
    EXPECT_EQ(dialog.SortList()->itemText(1), "Title");
    EXPECT_EQ(dialog.SortList()->itemText(2), "Category");
    EXPECT_EQ(dialog.SortList()->currentText(), "Artist");
    EXPECT_TRUE(dialog.OptionBox(kPrintSongs)->isChecked());
    EXPECT_TRUE(dialog.OptionBox(kPrintCost)->isChecked());
    EXPECT_TRUE(dialog.OptionBox(kPrintStatistics)->isChecked());
    EXPECT_FALSE(dialog.OptionBox(kPrintToFile)->isChecked());
    EXPECT_EQ(dialog.OptionBox(kPrintCost)->text(), "Include Cost Info");
    EXPECT_EQ(dialog.OptionBox(kPrintToFile)->text(), "Print to a File");
    EXPECT_TRUE(dialog.HeaderEdit()->text().isEmpty());
    EXPECT_EQ(dialog.HeaderEdit()->maxLength(), 80);
    EXPECT_EQ(dialog.GoButton()->text(), "&Go");
    EXPECT_TRUE(dialog.GoButton()->isDefault());
    EXPECT_EQ(dialog.CancelButton()->text(), "&Cancel");
    EXPECT_EQ(dialog.SetupButton()->text(), "&Setup ");
    ExpectReachableByName(dialog);
}

TEST_F(PrintDialogTest, HandsBackWhatTheControlsSay) {
    PrintOptions given;
    given.sortKey = kCategoryIndex;
    given.optionBits = kPrintCost | kPrintToFile;
    given.header = "Mine \xe9";
    PrintDialog dialog(given, nullptr);
    EXPECT_EQ(dialog.SortList()->currentText(), "Category");
    EXPECT_EQ(dialog.HeaderEdit()->text(), QString::fromUtf8("Mine é"));
    PrintOptions read = dialog.Options();
    EXPECT_EQ(read.sortKey, kCategoryIndex);
    EXPECT_EQ(read.optionBits, kPrintCost | kPrintToFile);
    EXPECT_EQ(read.header, "Mine \xe9");

    dialog.SortList()->setCurrentIndex(1);
    dialog.OptionBox(kPrintSongs)->setChecked(true);
    dialog.OptionBox(kPrintToFile)->setChecked(false);
    read = dialog.Options();
    EXPECT_EQ(read.sortKey, kTitleIndex);
    EXPECT_EQ(read.optionBits, kPrintSongs | kPrintCost);
}

TEST_F(PrintDialogTest, GoPrintsTheLibraryWithTheChosenOptionsAndCloses) {
    const auto script = Record();
    QWidget mainWindow;
    PrintDialog dialog(DefaultPrintOptions(), &mainWindow);
    dialog.OptionBox(kPrintStatistics)->setChecked(false);
    dialog.OptionBox(kPrintCost)->setChecked(false);
    dialog.HeaderEdit()->setText("Mine");
    dialog.GoButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(capture.documents, std::vector<std::string>{"Plavona Compact Disk Library"});
    const std::vector<std::string> lines = PrintedLines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].find("Mine"), 38u);
    EXPECT_EQ(lines[2].rfind("Abba", 0), 0u);
    EXPECT_EQ(lines[3], "        02:45  Waterloo");
}

TEST_F(PrintDialogTest, GoDoesNothingWhileTheLibraryIsClosed) {
    const auto script = Record();
    LibraryClose();
    PrintDialog dialog(DefaultPrintOptions(), nullptr);
    dialog.show();
    dialog.GoButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(capture.documents.empty());
}

TEST_F(PrintDialogTest, AFailedStartClosesTheDialogWithNothingPrinted) {
    MessageBoxScript boxes;
    SetDefaultPrinter(",,");
    PrintDialog dialog(DefaultPrintOptions(), nullptr);
    dialog.show();
    dialog.GoButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Printer Initialization Failed!");
}

TEST_F(PrintDialogTest, SetupShowsThePrintDialogAndTheDialogStays) {
    PrintDialog dialog(DefaultPrintOptions(), nullptr);
    dialog.show();
    bool printDialog = false;
    ModalDriver driver([&printDialog](QWidget* modal) {
        printDialog = qobject_cast<QPrintDialog*>(modal) != nullptr;
        modal->close();
    });
    dialog.SetupButton()->click();
    EXPECT_TRUE(printDialog);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PrintDialogTest, TheCommandForgetsTheLastChoices) {
    const auto script = Record();
    for (int run = 0; run < 2; ++run) {
        bool defaults = false;
        ModalDriver driver([&defaults](QWidget* modal) {
            auto* dialog = qobject_cast<PrintDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            const PrintOptions shown = dialog->Options();
            defaults = shown.sortKey == kArtistIndex && shown.header.empty() &&
                       shown.optionBits == (kPrintSongs | kPrintCost | kPrintStatistics);
            dialog->SortList()->setCurrentIndex(2);
            dialog->HeaderEdit()->setText("changed");
            dialog->OptionBox(kPrintToFile)->setChecked(true);
            dialog->CancelButton()->click();
        });
        RunPrintDialog(nullptr);
        EXPECT_TRUE(driver.acted());
        EXPECT_TRUE(defaults) << run;
    }
    EXPECT_TRUE(capture.documents.empty());
}

}  // namespace
