/*
 * Exercises MenuBarView, which mirrors a MenuModel onto an existing QMenuBar with one QMenu per
 * popup and one QAction per command, and reports triggered commands through the callback given at
 * construction. Grayed items become disabled actions, while disabled items stay enabled and report
 * nothing. Show switches models on the same bar. The bar empties when the shown model is
 * destroyed, and the view dies with the bar. F1 inside a menu goes to the help handler. State
 * changes update an open menu in place, while added or renamed items rebuild the menus.
 */
#include "platform/menu_bar_view.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include "platform/menu_resources.h"

namespace {

// Fixture with a window, both menu models loaded from the resources, and a view on the window's
// bar whose callback collects chosen commands; the library menu is shown first.
class MenuBarOfWindow : public ::testing::Test {
  protected:
    // The callback captures this and appends to chosen, which is declared before view and so
    // outlives it.
    MenuBarOfWindow() : view(window.menuBar(), [this](int command) { chosen.push_back(command); }) {
        library = LoadMenuResource("CDPLAYER");
        noLibrary = LoadMenuResource("CDPLAYDB");
        view.Show(library.get());
    }
    QStringList BarTitles() const {
        QStringList titles;
        for (QAction* action : window.menuBar()->actions()) {
            titles << action->text();
        }
        return titles;
    }
    // Declared before view, so the window's bar already exists when the view's initializer runs.
    QMainWindow window;
    std::vector<int> chosen;
    MenuBarView view;
    // Declared after view, so at teardown the models are destroyed while the view still exists,
    // the case ModelDestroyedWhileShownEmptiesTheBar covers.
    std::unique_ptr<MenuModel> library;
    std::unique_ptr<MenuModel> noLibrary;
};

TEST_F(MenuBarOfWindow, ShowsPopupsWithMnemonicsAndItemStates) {
    EXPECT_EQ(BarTitles(),
              (QStringList{"&Disk", "&Window", "&Control", "&Tools", "&Library", "&Help"}));
    // Popup 4 is &Library, which is grayed in the resource, so its menu action is disabled; popup
    // 0 (&Disk) is not.
    EXPECT_FALSE(view.PopupMenu(4)->menuAction()->isEnabled());
    EXPECT_TRUE(view.PopupMenu(0)->menuAction()->isEnabled());
    ASSERT_NE(view.Action(906), nullptr);
    EXPECT_FALSE(view.Action(906)->isEnabled());
    EXPECT_TRUE(view.Action(915)->isChecked());
    EXPECT_FALSE(view.Action(926)->isChecked());
    EXPECT_EQ(view.Action(904)->text(), "&Disk Libray");
    EXPECT_EQ(view.Action(913)->text(), "&Index");
    // The "\tF1" after the item's text in the resource is not shown as text; it becomes the
    // action's shortcut.
    EXPECT_EQ(view.Action(913)->shortcut(), QKeySequence(Qt::Key_F1));
    // 927 exists only in the no-library menu, so the library menu has no action for it.
    EXPECT_EQ(view.Action(927), nullptr);
}

TEST_F(MenuBarOfWindow, ChoosingAnItemReportsItsCommandOnlyWhenChoosable) {
    view.Action(915)->trigger();
    view.Action(24340)->trigger();
    view.Action(906)->trigger();  // grayed: Qt ignores it
    EXPECT_EQ(chosen, (std::vector<int>{915, 24340}));
    EXPECT_TRUE(view.Action(915)->isChecked()) << "only the model changes check marks";

    // In the no-library menu, 917 is marked disabled rather than grayed.
    view.Show(noLibrary.get());
    view.Action(917)->trigger();  // disabled without graying: looks enabled, does nothing
    EXPECT_TRUE(view.Action(917)->isEnabled());
    EXPECT_EQ(chosen.size(), 2u);
}

TEST_F(MenuBarOfWindow, FollowsModelChangesAndSwitchesMenusOnTheSameBar) {
    QMenuBar* bar = window.menuBar();
    // Changes to the shown model reach the bar without another Show call.
    library->SetState(906, MenuItemState::Enabled);
    library->SetChecked(902, true);
    library->SetPopupState(4, MenuItemState::Enabled);
    EXPECT_TRUE(view.Action(906)->isEnabled());
    EXPECT_TRUE(view.Action(902)->isChecked());
    EXPECT_TRUE(view.PopupMenu(4)->menuAction()->isEnabled());

    view.Show(noLibrary.get());
    // Show reuses the bar it was given and does not replace the window's bar.
    EXPECT_EQ(window.menuBar(), bar);
    EXPECT_EQ(BarTitles(), (QStringList{"&Disk", "&Window", "&Control", "&Tools", "&Help"}));
    EXPECT_NE(view.Action(927), nullptr);
    // 901 exists only in the library menu, so after the switch it has no action.
    EXPECT_EQ(view.Action(901), nullptr);

    library->SetState(907, MenuItemState::Enabled);  // no longer shown: bar unchanged
    EXPECT_FALSE(view.Action(907)->isEnabled());
    // Modify changes the command id, so the action is now found under 931.
    noLibrary->Modify(930, 931, "&Continuous Play");
    EXPECT_EQ(view.Action(931)->text(), "&Continuous Play");

    view.Show(library.get());
    // Showing the library menu again picks up the change made while it was hidden, because Show
    // reads the model's current state.
    EXPECT_TRUE(view.Action(907)->isEnabled());
    view.Action(907)->trigger();
    EXPECT_EQ(chosen, (std::vector<int>{907}));
}

TEST_F(MenuBarOfWindow, ModelDestroyedWhileShownEmptiesTheBar) {
    view.Show(noLibrary.get());
    ASSERT_FALSE(window.menuBar()->actions().isEmpty());
    // Destroying the shown model must clear the view's pointer and the bar, leaving no actions
    // tied to a model that is gone.
    noLibrary.reset();
    EXPECT_EQ(view.shown(), nullptr);
    EXPECT_TRUE(window.menuBar()->actions().isEmpty());
    EXPECT_EQ(view.Action(915), nullptr);
    library->SetChecked(915, false);  // a model no longer shown does not come back by itself
    EXPECT_TRUE(window.menuBar()->actions().isEmpty());
}

}  // namespace

