/*
 * MarkAsFigure installs an accessibility factory once and tags the label with a property. The
 * factory builds a FigureAccessible for tagged QLabels and returns nullptr otherwise, so Qt builds
 * its usual interface. FigureAccessible takes its name from the label's accessible name, its value
 * from the label's current text, and serves that text through FigureTextInterface.
 */
#include "common_look/figure_accessible.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

const char* const kFigureProperty = "plavonaFigure";

class FigureAccessible : public QAccessibleWidget, public FigureTextInterface {
  public:
    explicit FigureAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    using FigureTextInterface::text;
    // Other kinds fall back to the widget's usual answers.
    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return widget()->accessibleName();
            case QAccessible::Value:
                return Figure();
            default:
                return QAccessibleWidget::text(kind);
        }
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(type);
    }

  private:
    QString Figure() const override { return static_cast<const QLabel*>(widget())->text(); }
    // The label's whole screen rectangle, which every character reports.
    QRect FigureRect() const override { return rect(); }
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String("QLabel") && object != nullptr &&
        object->property(kFigureProperty).toBool()) {
        return new FigureAccessible(static_cast<QLabel*>(object));
    }
    return nullptr;
}

}  // namespace

void MarkAsFigure(QLabel* figure, const QString& caption) {
    // The lambda runs only on the first call, so the factory is installed once per process.
    static const bool installed = [] {
        QAccessible::installFactory(MakeAccessible);
        return true;
    }();
    (void)installed;
    figure->setProperty(kFigureProperty, true);
    // A reader may have asked for the label already (its template names it): the interface made
    // then is dropped, so that the next question gets the figure's.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(figure);
    // An interface that is already a FigureAccessible, from an earlier call, is kept.
    if (made != nullptr && dynamic_cast<FigureAccessible*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    figure->setAccessibleName(caption);
}
