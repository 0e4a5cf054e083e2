// The printer layer: pages, header, ejects, cancelling and its messages, read through a recording
// device.
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QTemporaryDir>

#include "library/library.h"
#include "platform/message_box.h"
#include "print/abort_dialog.h"
#include "print/library_report.h"
#include "print/page_setup_dialog.h"
#include "print/print_dialog.h"
#include "print/print_job.h"
#include "recording_printer.h"
#include "support/modal_driver.h"

namespace {

using Page = std::vector<std::pair<int, std::string>>;

const std::string kDashes(80, '-');

// Numbered text, so that a page check can tell which line landed where.
std::string Line(int n) {
    return "line " + std::to_string(n);
}

TEST(DefaultPrinterEntry, SplitsIntoDeviceDriverAndPort) {
    // Each row gives an entry and the device, driver and port it must split into. Blanks around
    // the commas are cut. Only the first two commas split, so a port such as "/tmp/a,b.pdf" keeps
    // its comma. Missing fields come back empty, and Complete holds only when all three fields are
    // non-empty.
    for (const auto& [entry, device, driver, port] :
         {std::tuple<std::string, std::string, std::string, std::string>{
              "Plavona PDF,PDF,PLAVONA.PDF", "Plavona PDF", "PDF", "PLAVONA.PDF"},
          {"Laser , CUPS , FILE:", "Laser", "CUPS", "FILE:"},
          {"Laser,CUPS,/tmp/a,b.pdf", "Laser", "CUPS", "/tmp/a,b.pdf"},
          {",,", "", "", ""},
          {"Laser", "Laser", "", ""}}) {
        const DefaultPrinter p = ParseDefaultPrinter(entry);
        EXPECT_EQ(p.device, device) << entry;
        EXPECT_EQ(p.driver, driver) << entry;
        EXPECT_EQ(p.port, port) << entry;
        EXPECT_EQ(p.Complete(), !device.empty() && !driver.empty() && !port.empty()) << entry;
    }
}

TEST_F(PrinterTest, OnePageHoldsTheCentredHeaderTheDashesAndTheLinesFromLineThree) {
    SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
    const auto script = Record();
    QWidget mainWindow;
    PrintJob job(&mainWindow);
    ASSERT_TRUE(job.BeginDocument("Report", false));
    EXPECT_EQ(capture.printers.at(0).port, "OUT.PDF");
    EXPECT_EQ(capture.documents, std::vector<std::string>{"Report"});
    // The recording device reports a line height of 30 and 20 lines per page, and the first
    // printable line is 3.
    EXPECT_EQ(job.LineHeight(), 30);
    EXPECT_EQ(job.LinesPerPage(), 20);
    EXPECT_EQ(job.CurrentLine(), 3);
    ASSERT_NE(job.AbortWindow(), nullptr);
    EXPECT_TRUE(job.AbortWindow()->isVisible());
    EXPECT_EQ(job.AbortWindow()->windowTitle(), "Printing");
    // The Printing window belongs to the window given to the job.
    EXPECT_EQ(job.AbortWindow()->parentWidget(), &mainWindow);
    for (int n = 1; n <= 3; ++n) {
        job.PrintLine(Line(n), "My discs");
    }
    job.EndDocument();
    // An 8-character header in 80 columns: (80 - 8) / 2 = 36 blanks on each side, so the header
    // fills the full width.
    const std::string header = std::string(36, ' ') + "My discs" + std::string(36, ' ');
    EXPECT_EQ(
        capture.pages,
        (std::vector<Page>{{{3, header}, {4, kDashes}, {5, Line(1)}, {6, Line(2)}, {7, Line(3)}}}));
    EXPECT_EQ(capture.newFrames, 1);
    EXPECT_EQ(capture.ends, 1);
    EXPECT_FALSE(job.Printing());
    // After EndDocument one page has been ejected, the document has ended and the Printing window
    // is gone.
    EXPECT_EQ(job.AbortWindow(), nullptr);
}

TEST_F(PrinterTest, EveryPageStartsWithTheHeaderAndALongHeaderIsCut) {
    SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
    const auto script = Record();
    PrintJob job(nullptr);
    ASSERT_TRUE(job.BeginDocument("Report", false));
    // Lines 3 to 16 of a page: the header, the dashes and 12 lines.
    for (int n = 1; n <= 25; ++n) {
        // The 85-character header is cut to its first 80 characters on every page.
        job.PrintLine(Line(n), std::string(85, 'H'));
    }
    job.EndDocument();
    ASSERT_EQ(capture.pages.size(), 3u);
    for (const Page& page : capture.pages) {
        EXPECT_EQ(page.at(0), (std::pair<int, std::string>{3, std::string(80, 'H')}));
        EXPECT_EQ(page.at(1), (std::pair<int, std::string>{4, kDashes}));
    }
    EXPECT_EQ(capture.pages[0].size(), 14u);
    EXPECT_EQ(capture.pages[0].back(), (std::pair<int, std::string>{16, Line(12)}));
    EXPECT_EQ(capture.pages[1].at(2), (std::pair<int, std::string>{5, Line(13)}));
    EXPECT_EQ(capture.pages[2].back(), (std::pair<int, std::string>{5, Line(25)}));
    EXPECT_EQ(capture.newFrames, 3);
}

TEST_F(PrinterTest, WithoutAHeaderLinesStartAtLineThreeAndAFullPageIsNotEjectedTwice) {
    SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
    const auto script = Record();
    PrintJob job(nullptr);
    ASSERT_TRUE(job.BeginDocument("Report", false));
    for (int n = 1; n <= 14; ++n) {
        job.PrintLine(Line(n), "");
    }
    job.EndDocument();
    ASSERT_EQ(capture.pages.size(), 1u);
    EXPECT_EQ(capture.pages[0].front(), (std::pair<int, std::string>{3, Line(1)}));
    EXPECT_EQ(capture.pages[0].back(), (std::pair<int, std::string>{16, Line(14)}));
    EXPECT_EQ(capture.newFrames, 1);
}

TEST_F(PrinterTest, AnEmptyDocumentEjectsNoPage) {
    SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
    const auto script = Record();
    PrintJob job(nullptr);
    ASSERT_TRUE(job.BeginDocument("Report", false));
    job.EndDocument();
    EXPECT_TRUE(capture.pages.empty());
    // No lines and no eject, yet the document is still ended.
    EXPECT_EQ(capture.newFrames, 0);
    EXPECT_EQ(capture.ends, 1);
}

TEST_F(PrinterTest, PrintToFileUsesTheFilePort) {
    SetDefaultPrinter("Laser,CUPS,LPT1:");
    const auto script = Record();
    PrintJob job(nullptr);
    // Print to file swaps the port for "FILE:" and keeps the device. The next job, without it,
    // uses the configured port again.
    ASSERT_TRUE(job.BeginDocument("Report", true));
    job.EndDocument();
    ASSERT_TRUE(job.BeginDocument("Report", false));
    job.EndDocument();
    ASSERT_EQ(capture.printers.size(), 2u);
    EXPECT_EQ(capture.printers[0].port, "FILE:");
    EXPECT_EQ(capture.printers[0].device, "Laser");
    EXPECT_EQ(capture.printers[1].port, "LPT1:");
}

TEST_F(PrinterTest, CancelStopsTheOutputAndTheNextJobPrintsNormally) {
    SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
    const auto script = Record();
    PrintJob job(nullptr);
    for (const bool byEscape : {false, true}) {
        capture = CapturedPrint{};
        ASSERT_TRUE(job.BeginDocument("Report", false));
        job.PrintLine(Line(1), "");
        job.PrintLine(Line(2), "");
        if (byEscape) {
            // sendEvent delivers Esc to the Printing window at once, before the next line is
            // printed.
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(job.AbortWindow(), &escape);
        } else {
            // Clicked while the job lets events through.
            QMetaObject::invokeMethod(job.AbortWindow()->CancelButton(), &QPushButton::click,
                                      Qt::QueuedConnection);
        }
        // None of these lines, printed after the cancel, may reach a page.
        for (int n = 3; n <= 30; ++n) {
            job.PrintLine(Line(n), "");
        }
        EXPECT_TRUE(job.UserAbort());
        ASSERT_NE(job.AbortWindow(), nullptr) << "the window stays until the job ends";
        job.EndDocument();
        // Only the two lines printed before the cancel reached the page. The job was aborted, not
        // ended, and no page was ejected.
        EXPECT_EQ(capture.pages, (std::vector<Page>{{{3, Line(1)}, {4, Line(2)}}})) << byEscape;
        EXPECT_EQ(capture.aborts, 1);
        EXPECT_EQ(capture.newFrames, 0);
        EXPECT_EQ(capture.ends, 0);
        EXPECT_EQ(job.AbortWindow(), nullptr);

        // The same job object starts over, with its cancel flag cleared.
        capture = CapturedPrint{};
        ASSERT_TRUE(job.BeginDocument("Next", false));
        EXPECT_FALSE(job.UserAbort());
        job.PrintLine(Line(1), "");
        job.EndDocument();
        EXPECT_EQ(capture.pages, (std::vector<Page>{{{3, Line(1)}}}));
        EXPECT_EQ(capture.ends, 1);
    }
}

TEST_F(PrinterTest, AFailedStartSaysSoUnlessTheUserCancelled) {
    MessageBoxScript boxes;
    QWidget mainWindow;
    PrintJob job(&mainWindow);
    {
        // No printer in WIN.INI: the real device cannot be made.
        EXPECT_FALSE(job.BeginDocument("Report", false));
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, "Printer Initialization Failed!");
        EXPECT_EQ(boxes.shown[0].caption, "Error");
        EXPECT_EQ(boxes.shown[0].style, unsigned{MB_ICONEXCLAMATION});
        // The job was given an owner, so the box has one too.
        EXPECT_TRUE(boxes.shown[0].hasOwner);
        // A device that is named but not installed also fails, and shows a second box.
        SetDefaultPrinter("Nobody's Laser,CUPS,LPT1:");
        EXPECT_FALSE(job.BeginDocument("Report", false));
        EXPECT_EQ(boxes.shown.size(), 2u);
    }
    // Record(result) makes the recording device's start give back that result. An error adds a
    // third box while a user abort adds none, so both rounds end at three boxes.
    for (const auto& [result, boxesAfter] : {std::pair{kPrintError, 3u}, {kPrintUserAbort, 3u}}) {
        const auto script = Record(result);
        EXPECT_FALSE(job.BeginDocument("Report", false));
        EXPECT_EQ(boxes.shown.size(), boxesAfter) << result;
        EXPECT_EQ(job.AbortWindow(), nullptr);
        // After a failed start, PrintLine and EndDocument reach nothing: there is no page and no
        // end.
        job.PrintLine("lost", "");
        job.EndDocument();
        EXPECT_TRUE(capture.pages.empty());
        EXPECT_EQ(capture.ends, 0);
    }
}

