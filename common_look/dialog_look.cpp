/*
 * ApplyDialogLook finds or creates one DialogLook object, a named child of the dialog, and hands
 * it the fill and the colouring. The look filters the dialog's events: each paint fills the client
 * area before the dialog paints itself, and each show walks the child widgets again and colours
 * each by its kind. Colouring copies the parent's palette, changes a few roles and marks the
 * widget with a property, so that a later colouring which leaves that kind alone can hand it back
 * the platform's palette. LineTo is a separate helper that draws one-pixel lines with fillRect.
 */
#include "common_look/dialog_look.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextEdit>
#include <QToolButton>
#include <QWidget>
#include <algorithm>
#include <functional>

namespace {

using namespace dialog_look;

// A control's kind decides its colours, as the platform that the dialogs were designed on told
// edits, lists, statics, buttons and scroll bars apart. Check boxes, radio buttons and group
// boxes are buttons there.
enum class Kind { Edit, List, Static, PushButton, OtherButton, ScrollBar, Container };

// The order of the tests matters: QPushButton and QToolButton are QAbstractButtons too, so they
// must be caught before the OtherButton test or they would be coloured as check boxes.
Kind KindOf(const QWidget* w) {
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
        qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) {
        return Kind::Edit;
    }
    if (qobject_cast<const QAbstractItemView*>(w) || qobject_cast<const QComboBox*>(w)) {
        return Kind::List;
    }
    if (qobject_cast<const QLabel*>(w)) {
        return Kind::Static;
    }
    if (qobject_cast<const QPushButton*>(w) || qobject_cast<const QToolButton*>(w)) {
        return Kind::PushButton;
    }
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w)) {
        return Kind::OtherButton;
    }
    if (qobject_cast<const QAbstractSlider*>(w)) {
        return Kind::ScrollBar;
    }
    return Kind::Container;
}

// Marks the controls this file has coloured, so that a later call with another colouring can give
// them back the platform's colours.
constexpr char kColouredProperty[] = "plavonaDialogLookColoured";

// With disabledToo false the Disabled group keeps whatever the palette handed in already had for
// that role.
void SetRole(QPalette& palette, QPalette::ColorRole role, const QColor& colour,
             bool disabledToo = true) {
    palette.setColor(QPalette::Active, role, colour);
    palette.setColor(QPalette::Inactive, role, colour);
    if (disabledToo) {
        palette.setColor(QPalette::Disabled, role, colour);
    }
}

// Starting from the parent's palette means roles not set here come from the parent. With
// fillBackground, the widget's own background role takes the window colour and Qt paints it. The
// property marks the widget for KeepPlatformColours.
void Recolour(QWidget* w, bool fillBackground, const std::function<void(QPalette&)>& roles) {
    QPalette palette = w->parentWidget() != nullptr ? w->parentWidget()->palette() : w->palette();
    roles(palette);
    // Check boxes and radio buttons fill their ground from the button role, not the window role.
    if (fillBackground) {
        SetRole(palette, w->backgroundRole(), palette.color(QPalette::Window));
    }
    w->setPalette(palette);
    w->setAutoFillBackground(fillBackground);
    w->setProperty(kColouredProperty, true);
}

// Only widgets this file coloured are reset, so a widget never coloured here keeps any palette set
// on it elsewhere.
void KeepPlatformColours(QWidget* w) {
    if (w->property(kColouredProperty).toBool()) {
        w->setPalette(QPalette());
        w->setAutoFillBackground(false);
        w->setProperty(kColouredProperty, false);
    }
}

// Silver field, navy text; a disabled field keeps the platform's grayed text.
void SilverField(QPalette& p) {
    SetRole(p, QPalette::Base, kSilver);
    SetRole(p, QPalette::Text, kNavy, false);
}

// The field colours plus the Button and ButtonText roles, again leaving disabled text alone.
void SilverList(QPalette& p) {
    SilverField(p);
    SetRole(p, QPalette::Button, kSilver);
    SetRole(p, QPalette::ButtonText, kNavy, false);
}

void GreenOnGray(QPalette& p) {
    SetRole(p, QPalette::Window, kGray);
    SetRole(p, QPalette::WindowText, kGreen, false);
}

void GrayOnly(QPalette& p) {
    SetRole(p, QPalette::Window, kGray);
}

