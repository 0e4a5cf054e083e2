// The disk title pane: place, the 29-character edits, Tab between them, Enter and Escape.
#include <gtest/gtest.h>

#include "library_ui/disk_title_edit.h"
#include "library_ui/disk_title_pane.h"
#include "list_host.h"

namespace {

// Each test calls Make first. The pane is created for host_ and the host's area is then shown, so
// the focus and painting checks act on visible widgets.
class DiskTitlePaneTest : public ::testing::Test {
  protected:
    // The texts reach the pane through a DiskTitleTransfer rather than being set on the edits. The
    // empty defaults stand for a disc the library does not hold.
    void Make(const std::string& artist = {}, const std::string& title = {}) {
        DiskTitleTransfer transfer;
        transfer.SetArtist(artist);
        transfer.SetTitle(title);
        pane_ = new DiskTitlePane(host_, transfer);
        host_.Area()->show();
    }
    // Focus is read from the host area's window, since Enter and Escape hand it to the area itself
    // rather than to the pane.
    QWidget* Focused() { return host_.Area()->focusWidget(); }

    ListHost host_{1};
    DiskTitlePane* pane_ = nullptr;
};

TEST_F(DiskTitlePaneTest, SitsAboveTheSongListWithItsTwoEditsNamedByTheirLabels) {
    Make("Miles Davis", "Kind of Blue");
    // The edits are the same width, 195, and the title edit starts 7 pixels after the artist edit
    // ends (5 + 195 = 200, then 207).
    EXPECT_EQ(pane_->geometry(), QRect(29, 104, 412, 51));
    EXPECT_EQ(pane_->ArtistEdit()->geometry(), QRect(5, 20, 195, 24));
    EXPECT_EQ(pane_->TitleEdit()->geometry(), QRect(207, 20, 195, 24));
    EXPECT_EQ(pane_->ArtistEdit()->accessibleName(), "Artist");
    EXPECT_EQ(pane_->TitleEdit()->accessibleName(), "Title");
    EXPECT_EQ(pane_->Transfer().Artist(), "Miles Davis");
    EXPECT_EQ(pane_->Transfer().Title(), "Kind of Blue");
}

TEST_F(DiskTitlePaneTest, ADiscNotInTheLibraryShowsEmptyEdits) {
    Make();
    EXPECT_EQ(pane_->ArtistEdit()->text(), "");
    EXPECT_EQ(pane_->TitleEdit()->text(), "");
}

TEST_F(DiskTitlePaneTest, TheThirtiethCharacterIsRefusedInBothEdits) {
    Make();
    for (DiskTitleEdit* edit : {pane_->ArtistEdit(), pane_->TitleEdit()}) {
        // Thirty characters are typed. Each edit keeps 29, and the artist check after the loop
        // shows that the transfer holds the same 29.
        Type(edit, QString(30, QChar('a')));
        EXPECT_EQ(edit->text().size(), 29);
    }
    EXPECT_EQ(pane_->Transfer().Artist(), std::string(29, 'a'));
}

TEST_F(DiskTitlePaneTest, TabAndShiftTabSwitchBetweenTheEdits) {
    Make();
    pane_->ArtistEdit()->setFocus();
    // Tab from the title edit wraps back to the artist edit instead of leaving the pane, and
    // Backtab wraps the other way.
    PressKey(pane_->ArtistEdit(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), pane_->TitleEdit());
    PressKey(pane_->TitleEdit(), Qt::Key_Tab);
    EXPECT_EQ(Focused(), pane_->ArtistEdit());
    PressKey(pane_->ArtistEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), pane_->TitleEdit());
    PressKey(pane_->TitleEdit(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), pane_->ArtistEdit());
}

TEST_F(DiskTitlePaneTest, EnterAndEscapeGiveTheFocusToThePlayerAndKeepTheText) {
    Make();
    int returned = 0;
    // returned counts across all four key-and-edit pairs, so each press must raise the host's
    // focusReturned by exactly one.
    for (int key : {Qt::Key_Return, Qt::Key_Escape}) {
        for (DiskTitleEdit* edit : {pane_->ArtistEdit(), pane_->TitleEdit()}) {
            edit->setFocus();
            Type(edit, QStringLiteral("M"));
            // The text is taken after typing, so the check shows that the key keeps the typed text
            // rather than restoring an older one.
            const QString before = edit->text();
            PressKey(edit, key);
            EXPECT_EQ(host_.focusReturned, ++returned);
            EXPECT_EQ(Focused(), host_.Area());
            EXPECT_EQ(edit->text(), before);
        }
    }
}

TEST_F(DiskTitlePaneTest, PaintsItsGrayStripWithTheBevel) {
    Make();
    const QImage picture = pane_->grab().toImage();
    EXPECT_EQ(picture.pixelColor(0, 0), QColor(0, 0, 0));
    EXPECT_EQ(picture.pixelColor(1, 20), QColor(192, 192, 192));
    EXPECT_EQ(picture.pixelColor(409, 20), QColor(0, 0, 0));
    // (203, 30) lies in the 7-pixel gap between the two edits, from x 200 to 207.
    EXPECT_EQ(picture.pixelColor(203, 30), QColor(128, 128, 128));
}

}  // namespace
