// The PDF printer end to end: the file it writes, read back with poppler's tools.
#include <QComboBox>
#include <QFileDialog>
#include <QImage>
#include <QPageSize>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <cstdio>
#include <string>

#include "platform/message_box.h"
#include "print/abort_dialog.h"
#include "print/page_setup_dialog.h"
#include "print/print_job.h"
#include "recording_printer.h"
#include "support/modal_driver.h"
#include "support/person_input.h"

namespace {

// Runs a poppler tool and returns all it wrote to standard output. A timeout after 30 seconds or a
// non-zero exit is recorded as a failure naming the program, but the test goes on with whatever
// output was read, which may be none.
std::string RunTool(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(process.exitCode(), 0) << program.toStdString();
    return process.readAllStandardOutput().toStdString();
}

// Reads the number after pdfinfo's "Pages:" label; std::stoi skips the blanks after the
// six-character label, so "Pages:          3" gives 3. Without the label the result is -1, which
// fails any count a test expects.
int PageCount(const std::string& pdf) {
    const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
    const std::size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// Splits pdftotext's layout output, written to standard output because of the "-" argument, into
// lines. Leading blanks are kept, so a line's indent still shows its column. Trailing blanks are
// cut so that a whole line can be compared with a plain string. Text after the last newline is not
// kept.
std::vector<std::string> TextLines(const std::string& pdf) {
    const std::string text = RunTool("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        lines.push_back(line);
    }
    return lines;
}

// The page's width and height in points, as pdfinfo reads them.
std::pair<double, double> PageSize(const std::string& pdf) {
    // Without a "Page size:" label, for example when pdfinfo failed, both sides come back as 0, so
    // the size checks that follow fail.
    const std::string info = RunTool("pdfinfo", {QString::fromStdString(pdf)});
    const std::size_t at = info.find("Page size:");
    if (at == std::string::npos) {
        return {0, 0};
    }
    double width = 0;
    double height = 0;
    // Skips the ten-character label and reads the numbers on either side of the "x", as in "612 x
    // 792 pts"; a field that does not parse keeps its 0.
    std::sscanf(info.c_str() + at + 10, " %lf x %lf", &width, &height);
    return {width, height};
}

// Each test prints for real: the default printer is a PDF device whose port is a file under the
// test's own path, so a finished job should leave a PDF there for poppler to read.
class PdfPrinter : public PrinterTest {
  protected:
    void SetUp() override {
        PrinterTest::SetUp();
        pdf = Path("OUT.PDF");
        SetDefaultPrinter("Plavona PDF,PDF," + pdf);
    }
    // The text of the message box expected once a job has written the given file.
    QString Told(const std::string& file) const {
        return "Printed to the file " + QString::fromStdString(file);
    }
    std::string pdf;
    // Records the message boxes shown during one test; the tests read the text, caption and style
    // of each entry in boxes.shown.
    MessageBoxScript boxes;
};

TEST_F(PdfPrinter, OnePageHoldsTheHeaderTheDashesAndTheLines) {
    PrintJob job(nullptr);
    ASSERT_TRUE(job.BeginDocument("Report", false));
    job.PrintLine("Abba, Gold", "Plavona Discs");
    job.PrintLine("        02:45  Waterloo", "Plavona Discs");
    job.EndDocument();
    ASSERT_EQ(PageCount(pdf), 1);
    const std::vector<std::string> lines = TextLines(pdf);
    // Index of the first extracted line that contains the text, or -1. The checks below count rows
    // from the header rather than from the top of the page.
    const auto at = [&lines](const std::string& text) {
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].find(text) != std::string::npos) {
                return static_cast<int>(i);
            }
        }
        return -1;
    };
    const int header = at("Plavona Discs");
    ASSERT_GE(header, 0);
    // Centred over the dashes: 33 blanks before it, give or take pdftotext's rounding of columns.
    EXPECT_NEAR(static_cast<double>(lines[header].find_first_not_of(' ')), 33.0, 1.0)
        << lines[header];
    // Each row is counted from the header, so the dashes, the disc line and the song line must sit
    // on consecutive rows, and the song's time and title must share one row.
    EXPECT_EQ(at(std::string(80, '-')), header + 1);
    EXPECT_EQ(at("Abba, Gold"), header + 2);
    EXPECT_EQ(at("02:45"), header + 3);
    EXPECT_EQ(at("Waterloo"), header + 3);

    // The text is really on the page, at its top: three lines of 10 points from the margin.
    const QString picture = QString::fromStdString(Path("page"));
    // Renders only the first page, at 36 dpi, which is half a pixel per point; with -singlefile
    // the output is the given name plus ".png".
    RunTool("pdftoppm", {"-r", "36", "-png", "-singlefile", QString::fromStdString(pdf), picture});
    const QImage image(picture + ".png");
    ASSERT_FALSE(image.isNull());
    int firstInkRow = -1;
    // Rows are scanned from the top, and the outer condition stops at the first row that holds a
    // pixel darker than mid-grey. A blank page leaves -1, which fails the lower bound.
    for (int y = 0; y < image.height() && firstInkRow < 0; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) {
                firstInkRow = y;
                break;
            }
        }
    }
    // At 36 dpi a line of 10-point text is about 7 pixels and the top margin under 20.
    EXPECT_GT(firstInkRow, 15);
    EXPECT_LT(firstInkRow, 60);
}