// Each case that colours returns; a kind that the colouring does not cover breaks out to
// KeepPlatformColours. For example, an edit under Entry gets SilverField without a filled
// background, but under StaticOnly it breaks and is reset, so switching from Full to StaticOnly
// undoes the edits' silver. Static texts are coloured under every colouring.
void ColourControl(QWidget* w, Kind kind, DialogColouring colouring) {
    const bool full = colouring == DialogColouring::Full;
    switch (kind) {
        case Kind::Static:
            Recolour(w, true, GreenOnGray);
            return;
        case Kind::Edit:
            if (full || colouring == DialogColouring::Entry) {
                Recolour(w, false, SilverField);
                return;
            }
            break;
        case Kind::List:
            if (full) {
                Recolour(w, false, SilverList);
                return;
            }
            break;
        case Kind::PushButton:
            // The gray only reaches what lies around a button's face, never the face itself.
            if (full || colouring == DialogColouring::StaticAndButtons) {
                Recolour(w, false, GrayOnly);
                return;
            }
            break;
        case Kind::OtherButton:
            if (full) {
                Recolour(w, true, GreenOnGray);
                return;
            }
            if (colouring == DialogColouring::StaticAndButtons) {
                Recolour(w, true, GrayOnly);
                return;
            }
            break;
        case Kind::ScrollBar:
            if (full) {
                Recolour(w, true, GrayOnly);
                return;
            }
            break;
        case Kind::Container:
            break;
    }
    KeepPlatformColours(w);
}

// The parts inside an edit, list or spin box take their colours from it, so the walk stops at
// every control and goes on only into group boxes and plain containers.
void ColourChildren(QWidget* parent, DialogColouring colouring) {
    // The DialogLook object and layouts are not widgets, so they are skipped; child windows such
    // as popups and nested dialogs are skipped too.
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (w == nullptr || w->isWindow()) {
            continue;
        }
        const Kind kind = KindOf(w);
        ColourControl(w, kind, colouring);
        // A group box is first coloured as an OtherButton, then its own children are walked.
        if (kind == Kind::Container || qobject_cast<QGroupBox*>(w) != nullptr) {
            ColourChildren(w, colouring);
        }
    }
}

// The object name is how ApplyDialogLook finds an existing look again.
constexpr char kLookName[] = "plavonaDialogLook";

class DialogLook : public QObject {
  public:
    // Parented to the dialog, so it is destroyed with it. The constructor colours nothing; Set
    // does.
    DialogLook(QWidget* dialog, DialogFill fill, DialogColouring colouring)
        : QObject(dialog), dialog_(dialog), fill_(fill), colouring_(colouring) {
        setObjectName(kLookName);
        dialog->installEventFilter(this);
    }

    // The update() makes a changed fill appear without waiting for another paint.
    void Set(DialogFill fill, DialogColouring colouring) {
        fill_ = fill;
        colouring_ = colouring;
        ColourChildren(dialog_, colouring_);
        dialog_->update();
    }

  protected:
    // Always returning false lets the dialog still handle its paint and show events, so Paint runs
    // first and the dialog's own paintEvent draws over the fill.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == dialog_) {
            if (event->type() == QEvent::Paint) {
                Paint();
            } else if (event->type() == QEvent::Show) {
                ColourChildren(dialog_, colouring_);
            }
        }
        return false;
    }

  private:
    // Runs inside the dialog's paint event, before its own paintEvent().
    void Paint() {
        QPainter painter(dialog_);
        const int w = dialog_->width();
        const int h = dialog_->height();
        switch (fill_) {
            case DialogFill::Inset:
                // For a 100×50 dialog this fills columns 1 to 98 and rows 0 to 48.
                painter.fillRect(1, 0, w - 2, h - 1, kGray);
                break;
            case DialogFill::Full:
                painter.fillRect(0, 0, w, h, kGray);
                break;
            case DialogFill::Outlined:
                painter.fillRect(0, 0, w, h, kGray);
                // The two black one-pixel strips are drawn over the gray: the top row and the left
                // column.
                painter.fillRect(0, 0, w, 1, kBlack);
                painter.fillRect(0, 0, 1, h, kBlack);
                break;
        }
    }

    QWidget* dialog_;
    DialogFill fill_;
    DialogColouring colouring_;
};

}  // namespace

// Any direct child with the look's name is taken to be a DialogLook. Reusing it keeps a single
// event filter per dialog; a new look is still coloured by the Set call below.
void ApplyDialogLook(QWidget* dialog, DialogFill fill, DialogColouring colouring) {
    auto* look = static_cast<DialogLook*>(
        dialog->findChild<QObject*>(QString::fromLatin1(kLookName), Qt::FindDirectChildrenOnly));
    if (look == nullptr) {
        look = new DialogLook(dialog, fill, colouring);
    }
    look->Set(fill, colouring);
}

// Each coordinate of step is the sign of that coordinate's change, so from equal to to gives a
// null step and nothing is drawn. last steps back one pixel to exclude to, and QRect of two points
// includes both corners. For example, (2,5) to (6,5) gives step (1,0), last (5,5) and a fill over
// x 2 to 5: four pixels.
void LineTo(QPainter& painter, QPoint from, QPoint to, const QColor& colour) {
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    if (step.isNull()) {
        return;
    }
    const QPoint last = to - step;
    painter.fillRect(QRect(QPoint(std::min(from.x(), last.x()), std::min(from.y(), last.y())),
                           QPoint(std::max(from.x(), last.x()), std::max(from.y(), last.y()))),
                     colour);
}
