// The Print CD Library dialog: its controls, the options it starts from and hands back, Go,
// Cancel and Setup; and the job it starts, clicked as a person clicks: the Printing window takes
// the clicks while it runs, and nothing starts a second job.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <map>

#include "library/library.h"
#include "platform/message_box.h"
#include "print/abort_dialog.h"
#include "print/page_setup_dialog.h"
#include "print/print_dialog.h"
#include "print/print_job.h"
#include "recording_printer.h"
#include "support/modal_driver.h"
#include "support/person_input.h"
#include "support/template_checks.h"

namespace {

// The shown top-level window of type T, if any.
template <class T>
T* Shown() {
    // Walks every top-level widget and returns the first of type T that is visible. Hidden windows
    // of that type are passed over, so a dialog that has closed but still exists counts as gone.
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<T*>(widget); found != nullptr && found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

// Acts on the windows as they come up, at every turn of the event loop (a print job lets the
// loop turn at each line). A watchdog closes any modal window after a few seconds, so that a
// test can never hang.
class WindowDriver {
  public:
    // The zero-interval timer calls act each time the event loop turns, again and again, so each
    // act must guard its own steps with flags. The watchdog fires every ten seconds and closes
    // whichever modal window is active. QTimer stops when it is destroyed, so both timers end with
    // the driver.
    explicit WindowDriver(std::function<void()> act) {
        QObject::connect(&turn_, &QTimer::timeout, std::move(act));
        QObject::connect(&watchdog_, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        turn_.start(0);
        watchdog_.start(10000);
    }

  private:
    QTimer turn_;
    QTimer watchdog_;
};

class PrintDialogTest : public PrinterTest {
  protected:
    // A fresh library in a temporary folder holds one disc, Abba's Gold, whose single song the
    // report prints as "02:45  Waterloo". The default printer is a PDF device with a relative
    // port.
    void SetUp() override {
        PrinterTest::SetUp();
        SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
        ASSERT_TRUE(LibraryStartup());
        // The folder is new, so opening must create the library; any other outcome stops the test.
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

    // `count` more discs, "Artist 1" to "Artist <count>", each with one song of its own length.
    static void AddDiscs(int count) {
        for (int n = 1; n <= count; ++n) {
            DiscRecord disc;
            disc.artist = "Artist " + std::to_string(n);
            disc.title = "Title";
            disc.songCount = 1;
            // Two fields of the song vary with n: for n = 75 they are 11 and 15, and no two of the
            // 300 discs share them.
            disc.songTable[0] = {
                "Song",
                {0, 2, 0, static_cast<int16_t>(10 + n / 60), static_cast<int16_t>(n % 60), 0}};
            // A failed ASSERT here returns only from this helper; the test that called it carries
            // on.
            ASSERT_TRUE(LibraryAddDisc(disc, TrackTableOf(disc)).stored) << n;
        }
    }
    // How often each artist's disc line was printed.
    std::map<std::string, int> DiscLinesByArtist() const {
        std::map<std::string, int> seen;
        for (const std::string& line : PrintedLines()) {
            // Keys on the text up to the first space after the number, so a line such as "Artist
            // 12 ..." counts as "Artist 12" and is kept apart from "Artist 1". A line with no
            // later space is its own key.
            if (line.rfind("Artist ", 0) == 0) {
                ++seen[line.substr(0, line.find(' ', 7))];
            }
        }
        return seen;
    }

    std::vector<std::string> PrintedLines() const {
        std::vector<std::string> lines;
        // Every captured line in page order, with its line number dropped.
        for (const auto& page : capture.pages) {
            for (const auto& [line, text] : page) {
                lines.push_back(text);
            }
        }
        return lines;
    }

  private:
    // Holds the library files. QTemporaryDir deletes the folder when the fixture is destroyed,
    // which happens after TearDown has shut the library down.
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
    // The 80-character limit matches the 80 columns that a header is centred in and cut to by the
    // job.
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
    // The header carries the single byte 0xE9. The edit shows it as é and Options gives back the
    // same byte, so the text passes both ways unchanged.
    given.header = "Mine \xe9";
    PrintDialog dialog(given, nullptr);
    EXPECT_EQ(dialog.SortList()->currentText(), "Category");
    EXPECT_EQ(dialog.HeaderEdit()->text(), QString::fromUtf8("Mine é"));
    PrintOptions read = dialog.Options();
    EXPECT_EQ(read.sortKey, kCategoryIndex);
    EXPECT_EQ(read.optionBits, kPrintCost | kPrintToFile);
    EXPECT_EQ(read.header, "Mine \xe9");

    // Row 1 is Title. Songs are turned on and file output off, while cost stays as given.
    dialog.SortList()->setCurrentIndex(1);
    dialog.OptionBox(kPrintSongs)->setChecked(true);
    dialog.OptionBox(kPrintToFile)->setChecked(false);
    read = dialog.Options();
    EXPECT_EQ(read.sortKey, kTitleIndex);
    EXPECT_EQ(read.optionBits, kPrintSongs | kPrintCost);
}

TEST_F(PrintDialogTest, GoPrintsTheLibraryWithTheChosenOptionsOnceTheDialogHasGone) {
    const auto script = Record();
    QWidget mainWindow;
    mainWindow.show();
    bool dialogGoneWhenPrinting = false;
    QPointer<PrintDialog> shown;
    // The first time the print dialog shows, statistics and cost, both checked by default, are
    // turned off, "Mine" is typed into the header and Go is clicked. On later turns, while the
    // Printing window is up, the flag records whether the dialog has been deleted or hidden.
    WindowDriver driver([&] {
        if (PrintDialog* dialog = Shown<PrintDialog>(); dialog != nullptr && shown == nullptr) {
            shown = dialog;
            ClickAsPerson(dialog->OptionBox(kPrintStatistics));
            ClickAsPerson(dialog->OptionBox(kPrintCost));
            ClickAsPerson(dialog->HeaderEdit());
            QTest::keyClicks(dialog->HeaderEdit(), "Mine");
            ClickAsPerson(dialog->GoButton());
        } else if (Shown<AbortDialog>() != nullptr) {
            dialogGoneWhenPrinting = shown == nullptr || !shown->isVisible();
        }
    });
    RunPrintDialog(&mainWindow);
    EXPECT_TRUE(dialogGoneWhenPrinting);
    EXPECT_EQ(capture.documents, std::vector<std::string>{"Plavona Compact Disk Library"});
    const std::vector<std::string> lines = PrintedLines();
    // Header, dashes, the disc line and its song line: songs stay on, while cost and statistics
    // are off.
    ASSERT_EQ(lines.size(), 4u);
    // "Mine" is centred in 80 columns: (80 - 4) / 2 = 38 blanks come before it.
    EXPECT_EQ(lines[0].find("Mine"), 38u);
    EXPECT_EQ(lines[2].rfind("Abba", 0), 0u);
    EXPECT_EQ(lines[3], "        02:45  Waterloo");
}

TEST_F(PrintDialogTest, ACancelInThePrintingWindowStopsTheJob) {
    // Three hundred more discs make the report long enough for the job to still be running after
    // ten lines.
    AddDiscs(300);
    for (const bool byEscape : {false, true}) {
        SCOPED_TRACE(byEscape ? "Esc" : "a click on Cancel");
        // Each round starts with an empty capture and a step counter of 0.
        capture = CapturedPrint{};
        const auto script = Record();
        QWidget mainWindow;
        mainWindow.show();
        int step = 0;
        // step goes from 0 to 1 on Go and from 1 to 2 on the cancel. The cancel waits until at
        // least ten lines are out, so that it falls inside a running job.
        WindowDriver driver([&] {
            if (PrintDialog* dialog = Shown<PrintDialog>(); dialog != nullptr && step == 0) {
                step = 1;
                ClickAsPerson(dialog->GoButton());
            } else if (AbortDialog* printing = Shown<AbortDialog>();
                       printing != nullptr && step == 1 && PrintedLines().size() >= 10) {
                step = 2;
                if (byEscape) {
                    KeyAsPerson(printing, Qt::Key_Escape);
                } else {
                    ClickAsPerson(printing->CancelButton());
                }
            }
        });
        RunPrintDialog(&mainWindow);
        EXPECT_EQ(step, 2);
        EXPECT_EQ(capture.aborts, 1);
        EXPECT_EQ(capture.ends, 0);
        // Fewer than 100 of the report's lines came out, so the job stopped after the cancel.
        EXPECT_LT(PrintedLines().size(), 100u);
        // The Printing window is gone and the program-wide job flag is clear, so a next job could
        // start.
        EXPECT_EQ(Shown<AbortDialog>(), nullptr);
        EXPECT_FALSE(PrintJob::AnyJobRunning());
    }
}

TEST_F(PrintDialogTest, ADoubleClickOnGoAndAClickOnItWhileTheJobRunsPrintEachDiscOnce) {
    AddDiscs(300);
    const auto script = Record();
    QWidget mainWindow;
    mainWindow.show();
    QPointer<PrintDialog> dialog;
    bool clickedDuringJob = false;
    WindowDriver driver([&] {
        if (PrintDialog* shown = Shown<PrintDialog>(); shown != nullptr && dialog == nullptr) {
            dialog = shown;
            // The double click gives Go two presses. Later, with at least ten lines printed, Go is
            // clicked again if its dialog still exists. None of these presses may start a second
            // job.
            DoubleClickAsPerson(shown->GoButton());
        } else if (Shown<AbortDialog>() != nullptr && !clickedDuringJob &&
                   PrintedLines().size() >= 10) {
            clickedDuringJob = true;
            // Where "&Go" was, should its dialog still be there.
            if (dialog != nullptr) {
                ClickAsPerson(dialog->GoButton());
            }
        }
    });
    RunPrintDialog(&mainWindow);
    EXPECT_TRUE(clickedDuringJob);
    EXPECT_EQ(capture.documents.size(), 1u);
    const std::map<std::string, int> seen = DiscLinesByArtist();
    // All 300 artists appear, each exactly once, and only one document was started and ended, so
    // no press started a second job or repeated lines.
    EXPECT_EQ(seen.size(), 300u);
    for (const auto& [artist, times] : seen) {
        EXPECT_EQ(times, 1) << artist;
    }
    EXPECT_EQ(capture.ends, 1);
}

TEST_F(PrintDialogTest, GoDoesNothingWhileTheLibraryIsClosed) {
    const auto script = Record();
    LibraryClose();
    PrintDialog dialog(DefaultPrintOptions(), nullptr);
    dialog.show();
    // A plain click, made without turning the event loop; the dialog stays shown and nothing is
    // printed.
    dialog.GoButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(capture.documents.empty());
}

TEST_F(PrintDialogTest, AFailedStartClosesTheDialogWithNothingPrinted) {
    MessageBoxScript boxes;
    // Empty device, driver and port, so the printer cannot start.
    SetDefaultPrinter(",,");
    bool acted = false;
    WindowDriver driver([&] {
        if (PrintDialog* dialog = Shown<PrintDialog>(); dialog != nullptr && !acted) {
            acted = true;
            ClickAsPerson(dialog->GoButton());
        }
    });
    // The dialog has no owner. It closes anyway, and the one box shown is the start failure.
    RunPrintDialog(nullptr);
    EXPECT_TRUE(acted);
    EXPECT_EQ(Shown<PrintDialog>(), nullptr);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "Printer Initialization Failed!");
}

TEST_F(PrintDialogTest, SetupShowsThePageSetupAndTheDialogStays) {
    PrintDialog dialog(DefaultPrintOptions(), nullptr);
    dialog.show();
    bool pageSetup = false;
    ModalDriver driver([&pageSetup](QWidget* modal) {
        auto* setup = qobject_cast<PageSetupDialog*>(modal);
        pageSetup = setup != nullptr;
        if (setup != nullptr) {
            EXPECT_EQ(setup->windowTitle(), "Page Setup");
            ExpectReachableByName(*setup);
        }
        // The modal window is closed whatever it is, so a wrong window cannot hold the test up.
        modal->close();
    });
    ClickAsPerson(dialog.SetupButton());
    EXPECT_TRUE(driver.acted());
    EXPECT_TRUE(pageSetup);
    EXPECT_TRUE(dialog.isVisible());
}

TEST_F(PrintDialogTest, TheCommandForgetsTheLastChoices) {
    const auto script = Record();
    // Each run changes every control and then cancels. The second run must still open on the
    // defaults, so nothing carries over from one run of the command to the next.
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
    // Both runs were cancelled, so no document was started.
    EXPECT_TRUE(capture.documents.empty());
}

}  // namespace
