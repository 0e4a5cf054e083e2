// The choice among several releases, driven with the mouse and the keyboard.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "lookup/ui/release_choice_dialog.h"
#include "support/modal_driver.h"

namespace {

std::vector<FoundRelease> ThreeReleases() {
    // Three releases by "Ella" with 11, 12 and 13 tracks, so the third row's track column reads
    // "13".
    std::vector<FoundRelease> releases(3);
    const char* titles[] = {"Original", "Reissue", "Box"};
    for (size_t i = 0; i < releases.size(); ++i) {
        releases[i].artist = QStringLiteral("Ella");
        releases[i].title = QString::fromLatin1(titles[i]);
        releases[i].trackCount = 11 + static_cast<int>(i);
    }
    return releases;
}

// Each case acts on the modal dialog through ModalDriver while ChooseRelease waits. The returned
// index, or nullopt for Cancel and Escape, is compared with the expected one.
TEST(ReleaseChoiceDialog, RowsPickedByMouseOrKeysOrNone) {
    struct Case {
        const char* name;
        std::function<void(ReleaseChoiceDialog*)> act;
        std::optional<size_t> expected;
    };
    const Case cases[] = {
        {"double-click the third row",
         [](ReleaseChoiceDialog* d) {
             QTreeWidget* list = d->List();
             // The click and double click both land on the centre of the third row's rectangle, so
             // the expected index is 2.
             const QPoint at = list->visualItemRect(list->topLevelItem(2)).center();
             QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
         },
         2},
        {"down arrow and Enter",
         [](ReleaseChoiceDialog* d) {
             d->List()->setFocus();
             // Down moves from the first row to the second, so Enter on the dialog returns index
             // 1.
             QTest::keyClick(d->List(), Qt::Key_Down);
             QTest::keyClick(d, Qt::Key_Return);
         },
         1},
        {"Use at once takes the first",
         [](ReleaseChoiceDialog* d) { QTest::mouseClick(d->UseButton(), Qt::LeftButton); }, 0},
        {"Cancel",
         [](ReleaseChoiceDialog* d) { QTest::mouseClick(d->CancelButton(), Qt::LeftButton); },
         std::nullopt},
        {"Escape", [](ReleaseChoiceDialog* d) { QTest::keyClick(d, Qt::Key_Escape); },
         std::nullopt},
    };
    for (const Case& c : cases) {
        ModalDriver driver([&](QWidget* modal) {
            auto* dialog = dynamic_cast<ReleaseChoiceDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            c.act(dialog);
        });
        EXPECT_EQ(ChooseRelease(ThreeReleases(), nullptr), c.expected) << c.name;
        // acted() confirms the driver's action reached the dialog, rather than ChooseRelease
        // returning without it.
        EXPECT_TRUE(driver.acted()) << c.name;
    }
}

TEST(ReleaseChoiceDialog, ShowsWhatTellsReleasesApartAndNamesItsControls) {
    ReleaseChoiceDialog dialog(ThreeReleases(), nullptr);
    // Columns by number: 1 is the title, 3 the country and 4 the track count.
    EXPECT_EQ(dialog.List()->headerItem()->text(3), "Country");
    EXPECT_EQ(dialog.List()->topLevelItem(1)->text(1), "Reissue");
    EXPECT_EQ(dialog.List()->topLevelItem(2)->text(4), "13");
    EXPECT_EQ(dialog.List()->accessibleName(), "Disks found online");
    EXPECT_EQ(dialog.UseButton()->accessibleName(), "Use");
    EXPECT_EQ(dialog.CancelButton()->accessibleName(), "Cancel");
}

}  // namespace
