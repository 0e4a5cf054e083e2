#pragma once
// Shows a MenuModel in a window's QMenuBar and reports chosen items by command number. The bar
// itself is kept and only its contents are rebuilt (QMainWindow::setMenuBar would delete the old
// bar and every menu in it), so switching between the two menus is Show() with the other model.
// An item's text after a tab ("&Index\tF1") becomes the action's shortcut, shown at the right
// and working anywhere in the window; the action's own text is what comes before the tab.
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/menu_model.h"

class QAction;
class QMenu;
class QMenuBar;
class QStyle;

class MenuBarView : public QObject {
    Q_OBJECT

  public:
    // The view is a child of `bar` and goes with it unless deleted first.
    MenuBarView(QMenuBar* bar, std::function<void(int command)> onCommand);
    ~MenuBarView() override;

    // Shows `model` (nullptr: an empty bar) and follows its changes from now on.
    void Show(MenuModel* model);
    MenuModel* shown() const { return model_; }

    // F1 pressed while a menu is open closes the menus and reports the highlighted item's command
    // here instead of carrying it out (0 when a popup or nothing is highlighted), grayed items
    // included: help is useful most of all for what cannot be chosen yet.
    void SetHelpHandler(std::function<void(int command)> onHelp) { onHelp_ = std::move(onHelp); }

    // The action that stands for item `command` in the bar, or nullptr. Items added, removed or
    // renamed rebuild the bar's menus and actions, so do not keep it.
    QAction* Action(int command) const;
    // The QMenu of the bar's popup at `position`.
    QMenu* PopupMenu(int position) const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Refresh();
    bool UpdateInPlace();
    bool UpdateInPlace(QMenu* menu, const std::vector<MenuItem>& items);
    static void ShowState(QAction* action, const MenuItem& item);
    void Rebuild();
    void Fill(QMenu* menu, const std::vector<MenuItem>& items);
    void ReleaseMenus();

    QPointer<QMenuBar> bar_;
    std::function<void(int)> onCommand_;
    std::function<void(int)> onHelp_;
    QPointer<MenuModel> model_;
    QMetaObject::Connection modelConnection_;
    QMetaObject::Connection destroyedConnection_;
    std::vector<QPointer<QMenu>> topMenus_;
    std::map<int, QAction*> actions_;
    std::unique_ptr<QStyle> menuStyle_;  // first action of each command, in menu order
};
