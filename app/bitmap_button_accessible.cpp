/*
 * Registers a Qt accessibility factory, once per process, that gives each BitmapButton a
 * role-Button interface. Its state, action list and Press follow the button's own Enabled flag,
 * not the widget's. Its name falls back to the button text when no accessible name is set.
 */
#include "app/bitmap_button_accessible.h"

#include <QAccessibleWidget>

#include "app/bitmap_button.h"

namespace {

class BitmapButtonAccessible : public QAccessibleWidget {
  public:
    explicit BitmapButtonAccessible(BitmapButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name) {
            return Button()->accessibleName().isEmpty() ? Button()->text()
                                                        : Button()->accessibleName();
        }
        return QAccessibleWidget::text(kind);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        // The widget stays enabled while the button is off, so the disabled bit is taken from
        // Enabled alone.
        state.disabled = !Button()->Enabled();
        return state;
    }

    QStringList actionNames() const override {
        return Button()->Enabled() ? QStringList{pressAction()} : QStringList{};
    }

    void doAction(const QString& action) override {
        if (action == pressAction() && Button()->Enabled()) {
            Button()->click();
        }
    }

    QStringList keyBindingsForAction(const QString& /*action*/) const override { return {}; }

  private:
    BitmapButton* Button() const { return static_cast<BitmapButton*>(widget()); }
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    // The isWidgetType check guards the static_cast to BitmapButton.
    if (className == QLatin1String("BitmapButton") && object != nullptr && object->isWidgetType()) {
        return new BitmapButtonAccessible(static_cast<BitmapButton*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallBitmapButtonAccessibility() {
    // The static's initialiser installs the factory once, however many buttons are built.
    static const bool installed = [] {
        QAccessible::installFactory(MakeAccessible);
        return true;
    }();
    (void)installed;
}
