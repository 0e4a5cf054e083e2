#pragma once
// What the windows below the player's panel ask of the player: where they are placed and where the
// keyboard focus goes when the user is done with them.
class QWidget;

class WindowHost {
  public:
    virtual ~WindowHost() = default;

    // The player's client area; the pane and the song list are placed in its coordinates.
    virtual QWidget* Area() = 0;
    // Enter and Escape in an edit, and a track picked in the song list, end here.
    virtual void ReturnFocus() = 0;
    // Tab (forward) or Shift+Tab at the last or first control of a window: true when the host
    // moved the focus on to its next or previous control; false leaves the window to go round
    // its own controls.
    virtual bool FocusOnFrom(QWidget* /*from*/, bool /*forward*/) { return false; }
};