TEST_F(PrinterTest, SetupNeedsAnInstalledPrinterAndShowsThePrintDialog) {
    MessageBoxScript boxes;
    QWidget owner;
    // With no default printer, and then with one that has no driver, the message is "No Printer is
    // installed!". An uninstalled device gives the driver message instead.
    PrinterSetup(&owner);
    SetDefaultPrinter("Laser,,LPT1:");
    PrinterSetup(&owner);
    SetDefaultPrinter("Nobody's Laser,CUPS,LPT1:");
    PrinterSetup(&owner);
    ASSERT_EQ(boxes.shown.size(), 3u);
    EXPECT_EQ(boxes.shown[0].text, "No Printer is installed!");
    EXPECT_EQ(boxes.shown[1].text, "No Printer is installed!");
    EXPECT_EQ(boxes.shown[2].text, "Failed to Load Printer device driver!");
    for (const RecordedMessageBox& box : boxes.shown) {
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.style, unsigned{MB_ICONEXCLAMATION});
    }

    SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
    bool pageSetup = false;
    ModalDriver driver([&pageSetup](QWidget* modal) {
        pageSetup = qobject_cast<PageSetupDialog*>(modal) != nullptr;
        modal->close();
    });
    // With a usable printer, setup opens the page setup dialog, which the driver closes at once,
    // and no further box appears.
    PrinterSetup(&owner);
    EXPECT_TRUE(driver.acted());
    EXPECT_TRUE(pageSetup);
    EXPECT_EQ(boxes.shown.size(), 3u);
}

