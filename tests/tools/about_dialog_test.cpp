// The About box: its texts, the memory and resources figures, its icons and its raised frame.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>

#include "common_look/dialog_look.h"
#include "platform/core/memory_info.h"
#include "support/template_checks.h"
#include "tools/about_dialog.h"

namespace {

using namespace dialog_look;

// Both patterns are anchored at ^ and $, so a figure with another unit or any extra text fails the
// match itself, before the bounds below are checked.
TEST(AboutDialog, ShowsFreeMemoryInKilobytesAndFreeResourcesAsAPercentage) {
    AboutDialog about;
    const QRegularExpressionMatch memory =
        QRegularExpression(QStringLiteral("^(\\d+)k$")).match(about.FreeMemory()->text());
    // ASSERT stops the test here, so captured() is never read from a failed match; the streamed
    // text shows what the label really held.
    ASSERT_TRUE(memory.hasMatch()) << about.FreeMemory()->text().toStdString();
    const QRegularExpressionMatch resources =
        QRegularExpression(QStringLiteral("^(\\d+)%$")).match(about.FreeResources()->text());
    ASSERT_TRUE(resources.hasMatch()) << about.FreeResources()->text().toStdString();

    // Kilobytes, not bytes or megabytes: at most the machine's memory and at least a megabyte.
    const qint64 kilobytes = memory.captured(1).toLongLong();
    // The machine's total memory in bytes, divided by 1024 to compare in kilobytes: a 16 GiB
    // machine gives a ceiling of 16777216, which a figure written in bytes would pass.
    EXPECT_LE(kilobytes, SystemMemoryBytes("MemTotal") / 1024);
    EXPECT_GE(kilobytes, 1024);
    // \d+ already rules out a sign, so the percentage only needs its upper limit.
    EXPECT_LE(resources.captured(1).toInt(), 100);
}

// A screen reader hears the figures themselves, each labelled by its caption.
TEST(AboutDialog, TheFiguresAreReadLabelledByTheirCaptions) {
    AboutDialog about;
    // Each case pairs a figure label with the caption that must label it and the pattern its
    // spoken name must match.
    struct Case {
        QLabel* figure;
        const char* caption;
        const char* pattern;
    };
    for (const Case& c : {Case{about.FreeMemory(), "Free Memory", "^\\d+k$"},
                          Case{about.FreeResources(), "Free System Resources", "^\\d+%$"}}) {
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(c.figure);
        // A null interface means the label has no accessible object; ASSERT ends this iteration
        // before it is used.
        ASSERT_NE(reader, nullptr);
        // The spoken name must be the figure itself, such as "12345k", not its caption.
        const QString name = reader->text(QAccessible::Name);
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(c.pattern)).match(name).hasMatch())
            << name.toStdString();
        const auto labels = reader->relations(QAccessible::Label);
        // Exactly one Label relation per figure; the first member of the pair is the caption's
        // interface, whose name is compared below.
        ASSERT_EQ(labels.size(), 1) << c.caption;
        EXPECT_EQ(labels.front().first->text(QAccessible::Name), c.caption);
    }
}

TEST(AboutDialog, TextsIconsAndOkAsTheTemplateHasThem) {
    AboutDialog about;
    QStringList texts;
    // findChildren searches recursively, so labels inside the group boxes are collected too.
    for (QLabel* label : about.findChildren<QLabel*>()) {
        texts << label->text();
    }
    // Texts are compared whole, so the leading blanks of the second line are part of what the
    // dialog must show.
    for (const char* text :
         {"Plavona - Audio Compact Disk Player", "                and Compact Disk Library",
          "Free Memory", "Free System Resources"}) {
        EXPECT_TRUE(texts.contains(QString::fromLatin1(text))) << text;
    }
    // The icons in their order across the top.
    int lastX = -1;
    // The icons are looked up by object name; each must have a pixmap and lie strictly to the
    // right of the one before.
    for (const char* icon : {"flatdiskIcon", "brnd1Icon", "brnd2Icon", "brnd3Icon"}) {
        const QLabel* label = about.findChild<QLabel*>(icon);
        ASSERT_NE(label, nullptr) << icon;
        EXPECT_FALSE(label->pixmap().isNull()) << icon;
        // lastX starts at -1, so a first icon at x = 0 still passes.
        EXPECT_GT(label->x(), lastX) << icon;
        lastX = label->x();
    }
    EXPECT_EQ(about.findChildren<QGroupBox*>().size(), 2);
    // Without the title hint the dialog is drawn with no caption bar.
    EXPECT_FALSE(about.windowFlags() & Qt::WindowTitleHint);
    ExpectReachableByName(about);

    QPushButton* ok = about.findChild<QPushButton*>("okButton");
    // The ampersand makes K the button's mnemonic, so the shown text is OK with K underlined.
    EXPECT_EQ(ok->text(), "O&K");
    ok->click();
    // Clicking OK accepts the dialog without exec(), so result() alone shows what the button does.
    EXPECT_EQ(about.result(), QDialog::Accepted);
}

