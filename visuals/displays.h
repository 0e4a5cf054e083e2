#pragma once
// What the player asks of the star, wave and line displays, of which at most one exists.
#include <functional>

class QWidget;

enum class DisplayKind { lines, wave, star };

class Displays {
  public:
    virtual ~Displays() = default;

    // Where the displays go: the player's middle area, and whether the player is stopped with
    // the device closed (a display is taller then).
    virtual void SetMiddleArea(QWidget* area, std::function<bool()> stoppedWithoutDevice) = 0;
    // The other displays close; `kind` is created and shown unless it exists already.
    virtual void ShowDisplay(DisplayKind kind) = 0;
    // `kind` closes if it exists.
    virtual void CloseDisplay(DisplayKind kind) = 0;
    // The display that exists is closed and created again under a new title pane.
    virtual void RebuildDisplays() = 0;
    virtual bool AnyDisplayExists() const = 0;
    virtual bool DisplayExists(DisplayKind kind) const = 0;
};
