/*
 * Shows a screen reader the panel's painted figures as children of the panel.
 * InstallPanelAccessibility installs a factory once. For a PlayerPanel widget, that factory makes
 * a PanelAccessible, which registers one PanelFigureAccessible per figure and lists them ahead of
 * the widget's own children. Each figure interface reads its name, text and screen rectangle from
 * the panel whenever asked, through a guarded pointer, so it turns invalid once the panel is gone.
 * PanelFigureChanged looks up the panel's interface and sends a text-update event, but only for
 * the track figure.
 */
#include "app/panel_accessible.h"

#include <QAccessibleWidget>
#include <QPointer>
#include <array>

#include "app/player_panel.h"
#include "common_look/figure_accessible.h"
#include "platform/accessible_events.h"

namespace {

// One figure: a read-only text whose caption is its name.
class PanelFigureAccessible : public QAccessibleInterface, public FigureTextInterface {
  public:
    PanelFigureAccessible(PlayerPanel* panel, PanelFigure figure)
        : panel_(panel), figure_(figure) {}

    // The QPointer becomes null when the panel is destroyed, which is what makes the figure
    // invalid.
    bool isValid() const override { return !panel_.isNull(); }
    // A figure is no QObject, so it has no object to report; the panel's interface reaches it
    // through the id it registered.
    QObject* object() const override { return nullptr; }
    // The window comes from the panel's own interface, and is null once the panel is gone.
    QWindow* window() const override { return parent() ? parent()->window() : nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return panel_ ? QAccessible::queryAccessibleInterface(panel_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    using FigureTextInterface::text;
    // The Name is the caption painted beside the figure, and the Value is the figure's current
    // text; every other kind of text is empty.
    QString text(QAccessible::Text kind) const override {
        switch (kind) {
            case QAccessible::Name:
                return PanelFigureName(figure_);
            case QAccessible::Value:
                return Figure();
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!panel_) {
            return {};
        }
        // FigureRect is in panel coordinates; it is mapped to the screen because accessibility
        // rectangles are global.
        const QRect local = panel_->FigureRect(figure_);
        return QRect(panel_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.readOnly = true;
        state.invalid = panel_.isNull();
        // Invisible follows the panel's own visibility, since the figure is painted on it.
        state.invisible = panel_ && !panel_->isVisible();
        return state;
    }
    // Only the text interface is exposed; FigureTextInterface answers it using Figure and
    // FigureRect.
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : nullptr;
    }

  private:
    QString Figure() const override { return panel_ ? panel_->FigureText(figure_) : QString(); }
    QRect FigureRect() const override { return rect(); }

    QPointer<PlayerPanel> panel_;
    PanelFigure figure_;
};

// The figures come first among the children, in the order they are read on the panel.
class PanelAccessible : public QAccessibleWidget {
  public:
    // Each figure interface is handed to QAccessible's registry, and its id is stored at the
    // figure's enum index in ids_.
    explicit PanelAccessible(PlayerPanel* panel) : QAccessibleWidget(panel, QAccessible::Pane) {
        for (int k = 0; k < kPanelFigureCount; ++k) {
            auto* figure = new PanelFigureAccessible(panel, static_cast<PanelFigure>(k));
            ids_[static_cast<std::size_t>(k)] = QAccessible::registerAccessibleInterface(figure);
        }
    }
    // The figure interfaces live exactly as long as the panel's interface: each one is deleted
    // through its id here.
    ~PanelAccessible() override {
        for (QAccessible::Id id : ids_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    QAccessibleInterface* Figure(PanelFigure figure) const {
        return QAccessible::accessibleInterface(ids_[static_cast<std::size_t>(figure)]);
    }

    // The figures come first, so the count is the six figures plus the widget's own children.
    int childCount() const override { return kPanelFigureCount + QAccessibleWidget::childCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0) {
            return nullptr;
        }
        // Indexes below kPanelFigureCount name figures, and higher ones shift down to the widget's
        // children. For example, index 7 is widget child 1.
        return index < kPanelFigureCount ? Figure(static_cast<PanelFigure>(index))
                                         : QAccessibleWidget::child(index - kPanelFigureCount);
    }
    // This is the inverse of child(): a figure gives its enum index, a widget child gives its
    // index plus kPanelFigureCount, and anything else gives -1.
    int indexOfChild(const QAccessibleInterface* child) const override {
        for (int k = 0; k < kPanelFigureCount; ++k) {
            if (child == Figure(static_cast<PanelFigure>(k))) {
                return k;
            }
        }
        const int index = QAccessibleWidget::indexOfChild(child);
        return index < 0 ? -1 : kPanelFigureCount + index;
    }

  private:
    std::array<QAccessible::Id, kPanelFigureCount> ids_{};
};

QAccessibleInterface* MakeAccessible(const QString& className, QObject* object) {
    // Only a widget of class PlayerPanel gets this interface. Returning nullptr leaves every other
    // object to Qt's other factories.
    if (className == QLatin1String("PlayerPanel") && object != nullptr && object->isWidgetType()) {
        return new PanelAccessible(static_cast<PlayerPanel*>(object));
    }
    return nullptr;
}

}  // namespace

void InstallPanelAccessibility() {
    // The static's initializer runs once, so calling this again never installs the factory a
    // second time.
    static const bool installed = [] {
        QAccessible::installFactory(MakeAccessible);
        return true;
    }();
    (void)installed;
}

QString PanelFigureName(PanelFigure figure) {
    switch (figure) {
        case PanelFigure::track:
            return QStringLiteral("Track");
        case PanelFigure::trackTime:
            return QStringLiteral("Track Time");
        case PanelFigure::elapsedTime:
            return QStringLiteral("Elapsed Time");
        case PanelFigure::tracks:
            return QStringLiteral("Tracks");
        case PanelFigure::duration:
            return QStringLiteral("Duration");
        // Remaining, like any value that no case matches, falls out of the switch to the last
        // return.
        case PanelFigure::remaining:
            break;
    }
    return QStringLiteral("Remaining");
}

void PanelFigureChanged(PlayerPanel* panel, PanelFigure figure, const QString& before) {
    if (figure != PanelFigure::track) {
        return;  // the times change every second: read when asked, never announced
    }
    // The cast assumes the factory made the panel's interface; if there is no interface, nothing
    // is announced.
    auto* iface = static_cast<PanelAccessible*>(QAccessible::queryAccessibleInterface(panel));
    if (iface == nullptr) {
        return;
    }
    // The event replaces the figure's whole text from position 0: the old text is `before`, and
    // the new text is read from the panel.
    QAccessibleTextUpdateEvent update(iface->Figure(figure), 0, before, panel->FigureText(figure));
    Announce(&update);
}