TEST_F(PdfPrinter, PagesFollowTheLinesAndAnEmptyDocumentWritesNothing) {
    PrintJob job(nullptr);
    ASSERT_TRUE(job.BeginDocument("Empty", false));
    job.EndDocument();
    // Beginning and ending with no line in between leaves no file behind. The same job object is
    // then reused for the next document.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));

    ASSERT_TRUE(job.BeginDocument("Report", false));
    const int perPage = job.LinesPerPage() - 3 - 3;
    ASSERT_GT(perPage, 10);
    // Two full pages and one line more: with 14 per page, 29 lines give pages of 14, 14 and 1, so
    // a third page must appear.
    for (int n = 1; n <= perPage * 2 + 1; ++n) {
        job.PrintLine("line " + std::to_string(n), "");
    }
    job.EndDocument();
    EXPECT_EQ(PageCount(pdf), 3);
}

TEST_F(PdfPrinter, CancelRemovesTheFileAndTheNextJobPrints) {
    PrintJob job(nullptr);
    ASSERT_TRUE(job.BeginDocument("Report", false));
    job.PrintLine("cancelled line", "");
    // The click is queued, not sent. It reaches the Cancel button only when the job next lets the
    // event loop turn, during the following PrintLine, so "after cancel" meets a job that is
    // already cancelled.
    QMetaObject::invokeMethod(job.AbortWindow()->CancelButton(), &QPushButton::click,
                              Qt::QueuedConnection);
    job.PrintLine("after cancel", "");
    job.EndDocument();
    // Nothing is left at the port path after the cancel.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));

    ASSERT_TRUE(job.BeginDocument("Report", false));
    job.PrintLine("next job", "");
    job.EndDocument();
    const std::vector<std::string> lines = TextLines(pdf);
    // An exact match works because TextLines cuts trailing blanks; the line must also start in the
    // first column.
    EXPECT_NE(std::find(lines.begin(), lines.end(), "next job"), lines.end());
}

TEST_F(PdfPrinter, TheFilePortAsksForTheFileName) {
    const std::string chosen = Path("chosen.pdf");
    // The file dialog must be the modal window. Selecting the path and accepting the dialog does
    // what a person choosing that file would do.
    ModalDriver driver([&chosen](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->selectFile(QString::fromStdString(chosen));
        QMetaObject::invokeMethod(dialog, "accept");
    });
    PrintJob job(nullptr);
    ASSERT_TRUE(job.BeginDocument("Report", true));
    job.PrintLine("to a file", "");
    job.EndDocument();
    EXPECT_TRUE(driver.acted());
    EXPECT_EQ(PageCount(chosen), 1);
    // The chosen file takes the place of the port: nothing is written at the default port path,
    // and the one message box names the chosen file.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Told(chosen));
}