TEST_F(PrinterTest, OneJobAtATimeInTheWholeProgram) {
    MessageBoxScript boxes;
    SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
    const auto script = Record();
    PrintJob first(nullptr);
    ASSERT_TRUE(first.BeginDocument("First", false));
    EXPECT_TRUE(PrintJob::AnyJobRunning());

    PrintJob second(nullptr);
    // While the first job runs, neither a second job object nor a second BeginDocument on the
    // first object may start, so the flag holds for the whole program, not for each object.
    EXPECT_FALSE(second.BeginDocument("Second", false));
    EXPECT_FALSE(first.BeginDocument("Again", false));
    // The print command opens no dialog meanwhile.
    ModalDriver driver([](QWidget* modal) { modal->close(); });
    // RunPrintDialog returns without showing a dialog or a box.
    RunPrintDialog(nullptr);
    EXPECT_FALSE(driver.acted());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(capture.documents, std::vector<std::string>{"First"});

    first.PrintLine(Line(1), "");
    first.EndDocument();
    EXPECT_FALSE(PrintJob::AnyJobRunning());
    // Once the first job has ended, the second object can start.
    ASSERT_TRUE(second.BeginDocument("Second", false));
    second.EndDocument();
    EXPECT_EQ(capture.documents, (std::vector<std::string>{"First", "Second"}));
}

