#pragma once
// The cursors the player shows: the wait cursor while it reads a disc or the library, the arrow
// again afterwards, and the resource cursors drawn for the program ("FINGER", "FINGERPR", "NO").
#include <QCursor>
#include <QString>
#include <string_view>

// The wait cursor over the whole program, until ShowArrowCursor(). Calling it again while it is
// shown changes nothing, so one ShowArrowCursor() always brings the arrow back.
void ShowWaitCursor();
void ShowArrowCursor();
bool WaitCursorShown();

// Shows the wait cursor for the life of the guard.
class WaitCursor {
  public:
    WaitCursor() { ShowWaitCursor(); }
    ~WaitCursor() { ShowArrowCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// The resource cursor `name` from ":/cursors/NAME.png", pointing where its picture points; a plain
// cursor of a similar meaning when the picture is missing or unreadable (a pointing hand for the
// fingers, the forbidden sign for "NO", the arrow for any other name).
QCursor LoadResourceCursor(std::string_view name);

// The cursor drawn in the image file at `path` with its hot spot at `hotSpot`; `fallback` when
// the image cannot be read.
QCursor CursorFromImage(const QString& path, QPoint hotSpot, Qt::CursorShape fallback);
