// The Add a Tool and Delete a Tool dialogs on their own: Browse, the limits of the edits, and what
// OK and Cancel hand back.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <filesystem>

#include "support/modal_driver.h"
#include "support/template_checks.h"
#include "tools/add_tool_dialog.h"
#include "tools/delete_tool_dialog.h"
#include "tools/file_dialog.h"
#include "tools_fixture.h"

namespace {

// Two empty executable files in a lower-case folder named by the process id.
class AddToolBrowse : public ::testing::Test {
  protected:
    void SetUp() override {
        // Lower case, so paths the dialog returns in lower case can equal root plus a name.
        root = QDir::cleanPath(QDir::tempPath()).toLower() + "/plavona-add-tool-" +
               QString::number(getpid());
        ASSERT_TRUE(QDir().mkpath(root));
        for (const char* name : {"mytool", "player.sh"}) {
            QFile file(root + "/" + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.close();
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        }
    }
    void TearDown() override { std::filesystem::remove_all(root.toStdString()); }

    // Clicks Browse and answers the file dialog with `typed` (Cancel when empty).
    static void Browse(AddToolDialog& dialog, const QString& typed) {
        ModalDriver driver([&](QWidget* modal) {
            auto* files = dynamic_cast<FileDialog*>(modal);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle(), "Select the program to add to the Tool Menu");
            // Browse opens its file dialog with ".EXE" as the default extension.
            EXPECT_EQ(files->DefaultExtension(), ".EXE");
            if (typed.isEmpty()) {
                files->reject();
                return;
            }
            files->FileNameEdit()->setText(typed);
            files->OkButton()->click();
        });
        dialog.BrowseButton()->click();
        EXPECT_TRUE(driver.acted());
    }

    QString root;
};

// Traced for the second case: "/tmp/plavona-add-tool-123" becomes
// "/tmp/PLAVONA-ADD-TOOL-123/Player.SH", yet the path comes back as root + "/player.sh" and the
// menu text as "PLAYER", the base name without extension in capitals. A new name gets ".exe".
TEST_F(AddToolBrowse, FillsTheMenuTextWithTheBaseNameInCapitalsAndThePathInLowerCase) {
    const struct {
        QString typed;
        QString menuText;
        QString path;
    } cases[] = {
        {root + "/mytool", "MYTOOL", root + "/mytool"},
        {root.toUpper().replace("/TMP/", "/tmp/") + "/Player.SH", "PLAYER", root + "/player.sh"},
        {root + "/newone", "NEWONE", root + "/newone.exe"},
    };
    for (const auto& c : cases) {
        AddToolDialog dialog;
        Browse(dialog, c.typed);
        EXPECT_EQ(dialog.MenuItemEdit()->text(), c.menuText) << c.typed.toStdString();
        EXPECT_EQ(dialog.ProgramEdit()->text(), c.path) << c.typed.toStdString();
    }
}

TEST_F(AddToolBrowse, CancelledBrowseLeavesTheEditsAndOnlyOkHandsTheTextsBack) {
    AddToolDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Add a Tool");
    EXPECT_EQ(dialog.BrowseButton()->text(), "&Browse..");
    dialog.MenuItemEdit()->setText("Typed");
    // A cancelled Browse leaves both edits as they were.
    Browse(dialog, QString());
    EXPECT_EQ(dialog.MenuItemEdit()->text(), "Typed");
    EXPECT_EQ(dialog.ProgramEdit()->text(), "");

    dialog.MenuItemEdit()->setText(QString(25, 'M'));
    dialog.ProgramEdit()->setText(QString(100, 'p'));
    // MenuText holds nothing until OK is clicked.
    EXPECT_TRUE(dialog.MenuText().isEmpty());
    dialog.findChild<QPushButton*>("okButton")->click();
    // OK cuts the menu text to 18 characters and the program path to 79: 25 M's give 18, and 100
    // p's give 79.
    EXPECT_EQ(dialog.MenuText(), QString(18, 'M'));
    EXPECT_EQ(dialog.ProgramPath(), QString(79, 'p'));
    ExpectReachableByName(dialog);
}

// The tools are listed in the order given, not sorted, so ZED stays first.
TEST(DeleteToolDialog, ListsTheToolsUnsortedAndOkNamesTheSelectedOne) {
    const QStringList tools = {"ZED", "ALPHA", "MID"};
    {
        DeleteToolDialog dialog(nullptr, tools);
        EXPECT_EQ(dialog.windowTitle(), "Delete a Tool");
        ASSERT_EQ(dialog.ToolList()->count(), 3);
        EXPECT_EQ(dialog.ToolList()->item(0)->text(), "ZED");
        dialog.ToolList()->setCurrentRow(1);
        dialog.findChild<QPushButton*>("okButton")->click();
        EXPECT_TRUE(dialog.Selected());
        // SelectedIndex counts from 1: row 1, ALPHA, gives 2.
        EXPECT_EQ(dialog.SelectedIndex(), 2);
        EXPECT_EQ(dialog.SelectedText(), "ALPHA");
        ExpectReachableByName(dialog);
    }
    // OK with no row selected and Cancel with a row selected both leave nothing chosen and an
    // empty text.
    for (const char* button : {"okButton", "cancelButton"}) {
        DeleteToolDialog dialog(nullptr, tools);  // nothing selected, or cancelled
        if (QString(button) == "cancelButton") {
            dialog.ToolList()->setCurrentRow(0);
        }
        dialog.findChild<QPushButton*>(button)->click();
        EXPECT_FALSE(dialog.Selected()) << button;
        EXPECT_EQ(dialog.SelectedText(), "") << button;
    }
}

}  // namespace