TEST_F(PrinterTest, TheReportReachesThePagesThroughTheJob) {
    QTemporaryDir folder;
    ASSERT_TRUE(LibraryStartup());
    ASSERT_EQ(LibraryOpenOrCreate(folder.filePath("PLAVONA").toStdString()).outcome,
              LibraryOpenOutcome::created);
    DiscRecord disc;
    disc.artist = "Abba";
    disc.title = "Gold";
    disc.category = "Pop";
    disc.songCount = 1;
    disc.songTable[0] = {"Waterloo", {0, 2, 0, 2, 45, 0}};
    ASSERT_TRUE(LibraryAddDisc(disc, TrackTableOf(disc)).stored);

    SetDefaultPrinter("Plavona PDF,PDF,OUT.PDF");
    const auto script = Record();
    PrintJob job(nullptr);
    PrintOptions options;
    options.optionBits = kPrintSongs;
    options.header = "Mine";
    // Only the song bit and the header are set. The disc line expected is the one that
    // ReportDiscLine builds for artist order.
    EXPECT_TRUE(PrintLibraryReport(options, job));
    // The library is shut down before the ASSERTs, so a failing check cannot leave it open.
    LibraryShutdown();
    ASSERT_EQ(capture.pages.size(), 1u);
    EXPECT_EQ(capture.documents, std::vector<std::string>{"Plavona Compact Disk Library"});
    const Page& page = capture.pages[0];
    ASSERT_EQ(page.size(), 4u);
    EXPECT_EQ(page[0].second.find("Mine"), 38u);
    EXPECT_EQ(page[2], (std::pair<int, std::string>{5, ReportDiscLine(disc, kArtistIndex)}));
    EXPECT_EQ(page[3], (std::pair<int, std::string>{6, "        02:45  Waterloo"}));
}

}  // namespace
