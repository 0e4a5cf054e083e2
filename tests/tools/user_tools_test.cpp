// The user's tools: loading them into the Tools popup, adding and deleting them through their
// dialogs, and starting them.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWidget>

#include "support/modal_driver.h"
#include "tools/add_tool_dialog.h"
#include "tools/delete_tool_dialog.h"
#include "tools/user_tools.h"
#include "tools_fixture.h"

namespace {

using Items = std::vector<std::pair<int, QString>>;

// Built on ToolsTest: its own Windows directory holding PLAVONA.INI, the CDPLAYER menu and every
// message box recorded.
class UserToolsTest : public ToolsTest {
  protected:
    // Runs AddTool with `menuText` and `path` typed into the dialog and OK clicked, or Cancel
    // when `ok` is false. An OK that the dialog refuses leaves it open: Cancel then closes it,
    // and the result is false.
    bool Add(UserTools& tools, const QString& menuText, const QString& path, bool ok = true) {
        bool closedByOk = false;
        ModalDriver driver([&](QWidget* modal) {
            auto* dialog = dynamic_cast<AddToolDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // keyClicks appends to what the edits hold; the dialog opens with both empty.
            QTest::keyClicks(dialog->MenuItemEdit(), menuText);
            QTest::keyClicks(dialog->ProgramEdit(), path);
            auto* cancel = dialog->findChild<QPushButton*>("cancelButton");
            if (ok) {
                QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
                // The dialog hides only when OK accepts; a refused OK leaves it visible.
                closedByOk = !dialog->isVisible();
            }
            // Reached both after Cancel is asked for and after a refused OK, so AddTool always
            // gets its dialog closed.
            if (dialog->isVisible()) {
                QTest::mouseClick(cancel, Qt::LeftButton);
            }
        });
        // AddTool shows the dialog modally and then updates the menu and PLAVONA.INI.
        tools.AddTool(*menu);
        EXPECT_TRUE(driver.acted());
        // False both for Cancel and for a refused OK.
        return closedByOk;
    }
    // Runs DeleteTool choosing `menuText` in the list; the list's texts are returned.
    QStringList Delete(UserTools& tools, const QString& menuText) {
        QStringList listed;
        ModalDriver driver([&](QWidget* modal) {
            auto* dialog = dynamic_cast<DeleteToolDialog*>(modal);
            ASSERT_NE(dialog, nullptr);
            // Every row is read; a row whose text equals menuText is selected, and with none equal
            // nothing is selected.
            for (int row = 0; row < dialog->ToolList()->count(); ++row) {
                listed << dialog->ToolList()->item(row)->text();
                if (listed.back() == menuText) {
                    dialog->ToolList()->setCurrentRow(row);
                }
            }
            // OK is clicked even when no row was selected.
            dialog->findChild<QPushButton*>("okButton")->click();
        });
        tools.DeleteTool(*menu);
        EXPECT_TRUE(driver.acted());
        return listed;
    }

