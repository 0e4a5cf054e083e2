// The disks window as the player holds it: made hidden, the focus at its first showing, the disc
// last edited, and closing with a dialog open.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "disks_fixture.h"
#include "library_ui/disk_edit_dialog.h"
#include "library_ui/program_disks_window.h"

namespace {

// Two discs are added before the window is made. The window owns a DisksHost of its own, given the
// same record count as the fixture's host.
class ProgramDisks : public LibraryDisksTest {
  protected:
    void SetUp() override {
        LibraryDisksTest::SetUp();
        Add({"Miles", "Blue"});
        Add({"Nina", "Wild"});
        auto owned = std::make_unique<DisksHost>();
        owned->recordCount = host.recordCount;
        disks = std::make_unique<ProgramDisksWindow>(std::move(owned));
    }
    std::unique_ptr<ProgramDisksWindow> disks;
};

// Create makes the window without showing it. The top-level is shown before Show so that focus can
// land, and processEvents lets the focus settle. Either focus check is accepted.
TEST_F(ProgramDisks, MadeHiddenInTheMiddleAreaAndShownWithTheFocus) {
    EXPECT_FALSE(disks->Exists());
    disks->Create(8);
    ASSERT_TRUE(disks->Exists());
    EXPECT_FALSE(disks->Showing());
    EXPECT_EQ(disks->Window()->RowsShown(), 8);
    disks->Window()->window()->show();
    disks->Show();
    EXPECT_TRUE(disks->Showing());
    QApplication::processEvents();
    EXPECT_TRUE(disks->Window()->hasFocus() || QApplication::focusWidget() == disks->Window());
    disks->Hide();
    EXPECT_FALSE(disks->Showing());
    disks->Window()->window()->hide();
}

// grab lays the rows out before the click. The click opens the first disc, as the checks on
// added[0] show. LastEdited reports the artist and title as they were when opened, not the text
// typed since.
TEST_F(ProgramDisks, TheLastEditedDiscIsNamedAsItWasOpened) {
    disks->Create(6);
    EXPECT_FALSE(disks->LastEdited().has_value());
    disks->Window()->grab();
    disks->Window()->OpenAt({100, 26 + 5});
    ASSERT_NE(disks->Window()->EditDialog(), nullptr);
    disks->Window()->EditDialog()->ArtistEdit()->setText("Miles Davis");
    const std::optional<EditedDisc> edited = disks->LastEdited();
    ASSERT_TRUE(edited.has_value());
    EXPECT_EQ(edited->artist, "Miles");
    EXPECT_EQ(edited->title, "Blue");
    EXPECT_EQ(edited->recordNumber, added[0]);
}

// Close destroys the open dialog (the QPointer goes null) and leaves the change count as it was,
// so the typed artist is not stored. It also clears LastEdited. A window created again has no
// dialog.
TEST_F(ProgramDisks, ClosingTakesAnOpenDialogWithItUnsaved) {
    disks->Create(8);
    disks->Window()->grab();
    disks->Window()->OpenAt({100, 26 + 5});
    QPointer<DiskEditDialog> dialog = disks->Window()->EditDialog();
    ASSERT_FALSE(dialog.isNull());
    dialog->ArtistEdit()->setText("Changed");
    const uint64_t before = LibraryChangeCount();
    disks->Close();
    EXPECT_FALSE(disks->Exists());
    EXPECT_TRUE(dialog.isNull());
    EXPECT_EQ(LibraryChangeCount(), before);
    EXPECT_FALSE(disks->LastEdited().has_value());
    disks->Create(8);
    EXPECT_EQ(disks->Window()->EditDialog(), nullptr);
}

}  // namespace