// Full gray ground, then silver lines at the top and left and black ones at the bottom and right;
// each line stops one pixel short of its end point.
TEST(AboutDialog, PaintsTheRaisedFrameOverTheGrayGround) {
    AboutDialog about;
    // grab() renders the dialog into a pixmap without showing it on screen.
    const QImage image = about.grab().toImage();
    // r and b are the width and height, so r - 1 and b - 1 are the last column and row.
    const int r = image.width();
    const int b = image.height();
    struct Pixel {
        int x, y;
        QColor colour;
    };
    // Traced: row 0 and column 0 stay gray at the top and left; silver fills row 1 from x = 1 to r
    // - 2 and row 2 from 1 to r - 3, and columns 1 and 2 down to b - 4; black fills rows b - 1 and
    // b - 2 from x = 0, row b - 3 from 1, and columns r - 1 from y = 2 and r - 2 from y = 3.
    // Column r - 3 at mid-height stays gray, so the frame is two pixels deep.
    const Pixel pixels[] = {
        {0, 0, kGray},      {0, 10, kGray},         {10, 0, kGray},
        {1, 1, kSilver},    {r - 2, 1, kSilver},    {r - 1, 1, kGray},
        {1, 2, kSilver},    {1, b - 4, kSilver},    {2, b - 4, kSilver},
        {3, 2, kSilver},    {r - 3, 2, kSilver},    {10, 10, kGray},
        {0, b - 1, kBlack}, {r - 2, b - 1, kBlack}, {0, b - 2, kBlack},
        {1, b - 3, kBlack}, {r - 2, b - 3, kBlack}, {r - 2, 3, kBlack},
        {r - 2, 2, kGray},  {r - 1, 2, kBlack},     {1, b - 2, kBlack},
        {2, b - 3, kBlack}, {r - 1, b - 1, kBlack}, {r - 3, b / 2, kGray},
    };
    for (const Pixel& p : pixels) {
        // Colours must match exactly; the coordinates in the message name the failing pixel.
        EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour) << p.x << "," << p.y;
    }
}

TEST(AboutDialog, StaticTextsAreGreenOnGray) {
    AboutDialog about;
    const QImage image = about.grab().toImage();
    // freeMemoryLabel is looked up by object name and is expected to be a caption drawn in green.
    const QLabel* label = about.findChild<QLabel*>("freeMemoryLabel");
    // mapTo(&about) turns the label's origin into dialog coordinates, which are the grabbed
    // image's coordinates.
    const QRect r(label->mapTo(&about, QPoint(0, 0)), label->size());
    int green = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // A pixel counts as green only when green is above 180 and red and blue are below 90,
            // which leaves out the gray ground and pale anti-aliased edges.
            green += c.green() > 180 && c.red() < 90 && c.blue() < 90 ? 1 : 0;
        }
    }
    // More than ten such pixels means the glyphs themselves are drawn green.
    EXPECT_GT(green, 10);
    // One pixel in from the label's bottom-right corner lies outside the text, so it must be the
    // dialog's gray ground.
    EXPECT_EQ(image.pixelColor(r.right() - 1, r.bottom() - 1), kGray);
}

}  // namespace
