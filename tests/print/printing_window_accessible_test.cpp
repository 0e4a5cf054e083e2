// The "Printing" window as a screen reader meets it while a long report goes to a PDF: found from
// the application's root by its role and name, its Cancel found by name and pressed through the
// press action, the way an assistive technology presses it.
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <string>

#include "disc/track_times.h"
#include "library/library.h"
#include "platform/message_box.h"
#include "print/library_report.h"
#include "print/print_job.h"
#include "recording_printer.h"

namespace {

constexpr int kDiscs = 4000;

// The first descendant of `parent` (breadth first) with this role and name.
QAccessibleInterface* FindAccessible(QAccessibleInterface* parent, QAccessible::Role role,
                                     const QString& name) {
    if (parent == nullptr) {
        return nullptr;
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child != nullptr && child->role() == role && child->text(QAccessible::Name) == name) {
            return child;
        }
    }
    for (int i = 0; i < parent->childCount(); ++i) {
        if (QAccessibleInterface* found = FindAccessible(parent->child(i), role, name)) {
            return found;
        }
    }
    return nullptr;
}

// The job under the report, watched: how many pages it has laid out (a page is done when the
// job's line goes back to the top), and how many it had when the cancel reached it.
class WatchedJob : public LinePrinter {
  public:
    explicit WatchedJob(PrintJob& job) : job_(job) {}

    bool BeginDocument(const std::string& name, bool toFile) override {
        return job_.BeginDocument(name, toFile);
    }
    void PrintLine(const std::string& line, const std::string& header) override {
        const int before = job_.CurrentLine();
        job_.PrintLine(line, header);
        if (job_.CurrentLine() < before) {
            ++pages;
        }
        if (job_.UserAbort() && pagesWhenCancelled < 0) {
            pagesWhenCancelled = pages;
        }
    }
    void EndDocument() override { job_.EndDocument(); }

    int pages = 0;
    int pagesWhenCancelled = -1;

  private:
    PrintJob& job_;
};

class PrintingWindowAccessible : public PrinterTest {
  protected:
    void SetUp() override {
        PrinterTest::SetUp();
        ASSERT_TRUE(LibraryStartup());
        ASSERT_EQ(LibraryOpenOrCreate(folder_.filePath("PLAVONA").toStdString()).outcome,
                  LibraryOpenOutcome::created);
        LibraryCommitsHeld batch;
        for (int n = 1; n <= kDiscs; ++n) {
            DiscRecord disc;
            disc.artist = "Artist " + std::to_string(n);
            disc.title = "Title";
            disc.songCount = 2;
            // Each disc its own first song, a frame longer than the one before.
            const int first = 75 * 180 + n;
            disc.songTable[0] = {"First song", TrackTimesOfFrames(150, first)};
            disc.songTable[1] = {"Second song", TrackTimesOfFrames(150 + first, 75 * 200)};
            ASSERT_TRUE(LibraryAddDisc(disc, TrackTableOf(disc)).stored) << n;
        }
        ASSERT_TRUE(LibraryCommit());
    }
    void TearDown() override { LibraryShutdown(); }

  private:
    QTemporaryDir folder_;
};

TEST_F(PrintingWindowAccessible, ItsCancelPressedByAScreenReaderStopsALongReport) {
    MessageBoxScript boxes;
    const std::string pdf = Path("REPORT.PDF");
    SetDefaultPrinter("Plavona PDF,PDF," + pdf);
    QWidget mainWindow;
    mainWindow.show();
    PrintJob job(&mainWindow);
    WatchedJob watched(job);

    bool firedWhilePrinting = false;
    bool pressed = false;
    QTimer reader;
    reader.setInterval(20);
    QObject::connect(&reader, &QTimer::timeout, [&] {
        firedWhilePrinting = firedWhilePrinting || job.Printing();
        QAccessibleInterface* root = QAccessible::queryAccessibleInterface(qApp);
        QAccessibleInterface* dialog =
            FindAccessible(root, QAccessible::Dialog, QStringLiteral("Printing"));
        QAccessibleInterface* cancel =
            FindAccessible(dialog, QAccessible::Button, QStringLiteral("Cancel"));
        if (cancel == nullptr || cancel->actionInterface() == nullptr) {
            return;
        }
        ASSERT_TRUE(cancel->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        cancel->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        pressed = true;
        reader.stop();
    });
    reader.start();

    PrintOptions options;
    options.optionBits = kPrintSongs | kPrintCost;
    EXPECT_TRUE(PrintLibraryReport(options, watched));
    reader.stop();

    EXPECT_TRUE(firedWhilePrinting);
    EXPECT_TRUE(pressed) << "the Printing window or its Cancel was not found";
    EXPECT_TRUE(job.UserAbort());
    EXPECT_FALSE(job.Printing());
    ASSERT_GE(watched.pagesWhenCancelled, 0);
    EXPECT_EQ(watched.pages, watched.pagesWhenCancelled);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(pdf)));
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