TEST_F(PdfPrinter, AJobThatWroteAFileSaysWhereOnce) {
    PrintJob job(nullptr);
    ASSERT_TRUE(job.BeginDocument("Empty", false));
    job.EndDocument();
    EXPECT_TRUE(boxes.shown.empty()) << "nothing was written";

    ASSERT_TRUE(job.BeginDocument("Cancelled", false));
    job.PrintLine("cancelled line", "");
    QMetaObject::invokeMethod(job.AbortWindow()->CancelButton(), &QPushButton::click,
                              Qt::QueuedConnection);
    job.PrintLine("after cancel", "");
    job.EndDocument();
    EXPECT_TRUE(boxes.shown.empty()) << "the file was removed";

    ASSERT_TRUE(job.BeginDocument("Report", false));
    job.PrintLine("a line", "");
    EXPECT_TRUE(boxes.shown.empty()) << "not before the job ends";
    job.EndDocument();
    // An empty job and a cancelled one both ended without a box, so the single box appears only
    // for a job that leaves a file, and only at EndDocument.
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, Told(pdf));
    EXPECT_EQ(boxes.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes.shown[0].style, unsigned{MB_OK | MB_ICONINFORMATION});
    EXPECT_EQ(PageCount(pdf), 1);
}

TEST_F(PdfPrinter, ThePageChosenInSetupIsThePageOfTheNextJobs) {
    // A printer of its own: the page chosen stays with it for the rest of the run.
    SetDefaultPrinter("Landscape PDF,PDF," + pdf);
    QWidget owner;
    owner.show();
    {
        ModalDriver driver([](QWidget* modal) {
            auto* setup = qobject_cast<PageSetupDialog*>(modal);
            ASSERT_NE(setup, nullptr);
            EXPECT_EQ(setup->windowTitle(), "Page Setup");
            EXPECT_TRUE(setup->PortraitButton()->isChecked());
            ClickAsPerson(setup->LandscapeButton());
            ASSERT_TRUE(setup->LandscapeButton()->isChecked());
            setup->PaperList()->setFocus();
            // One Up press per row above the first, from wherever the list starts, brings the
            // selection to row 0, which must be A4. One Down press then reaches Letter, so the
            // order of the list is checked along with the choice.
            for (int row = setup->PaperList()->currentIndex(); row > 0; --row) {
                KeyAsPerson(setup, Qt::Key_Up);
            }
            ASSERT_EQ(setup->PaperList()->currentText(), "A4");
            KeyAsPerson(setup, Qt::Key_Down);
            ASSERT_EQ(setup->PaperList()->currentData().toInt(), QPageSize::Letter);
            ClickAsPerson(setup->OkButton());
        });
        PrinterSetup(&owner);
        // The braces end this driver before the jobs and the second setup run; the second setup
        // gets a driver of its own.
        ASSERT_TRUE(driver.acted());
    }
    // Two jobs in turn, so the chosen page must outlast a single job.
    for (int job = 0; job < 2; ++job) {
        PrintJob printer(nullptr);
        ASSERT_TRUE(printer.BeginDocument("Report", false));
        printer.PrintLine("across", "");
        printer.EndDocument();
        // Letter is 612 by 792 points; on its side, 792 wide.
        const auto [width, height] = PageSize(pdf);
        EXPECT_NEAR(width, 792, 1) << job;
        EXPECT_NEAR(height, 612, 1) << job;
    }
    // Setup opens again on the page it chose; Cancel keeps it.
    {
        bool keptShown = false;
        ModalDriver driver([&keptShown](QWidget* modal) {
            auto* setup = qobject_cast<PageSetupDialog*>(modal);
            ASSERT_NE(setup, nullptr);
            // The reopened dialog must show landscape Letter. Portrait is then clicked and dropped
            // by Cancel, so the next job must still print across.
            keptShown = setup->LandscapeButton()->isChecked() &&
                        setup->PaperList()->currentData().toInt() == QPageSize::Letter;
            ClickAsPerson(setup->PortraitButton());
            ClickAsPerson(setup->CancelButton());
        });
        PrinterSetup(&owner);
        EXPECT_TRUE(keptShown);
    }
    PrintJob printer(nullptr);
    ASSERT_TRUE(printer.BeginDocument("Report", false));
    printer.PrintLine("still across", "");
    printer.EndDocument();
    EXPECT_GT(PageSize(pdf).first, PageSize(pdf).second);

    // Another printer keeps its own page.
    SetDefaultPrinter("Plavona PDF,PDF," + pdf);
    ASSERT_TRUE(printer.BeginDocument("Report", false));
    printer.PrintLine("upright", "");
    printer.EndDocument();
    EXPECT_LT(PageSize(pdf).first, PageSize(pdf).second);
}

}  // namespace
