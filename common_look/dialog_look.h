#pragma once
// The house look of every dialog: a dark gray background, green static texts, silver fields with
// navy text. A dialog never sets a colour of its own; it names one fill and one colouring here.
//
// How to use it, in the dialog's constructor, after its template has made the controls:
//
//     Ui::PROGCD ui;
//     ui.setupUi(this);                    // the template from resources/dialogs/progcd.ui
//     ApplyDialogLook(this, DialogFill::Inset, DialogColouring::Full);
//
// - The fill is painted before the dialog's own paintEvent(), so a dialog that draws more (rulers,
//   a raised frame) overrides paintEvent() and draws over the fill.
// - Controls are coloured by their kind (edit, list, static, button, scroll bar), as they are when
//   ApplyDialogLook() runs and again each time the dialog is shown, so controls added after the
//   call (in the constructor or before a later show) are coloured too.
// - The dialog's own background keeps the platform's colour: the inset fill leaves a one-pixel
//   strip of it along the left, right and bottom edges.
// - Which dialog takes which variants is a table of the dialogs' design; the common pairs are
//   inset + full (most dialogs), full + entry (the small entry dialogs), full + static-only
//   (yes/no, About) and outlined + static-only (information and printing boxes).
#include <QColor>

class QPainter;
class QPoint;
class QWidget;

// The background painted over the client area.
enum class DialogFill {
    Inset,     // gray over columns 1 to width - 2 and rows 0 to height - 2
    Full,      // gray over the whole client area
    Outlined,  // gray over the whole client area, a black line along the top row and left column
};

// How the controls are coloured, by their kind.
enum class DialogColouring {
    // Edits and lists silver with navy text; static texts green on gray; check boxes, radio
    // buttons, group boxes and scroll bars on gray with green text. Push buttons keep their face.
    Full,
    // Edits as in Full, static texts green on gray; lists and buttons keep the platform's colours.
    Entry,
    // Only static texts are coloured, green on gray.
    StaticOnly,
    // Static texts green on gray; push buttons stand on gray; nothing else changes.
    StaticAndButtons,
};

namespace dialog_look {
inline const QColor kGray(128, 128, 128);
inline const QColor kSilver(192, 192, 192);
inline const QColor kNavy(0, 0, 128);
inline const QColor kGreen(0, 255, 0);
inline const QColor kBlack(0, 0, 0);
}  // namespace dialog_look

// Gives `dialog` the fill and the colouring for the rest of its life (the look is a child object
// of the dialog). Calling it again replaces the fill and colours the controls once more.
void ApplyDialogLook(QWidget* dialog, DialogFill fill, DialogColouring colouring);

// A one-pixel line from `from` up to, not including, `to`, as the platform drew the frames of its
// dialogs and lists. Only horizontal and vertical lines are drawn.
void LineTo(QPainter& painter, QPoint from, QPoint to, const QColor& colour);