    QWidget owner;
};

const QString kAdd = QStringLiteral("&Add a Tool...");
const QString kDelete = QStringLiteral("&Delete a Tool...");

// A tool's command is 936 plus its slot: slot 1 is 937 and slot 4 is 940, while Add a Tool is 936
// and Delete a Tool 942.
TEST_F(UserToolsTest, DefinedSlotsGoInFrontOfAddATool) {
    WriteTool(1, "CALC", "/usr/bin/calc");
    WriteTool(2, "NOPATH", "");  // named but without a program: not loaded
    WriteTool(4, "A VERY LONG MENU TEXT", "/usr/bin/long");
    UserTools tools(FixedOwner(&owner));
    tools.FillToolsMenu(*menu);
    // The long name is cut to its first 18 characters, "A VERY LONG MENU T".
    const Items expected = {
        {937, "CALC"}, {940, "A VERY LONG MENU T"}, {936, kAdd}, {942, kDelete}};
    EXPECT_EQ(MoreTools(*menu), expected);
    // The slot named without a program is not counted.
    EXPECT_EQ(tools.Slots().Count(), 2);

    // Filling a menu again, or the other menu, gives the same items once.
    tools.FillToolsMenu(*menu);
    EXPECT_EQ(MoreTools(*menu), expected);
    // CDPLAYDB is another menu resource; the same tools go into it.
    const std::unique_ptr<MenuModel> other = LoadMenuResource("CDPLAYDB");
    tools.FillToolsMenu(*other);
    EXPECT_EQ(MoreTools(*other), expected);
}

TEST_F(UserToolsTest, FiveToolsHideAddAToolAndDeletingOneBringsItBackBeforeDelete) {
    const char* names[] = {"ONE", "TWO", "THREE", "FOUR", "FIVE"};
    for (int k = 1; k <= 5; ++k) {
        WriteTool(k, names[k - 1], "/usr/bin/tool" + std::to_string(k));
    }
    UserTools tools(FixedOwner(&owner));
    tools.FillToolsMenu(*menu);
    // With all five slots used the Add a Tool item is removed, leaving five tools and Delete a
    // Tool.
    EXPECT_FALSE(menu->Contains(kAddToolItem));
    EXPECT_EQ(MoreTools(*menu).size(), 6u);

    {
        // With five tools, Add a Tool opens no dialog.
        ModalDriver noDialog([](QWidget* modal) { modal->close(); });
        tools.AddTool(*menu);
        // Add a Tool with five tools returns without showing a dialog.
        EXPECT_FALSE(noDialog.acted());
    }

    // The delete list shows the tools in slot order.
    EXPECT_EQ(Delete(tools, "THREE"), QStringList({"ONE", "TWO", "THREE", "FOUR", "FIVE"}));
    const Items expected = {{937, "ONE"},  {938, "TWO"}, {940, "FOUR"},
                            {941, "FIVE"}, {936, kAdd},  {942, kDelete}};
    // Add a Tool comes back after the tools and before Delete a Tool.
    EXPECT_EQ(MoreTools(*menu), expected);
    EXPECT_EQ(tools.Slots().Count(), 4);
    // The deleted slot keeps both keys, empty.
    EXPECT_EQ(ReadKey("Tool3Name"), "");
    EXPECT_EQ(ReadKey("Tool3Path"), "");

    // The fifth tool takes the item away again.
    Add(tools, "SIX", "/usr/bin/six");
    const Items full = {{937, "ONE"},  {938, "TWO"}, {940, "FOUR"},
                        {941, "FIVE"}, {939, "SIX"}, {942, kDelete}};
    EXPECT_EQ(MoreTools(*menu), full);
    EXPECT_EQ(tools.Slots().Count(), 5);
}

TEST_F(UserToolsTest, AddingAfterDeletingSlotTwoOfThreeReusesItAtTheEndOfTheTools) {
    WriteTool(1, "ONE", "/usr/bin/one");
    WriteTool(2, "TWO", "/usr/bin/two");
    WriteTool(3, "THREE", "/usr/bin/three");
    UserTools tools(FixedOwner(&owner));
    tools.FillToolsMenu(*menu);
    Delete(tools, "TWO");
    // The first free slot is 2, so NEW takes command 938 and is written to Tool2Name and
    // Tool2Path, arguments included.
    Add(tools, "NEW", "/usr/bin/new --flag");
    const Items expected = {
        {937, "ONE"}, {939, "THREE"}, {938, "NEW"}, {936, kAdd}, {942, kDelete}};
    EXPECT_EQ(MoreTools(*menu), expected);
    EXPECT_EQ(ReadKey("Tool2Name"), "NEW");
    EXPECT_EQ(ReadKey("Tool2Path"), "/usr/bin/new --flag");

    // At the next start the tools come back in slot order.
    UserTools restarted(FixedOwner(&owner));
    const std::unique_ptr<MenuModel> fresh = LoadMenuResource("CDPLAYER");
    // A fresh menu filled by a new UserTools lists the tools by slot number.
    restarted.FillToolsMenu(*fresh);
    const Items inSlotOrder = {
        {937, "ONE"}, {938, "NEW"}, {939, "THREE"}, {936, kAdd}, {942, kDelete}};
    EXPECT_EQ(MoreTools(*fresh), inSlotOrder);
}

TEST_F(UserToolsTest, AddWithoutBothTextsOrCancelledChangesNothing) {
    const struct {
        const char* menuText;
        const char* path;
        bool ok;
    } cases[] = {{"", "/usr/bin/x", true}, {"X", "", true}, {"X", "/usr/bin/x", false}};
    for (const auto& c : cases) {
        UserTools tools(FixedOwner(&owner));
        tools.FillToolsMenu(*menu);
        const Items before = MoreTools(*menu);
        Add(tools, c.menuText, c.path, c.ok);
        EXPECT_EQ(MoreTools(*menu), before) << c.menuText << " " << c.path;
        // "<missing>" is ReadKey's default, so no Tool1 key was ever written.
        EXPECT_EQ(ReadKey("Tool1Name"), "<missing>");
    }
}

// Typed texts lose the blanks at their ends, as the settings file would lose them; a text that is
// nothing but blanks is refused with a message, and nothing is written.
TEST_F(UserToolsTest, BlanksAtTheEndsAreTrimmedAndABlankTextIsRefused) {
    const struct {
        const char* menuText;
        const char* path;
        const char* storedName;  // nullptr: refused
        const char* storedPath;
    } cases[] = {
        {"Editor ", " /usr/bin/ed ", "Editor", "/usr/bin/ed"},
        {"  Vi", "/usr/bin/vi", "Vi", "/usr/bin/vi"},
        {"   ", "/usr/bin/x", nullptr, nullptr},
        {"", "/usr/bin/x", nullptr, nullptr},
        {"X", "   ", nullptr, nullptr},
        {"X", "", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.menuText << "\" \"" << c.path << '"');
        // Each case gets its own Windows directory, so a refused case after a stored one still
        // finds no Tool1 keys, not the empty ones left by the delete below.
        ScopedWindowsDirectory own;
        // Boxes from earlier cases are dropped so each case counts only its own.
        boxes.shown.clear();
        UserTools tools(FixedOwner(&owner));
        tools.FillToolsMenu(*menu);
        const Items before = MoreTools(*menu);
        // A refused OK shows the message and leaves the dialog open; Add then cancels it and
        // returns false.
        const bool closed = Add(tools, c.menuText, c.path);
        if (c.storedName == nullptr) {
            EXPECT_FALSE(closed);
            ASSERT_EQ(boxes.shown.size(), 1u);
            EXPECT_EQ(boxes.shown[0].text, "A tool needs a Menu Item and a Program to add.");
            EXPECT_EQ(boxes.shown[0].caption, "Plavona Message");
            EXPECT_EQ(MoreTools(*menu), before);
            EXPECT_EQ(ReadKey("Tool1Name"), "<missing>");
            EXPECT_EQ(ReadKey("Tool1Path"), "<missing>");
            continue;
        }
        EXPECT_TRUE(closed);
        EXPECT_TRUE(boxes.shown.empty());
        EXPECT_EQ(ReadKey("Tool1Name"), c.storedName);
        EXPECT_EQ(ReadKey("Tool1Path"), c.storedPath);
        // The slot holds the trimmed text, as the file does.
        EXPECT_EQ(tools.Slots().Slot(1).menuText, c.storedName);
        // The tool is deleted at once, not only after the next start.
        EXPECT_EQ(Delete(tools, c.storedName), QStringList{c.storedName});
        EXPECT_EQ(ReadKey("Tool1Name"), "");
        EXPECT_EQ(MoreTools(*menu), before);
    }
}

// Slot 1 has a name but no program, so it is not on the menu, yet it is still taken: WHOLE goes to
// slot 2, command 938, and slot 1 keeps its name.
TEST_F(UserToolsTest, ANameWithoutAPathStillTakesItsSlot) {
    WriteTool(1, "HALF", "");
    UserTools tools(FixedOwner(&owner));
    tools.FillToolsMenu(*menu);
    Add(tools, "WHOLE", "/usr/bin/whole");
    const Items expected = {{938, "WHOLE"}, {936, kAdd}, {942, kDelete}};
    EXPECT_EQ(MoreTools(*menu), expected);
    EXPECT_EQ(ReadKey("Tool1Name"), "HALF");
}

// With no tools Delete a Tool shows an information box owned by the owner widget and no dialog.
TEST_F(UserToolsTest, DeleteWithNoToolsShowsItsMessageAndNoDialog) {
    UserTools tools(FixedOwner(&owner));
    tools.FillToolsMenu(*menu);
    ModalDriver noDialog([](QWidget* modal) { modal->close(); });
    tools.DeleteTool(*menu);
    EXPECT_FALSE(noDialog.acted());
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, "The are no user-defined tools");
    EXPECT_EQ(boxes.shown[0].caption, "Plavona Message");
    EXPECT_EQ(boxes.shown[0].style, unsigned{MB_OK | MB_ICONINFORMATION});
    EXPECT_TRUE(boxes.shown[0].hasOwner);
}

