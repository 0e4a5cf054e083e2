// The library information dialog: each figure in its field, formatted.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

#include "disks_fixture.h"
#include "library_ui/library_info_dialog.h"

namespace {

using LibraryInfoTest = LibraryDisksTest;

// Looks up the value label the dialog pairs with a caption. A missing label fails this
// expectation, but the helper still returns an empty string so the test goes on and the caller's
// comparison also reports the caption.
QString Shown(const LibraryInfoDialog& dialog, const char* label) {
    QLabel* value = dialog.Value(QString::fromLatin1(label));
    EXPECT_NE(value, nullptr) << label;
    return value != nullptr ? value->text() : QString();
}

// Ten songs of 270 s make 2700 s, or 45:00. Lengthening the tenth song by 7 s makes it 277 s
// (04:37) and the disc 2707 s (45:07), so the longest and shortest songs differ while the one disc
// is both average and shortest.
TEST_F(LibraryInfoTest, OneDiscOfFortyFiveMinutesSevenSecondsWithTenSongs) {
    // Ten songs of 4:30 and a little, making 45:07.
    DiscSpec disc{"Miles", "Blue", "Jazz", "Shop", 0.0, 10, 270};
    Add(disc);
    // The stored record is read back so the update is given the library's own copy as the old
    // record, with the same record number.
    DiscRecord record = Read(added[0]);
    DiscRecord longer = record;
    // Index 9 is the tenth song. The sum is widened to int, so it is cast back to the field's
    // int16_t.
    longer.songTable[9].times.lengthSec =
        static_cast<int16_t>(record.songTable[9].times.lengthSec + 7);
    ASSERT_TRUE(LibraryUpdateDisc(longer, record, added[0]).stored);

    LibraryInfoDialog dialog(nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Compact Disk Library Information");
    EXPECT_EQ(Shown(dialog, "Total Compact Disks"), "1");
    EXPECT_EQ(Shown(dialog, "Total Songs"), "10");
    EXPECT_EQ(Shown(dialog, "Cost of CD Library"), "$0.00");
    // Hours are shown unpadded, while seconds are padded to two digits ("07").
    EXPECT_EQ(Shown(dialog, "Hours"), "0");
    EXPECT_EQ(Shown(dialog, "Minutes"), "45");
    EXPECT_EQ(Shown(dialog, "Seconds"), "07");
    EXPECT_EQ(Shown(dialog, "Avg Disk Length"), "45:07");
    EXPECT_EQ(Shown(dialog, "Shortest Disk"), "45:07");
    EXPECT_EQ(Shown(dialog, "Longest Song"), "04:37");
    EXPECT_EQ(Shown(dialog, "Shortest Song"), "04:30");
    EXPECT_EQ(dialog.findChild<QPushButton*>("okButton")->text(), "O&K");
}

// Three discs of 10 songs at 300 s give 30 songs and 9000 s, which is 2 h 30 min 00 s. The costs
// add to 3 × 12.25 = $36.75.
TEST_F(LibraryInfoTest, HoursAndCostsAddUpOverTheDiscs) {
    for (int k = 0; k < 3; ++k) {
        Add({"Artist", "Title " + std::to_string(k), "Jazz", "Shop", 12.25, 10, 300});
    }
    LibraryInfoDialog dialog(nullptr);
    EXPECT_EQ(Shown(dialog, "Total Compact Disks"), "3");
    EXPECT_EQ(Shown(dialog, "Total Songs"), "30");
    EXPECT_EQ(Shown(dialog, "Cost of CD Library"), "$36.75");
    EXPECT_EQ(Shown(dialog, "Hours"), "2");
    EXPECT_EQ(Shown(dialog, "Minutes"), "30");
    EXPECT_EQ(Shown(dialog, "Seconds"), "00");
}

// With no discs, every length field is expected to read 00:00, and the counts and cost read zero.
TEST_F(LibraryInfoTest, AnEmptyLibraryShowsZeroAverages) {
    LibraryInfoDialog dialog(nullptr);
    EXPECT_EQ(Shown(dialog, "Total Compact Disks"), "0");
    EXPECT_EQ(Shown(dialog, "Total Songs"), "0");
    EXPECT_EQ(Shown(dialog, "Cost of CD Library"), "$0.00");
    for (const char* label : {"Avg Disk Length", "Avg Song Length", "Shortest Disk", "Longest Disk",
                              "Shortest Song", "Longest Song"}) {
        EXPECT_EQ(Shown(dialog, label), "00:00") << label;
    }
}

// A screen reader hears each figure labelled by its caption ("Total Compact Disks, 300"), not
// the caption a second time.
TEST_F(LibraryInfoTest, EachFigureIsReadAsItselfLabelledByItsCaption) {
    for (int k = 0; k < 3; ++k) {
        Add({"Artist", "Title " + std::to_string(k), "Jazz", "Shop", 2.5, 4, 100});
    }
    // Three discs at 2.50 each make the $7.50 checked at the end.
    LibraryInfoDialog dialog(nullptr);
    const char* captions[] = {"Total Compact Disks",
                              "Total Songs",
                              "Cost of CD Library",
                              "Hours",
                              "Minutes",
                              "Seconds",
                              "Avg Disk Length",
                              "Avg Song Length",
                              "Shortest Disk",
                              "Longest Disk",
                              "Shortest Song",
                              "Longest Song"};
    for (const char* caption : captions) {
        QLabel* figure = dialog.Value(QString::fromLatin1(caption));
        ASSERT_NE(figure, nullptr) << caption;
        // Each figure's accessible Name must be its own text, and it must have exactly one Label
        // relation, whose Name is the caption.
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(figure);
        ASSERT_NE(reader, nullptr);
        EXPECT_EQ(reader->text(QAccessible::Name), figure->text()) << caption;
        const auto labels = reader->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1) << caption;
        EXPECT_EQ(labels.front().first->text(QAccessible::Name), caption);
    }
    // Spot checks with real values, so an empty Name cannot pass by matching an empty label text.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.Value("Total Compact Disks"))
                  ->text(QAccessible::Name),
              "3");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(dialog.Value("Cost of CD Library"))
                  ->text(QAccessible::Name),
              "$7.50");
}

}  // namespace
