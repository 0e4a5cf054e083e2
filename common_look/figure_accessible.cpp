#include "common_look/figure_accessible.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

const char* const kFigureProperty = "plavonaFigure";

class FigureAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit FigureAccessible(QLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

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

    // The text interface of a figure nobody can select or edit.
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int start, int end) const override { return Figure().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(Figure().size()); }
    QRect characterRect(int) const override { return rect(); }
    int offsetAtPoint(const QPoint&) const override { return 0; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  private:
    QString Figure() const { return static_cast<const QLabel*>(widget())->text(); }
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
    static const bool installed = [] {
        QAccessible::installFactory(MakeAccessible);
        return true;
    }();
    (void)installed;
    figure->setProperty(kFigureProperty, true);
    // A reader may have asked for the label already (its template names it): the interface made
    // then is dropped, so that the next question gets the figure's.
    QAccessibleInterface* made = QAccessible::queryAccessibleInterface(figure);
    if (made != nullptr && dynamic_cast<FigureAccessible*>(made) == nullptr) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
    figure->setAccessibleName(caption);
}