// Delete compares the chosen text with the full name in the file, so the 18-character menu text
// matches no slot and nothing is deleted.
TEST_F(UserToolsTest, DeletingANameTheFileHoldsLongerDoesNothing) {
    // The menu shows the name cut to 18 characters, which the file does not hold.
    WriteTool(1, "A VERY LONG MENU TEXT", "/usr/bin/long");
    UserTools tools(FixedOwner(&owner));
    tools.FillToolsMenu(*menu);
    const Items before = MoreTools(*menu);
    Delete(tools, "A VERY LONG MENU T");
    EXPECT_EQ(MoreTools(*menu), before);
    EXPECT_EQ(ReadKey("Tool1Name"), "A VERY LONG MENU TEXT");
}

TEST_F(UserToolsTest, AToolThatCannotStartIsReportedAndStays) {
    WriteTool(1, "GONE", "/no/such/program --option");
    WriteTool(2, "TRUE", "/bin/true");
    UserTools tools(FixedOwner(&owner));
    tools.FillToolsMenu(*menu);
    // Command 938 is slot 2, /bin/true, which starts without any message.
    tools.RunTool(938);
    EXPECT_TRUE(boxes.shown.empty());
    tools.RunTool(937);
    ASSERT_EQ(boxes.shown.size(), 1u);
    // The message holds the whole command line, arguments included.
    EXPECT_EQ(boxes.shown[0].text, "/no/such/program --option");
    EXPECT_EQ(boxes.shown[0].caption, "Failed to execute the program");
    EXPECT_EQ(boxes.shown[0].style, unsigned{MB_OK | MB_ICONSTOP});
    // A tool that fails to start stays on the menu.
    EXPECT_TRUE(menu->Contains(937));
}

}  // namespace