namespace {

TEST(MenuBarView, GoesWithItsWindowsBar) {
    // Window and view live on the heap so the window can be destroyed first; the QPointer going
    // null shows that the view is deleted along with the bar it was built on.
    auto window = std::make_unique<QMainWindow>();
    auto menu = LoadMenuResource("CDPLAYDB");
    QPointer<MenuBarView> view = new MenuBarView(window->menuBar(), [](int) {});
    view->Show(menu.get());
    window.reset();
    EXPECT_TRUE(view.isNull());
    menu->SetChecked(915, false);  // nothing left that listens
    EXPECT_FALSE(menu->IsChecked(915));
}

}  // namespace

namespace {

// F1 on a highlighted item asks for help about it instead of choosing it.
TEST(MenuBarViewHelp, F1OnHighlightedItemReportsItAndClosesTheMenus) {
    QMainWindow window;
    window.show();
    auto menu = LoadMenuResource("CDPLAYER");
    std::vector<int> chosen;
    std::vector<int> helped;
    MenuBarView view(window.menuBar(), [&](int command) { chosen.push_back(command); });
    view.SetHelpHandler([&](int command) { helped.push_back(command); });
    view.Show(menu.get());

    struct Case {
        int popup;
        int command;  // the item to highlight; 0 highlights nothing
        int expected;
    };
    // Each case opens a popup, highlights an item (or nothing, for 0) and sends F1. The help
    // handler must receive the highlighted command, or 0 when nothing is highlighted, and the
    // popup must close.
    const Case cases[] = {{2, 906, 906}, {5, 914, 914}, {0, 24340, 24340}, {5, 0, 0}};
    for (const auto& c : cases) {
        QMenu* popup = view.PopupMenu(c.popup);
        popup->popup(QPoint(10, 10));
        ASSERT_TRUE(popup->isVisible());
        popup->setActiveAction(c.command != 0 ? view.Action(c.command) : nullptr);
        QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
        // Sent straight to the popup, so only the menu's own key handling sees the key.
        QApplication::sendEvent(popup, &f1);
        EXPECT_FALSE(popup->isVisible()) << c.command;
    }
    EXPECT_EQ(helped, (std::vector<int>{906, 914, 24340, 0}));
    // F1 asks for help only; none of the highlighted items is chosen.
    EXPECT_TRUE(chosen.empty());
}

// F1 is also "&Index"'s shortcut: typed on the window it chooses the index, typed on an open menu
// (through the shortcut machinery, as a real key is) it asks about the highlighted item only.
TEST(MenuBarViewHelp, F1IsTheIndexShortcutOutsideMenusOnly) {
    QMainWindow window;
    auto menu = LoadMenuResource("CDPLAYER");
    std::vector<int> chosen;
    std::vector<int> helped;
    MenuBarView view(window.menuBar(), [&](int command) { chosen.push_back(command); });
    view.SetHelpHandler([&](int command) { helped.push_back(command); });
    view.Show(menu.get());
    window.show();
    // Waits for the window to become active so the key click below reaches the window's shortcuts.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // With no menu open, F1 acts as 913's shortcut and chooses it.
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_EQ(chosen, (std::vector<int>{913}));

    for (int command : {913, 906}) {
        // 913 is in popup 5 and 906 in popup 2. Highlighting 913 itself checks that F1 on the
        // index item asks for help rather than choosing it.
        QMenu* popup = view.PopupMenu(command == 913 ? 5 : 2);
        popup->popup(QPoint(10, 10));
        popup->setActiveAction(view.Action(command));
        QTest::keyClick(popup, Qt::Key_F1);
        EXPECT_FALSE(popup->isVisible());
    }
    EXPECT_EQ(helped, (std::vector<int>{913, 906}));
    EXPECT_EQ(chosen, (std::vector<int>{913}));
}

TEST(MenuBarViewHelp, F1InASubmenuReportsTheSubmenusItem) {
    QMainWindow window;
    window.show();
    auto menu = LoadMenuResource("CDPLAYER");
    std::vector<int> helped;
    MenuBarView view(window.menuBar(), [](int) {});
    view.SetHelpHandler([&](int command) { helped.push_back(command); });
    view.Show(menu.get());
    // The submenu holding 926 is found through the objects its action is added to, because
    // PopupMenu takes a position on the bar.
    QMenu* options = view.Action(926)->associatedObjects().isEmpty()
                         ? nullptr
                         : qobject_cast<QMenu*>(view.Action(926)->associatedObjects().first());
    ASSERT_NE(options, nullptr);
    options->popup(QPoint(10, 10));
    options->setActiveAction(view.Action(926));
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(options, &f1);
    EXPECT_EQ(helped, (std::vector<int>{926}));
    EXPECT_FALSE(options->isVisible());
}

}  // namespace

