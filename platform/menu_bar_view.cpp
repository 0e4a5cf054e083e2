#include "platform/menu_bar_view.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <utility>

namespace {

constexpr const char* kChoosable = "plavonaChoosable";

// Grayed items can be highlighted with the mouse and the keyboard, as on Windows, so that F1
// can ask for help about an item that cannot be chosen yet.
class HighlightGrayedItemsStyle : public QProxyStyle {
  public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_Menu_AllowActiveAndDisabled) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// "&Index\tF1": the text before the tab is the item's, the rest names its shortcut key.
QString Label(const QString& text) {
    return text.section(QLatin1Char('\t'), 0, 0);
}

QKeySequence Shortcut(const QString& text) {
    return QKeySequence::fromString(text.section(QLatin1Char('\t'), 1), QKeySequence::PortableText);
}

bool IsF1(const QEvent* event) {
    return (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride) &&
           static_cast<const QKeyEvent*>(event)->key() == Qt::Key_F1;
}

}  // namespace

MenuBarView::MenuBarView(QMenuBar* bar, std::function<void(int)> onCommand)
    : QObject(bar),
      bar_(bar),
      onCommand_(std::move(onCommand)),
      menuStyle_(std::make_unique<HighlightGrayedItemsStyle>()) {}

MenuBarView::~MenuBarView() {
    ReleaseMenus();
}

void MenuBarView::Show(MenuModel* model) {
    disconnect(modelConnection_);
    disconnect(destroyedConnection_);
    model_ = model;
    if (model != nullptr) {
        modelConnection_ = connect(model, &MenuModel::changed, this, &MenuBarView::Refresh);
        // A menu that goes away must not stay on the bar with actions that reach nothing.
        destroyedConnection_ = connect(model, &QObject::destroyed, this, [this] {
            model_ = nullptr;
            Rebuild();
        });
    }
    Rebuild();
}

QAction* MenuBarView::Action(int command) const {
    const auto found = actions_.find(command);
    return found == actions_.end() ? nullptr : found->second;
}

QMenu* MenuBarView::PopupMenu(int position) const {
    if (position < 0 || static_cast<size_t>(position) >= topMenus_.size()) {
        return nullptr;
    }
    return topMenus_[static_cast<size_t>(position)];
}

void MenuBarView::ReleaseMenus() {
    // A change may come from inside a triggered() of one of these menus, so they go once the
    // event loop has finished with them.
    for (const auto& menu : topMenus_) {
        if (menu) {
            menu->deleteLater();
        }
    }
    topMenus_.clear();
    actions_.clear();
}

void MenuBarView::Refresh() {
    // Most changes only enable, gray or check items; done in place they leave a menu that the
    // user holds open as it is. Added, removed or renamed items need the menus built anew.
    if (!UpdateInPlace()) {
        Rebuild();
    }
}

bool MenuBarView::UpdateInPlace() {
    if (!model_ || !bar_ || topMenus_.size() != model_->popups().size()) {
        return false;
    }
    for (size_t i = 0; i < topMenus_.size(); ++i) {
        const MenuItem& popup = model_->popups()[i];
        QMenu* menu = topMenus_[i];
        if (menu == nullptr || menu->title() != popup.text || !UpdateInPlace(menu, popup.items)) {
            return false;
        }
        menu->menuAction()->setEnabled(popup.state == MenuItemState::Enabled);
    }
    return true;
}

bool MenuBarView::UpdateInPlace(QMenu* menu, const std::vector<MenuItem>& items) {
    const QList<QAction*> actions = menu->actions();
    if (static_cast<size_t>(actions.size()) != items.size()) {
        return false;
    }
    for (size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        QAction* action = actions[static_cast<qsizetype>(i)];
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                if (!action->isSeparator()) {
                    return false;
                }
                break;
            case MenuItem::Kind::Popup:
                if (action->menu() == nullptr || action->text() != item.text ||
                    !UpdateInPlace(action->menu(), item.items)) {
                    return false;
                }
                action->setEnabled(item.state == MenuItemState::Enabled);
                break;
            case MenuItem::Kind::Command:
                if (action->isSeparator() || action->menu() != nullptr ||
                    action->data().toInt() != item.command || action->text() != Label(item.text)) {
                    return false;
                }
                ShowState(action, item);
                break;
        }
    }
    return true;
}

void MenuBarView::ShowState(QAction* action, const MenuItem& item) {
    // A disabled (not grayed) item looks like an enabled one but does nothing.
    action->setEnabled(item.state != MenuItemState::Grayed);
    action->setProperty(kChoosable, item.state == MenuItemState::Enabled);
    action->setCheckable(item.checked);
    action->setChecked(item.checked);
}

void MenuBarView::Rebuild() {
    if (bar_) {
        bar_->clear();
    }
    ReleaseMenus();
    if (!model_ || !bar_) {
        return;
    }
    for (const MenuItem& popup : model_->popups()) {
        auto* menu = new QMenu(popup.text);
        menu->installEventFilter(this);
        menu->setStyle(menuStyle_.get());
        Fill(menu, popup.items);
        menu->menuAction()->setEnabled(popup.state == MenuItemState::Enabled);
        bar_->addMenu(menu);
        topMenus_.emplace_back(menu);
    }
}

void MenuBarView::Fill(QMenu* menu, const std::vector<MenuItem>& items) {
    for (const MenuItem& item : items) {
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                menu->addSeparator();
                break;
            case MenuItem::Kind::Popup: {
                QMenu* sub = menu->addMenu(item.text);
                sub->installEventFilter(this);
                sub->setStyle(menuStyle_.get());
                sub->menuAction()->setEnabled(item.state == MenuItemState::Enabled);
                Fill(sub, item.items);
                break;
            }
            case MenuItem::Kind::Command: {
                QAction* action = menu->addAction(Label(item.text));
                action->setShortcut(Shortcut(item.text));
                action->setData(item.command);
                ShowState(action, item);
                const int command = item.command;
                connect(action, &QAction::triggered, this, [this, action, command] {
                    // Qt flips a checkable action by itself; the model alone decides checks.
                    action->setChecked(action->isCheckable());
                    if (action->property(kChoosable).toBool() && onCommand_) {
                        onCommand_(command);
                    }
                });
                actions_.try_emplace(command, action);
                break;
            }
        }
    }
}

bool MenuBarView::eventFilter(QObject* watched, QEvent* event) {
    if (!onHelp_ || !IsF1(event)) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::ShortcutOverride) {
        // F1 on an open menu asks about the item; it must not reach F1's own item as a shortcut.
        event->accept();
        return true;
    }
    const auto* menu = qobject_cast<QMenu*>(watched);
    const QAction* active = menu != nullptr ? menu->activeAction() : nullptr;
    const int command = active != nullptr && active->menu() == nullptr ? active->data().toInt() : 0;
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
    }
    onHelp_(command);
    return true;
}
