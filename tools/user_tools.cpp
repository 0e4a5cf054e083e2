/*
 * Implements the Tools menu over a ToolSlots store: the constructor loads the slots once,
 * FillToolsMenu rebuilds a menu's items from them, and AddTool and DeleteTool run a dialog, change
 * a slot and patch the given menu to match. The slots are the only state the four methods share.
 * The item for slot k is ToolCommand(k), always inserted just before the Add item, so tools appear
 * in slot order above it. The Add item is removed once kToolSlotCount slots are used and put back
 * when one is deleted.
 */
#include "tools/user_tools.h"

#include <QStringList>
#include <utility>

#include "platform/menu_commands.h"
#include "platform/menu_model.h"
#include "platform/message_box.h"
#include "platform/win_exec.h"
#include "tools/add_tool_dialog.h"
#include "tools/delete_tool_dialog.h"

namespace {

constexpr char kAddToolText[] = "&Add a Tool...";

}  // namespace

UserTools::UserTools(OwnerWindow owner) : owner_(std::move(owner)) {
    slots_.Load();
}

// Builds the items afresh, so that a menu filled before (the other of the player's two menus)
// comes out the same as a new one.
void UserTools::FillToolsMenu(MenuModel& menu) {
    // Every tool command is removed first, so items left from an earlier fill are not doubled.
    for (int command = kFirstToolItem; command <= kLastToolItem; ++command) {
        menu.Delete(command);
    }
    if (!menu.Contains(kAddToolItem)) {
        menu.InsertBefore(kDeleteToolItem, kAddToolItem, QString::fromLatin1(kAddToolText));
    }
    // Each defined slot goes directly in front of the Add item in turn, so slot 1 ends up topmost
    // and the last defined slot sits just above Add.
    for (int k = 1; k <= kToolSlotCount; ++k) {
        if (slots_.Slot(k).defined) {
            menu.InsertBefore(kAddToolItem, ToolCommand(k), slots_.Slot(k).menuText);
        }
    }
    // The Add item is inserted above even when it is about to go, because it is the anchor the
    // tool items are placed before.
    if (slots_.Count() >= kToolSlotCount) {
        menu.Delete(kAddToolItem);
    }
}

void UserTools::AddTool(MenuModel& menu) {
    if (slots_.Count() >= kToolSlotCount) {
        return;
    }
    AddToolDialog dialog(owner_());
    dialog.exec();
    // An empty menu text or an empty path leaves the slots and the menu unchanged.
    if (dialog.MenuText().isEmpty() || dialog.ProgramPath().isEmpty()) {
        return;
    }
    // FreeSlot goes by the names in the file rather than by Count, so it can still find nothing
    // when a name without a path holds a slot.
    const std::optional<int> k = slots_.FreeSlot();
    if (!k) {
        return;
    }
    slots_.Define(*k, dialog.MenuText(), dialog.ProgramPath());
    menu.InsertBefore(kAddToolItem, ToolCommand(*k), slots_.Slot(*k).menuText);
    if (slots_.Count() >= kToolSlotCount) {
        menu.Delete(kAddToolItem);
    }
}

void UserTools::DeleteTool(MenuModel& menu) {
    if (slots_.Count() == 0) {
        MessageBox(owner_(), QStringLiteral("The are no user-defined tools"),
                   QStringLiteral("Plavona Message"), MB_OK | MB_ICONINFORMATION);
        return;
    }
    QStringList texts;
    for (int k = 1; k <= kToolSlotCount; ++k) {
        const ToolSlot& slot = slots_.Slot(k);
        // Only slots with both texts are offered. The choice is mapped back by text through
        // SlotNamed, so with duplicate names the first matching slot is the one deleted.
        if (!slot.menuText.isEmpty() && !slot.programPath.isEmpty()) {
            texts << slot.menuText;
        }
    }
    DeleteToolDialog dialog(owner_(), texts);
    dialog.exec();
    if (!dialog.Selected()) {
        return;
    }
    const std::optional<int> k = slots_.SlotNamed(dialog.SelectedText());
    if (!k) {
        return;
    }
    // With all slots full the Add item is absent, and it is restored as the anchor before the
    // deleted tool's item goes, since a slot is about to free up.
    if (slots_.Count() >= kToolSlotCount && !menu.Contains(kAddToolItem)) {
        menu.InsertBefore(kDeleteToolItem, kAddToolItem, QString::fromLatin1(kAddToolText));
    }
    menu.Delete(ToolCommand(*k));
    slots_.Clear(*k);
}

void UserTools::RunTool(int command) {
    const std::optional<int> k = ToolSlotOfCommand(command);
    if (!k || !slots_.Slot(*k).defined) {
        return;
    }
    const QString& path = slots_.Slot(*k).programPath;
    // A WinExec result of 32 or less is treated as failure, and the path becomes the message text.
    if (WinExec(path) <= 32) {
        MessageBox(owner_(), path, QStringLiteral("Failed to execute the program"),
                   MB_OK | MB_ICONSTOP);
    }
}