namespace {

// The poll changes items while the user may hold a menu open: the menu must stay as it is.
TEST(MenuBarViewUpdates, StateChangesKeepOpenMenuAndItsActions) {
    QMainWindow window;
    window.show();
    auto menu = LoadMenuResource("CDPLAYER");
    std::vector<int> chosen;
    MenuBarView view(window.menuBar(), [&](int command) { chosen.push_back(command); });
    view.Show(menu.get());
    // Popup 2 (&Control) holds 906 and 907 and stays open while the model changes.
    QMenu* control = view.PopupMenu(2);
    control->popup(QPoint(10, 10));
    QAction* play = view.Action(906);
    QAction* polling = view.Action(915);

    // Four kinds of change while the menu is open: enable an item, gray an item, uncheck an item,
    // and enable a popup.
    menu->SetState(906, MenuItemState::Enabled);
    menu->SetState(907, MenuItemState::Grayed);
    menu->SetChecked(915, false);
    menu->SetPopupState(4, MenuItemState::Enabled);

    EXPECT_TRUE(control->isVisible());
    // The same QMenu and QAction objects survive the changes, so state changes update existing
    // actions in place.
    EXPECT_EQ(view.PopupMenu(2), control);
    EXPECT_EQ(view.Action(906), play);
    EXPECT_TRUE(play->isEnabled());
    EXPECT_FALSE(polling->isChecked());
    EXPECT_TRUE(view.PopupMenu(4)->menuAction()->isEnabled());
    play->trigger();
    EXPECT_EQ(chosen, (std::vector<int>{906}));

    menu->SetState(906, MenuItemState::Disabled);  // looks enabled, does nothing
    play->trigger();
    EXPECT_TRUE(play->isEnabled());
    EXPECT_EQ(chosen, (std::vector<int>{906}));
    control->close();
}

TEST(MenuBarViewUpdates, AddedOrRenamedItemsRebuildTheMenus) {
    QMainWindow window;
    auto menu = LoadMenuResource("CDPLAYER");
    MenuBarView view(window.menuBar(), [](int) {});
    view.Show(menu.get());
    // Unlike state changes, a new id and an inserted item change the popup's structure, and the
    // view must show them in model order.
    menu->Modify(930, 931, "&Continuous Play");
    menu->InsertBefore(931, 932, "Re&view Program...", MenuItemState::Grayed);
    QStringList tools;
    for (QAction* action : view.PopupMenu(3)->actions()) {
        tools << action->text();
    }
    EXPECT_EQ(tools, (QStringList{"&Fast Fwd / Rewind...", "&Segment Play...", "Re&view Program...",
                                  "&Continuous Play", "&Restart Current Track", "&Track Repeat",
                                  "&Disk Repeat", "&More Tools"}));
    EXPECT_FALSE(view.Action(932)->isEnabled());
    // The old id 930 is gone from the view as well as from the model.
    EXPECT_EQ(view.Action(930), nullptr);
}

}  // namespace
