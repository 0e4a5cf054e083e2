#pragma once
// The keyboard's way through the player. The controls fall into groups: the disc's artist and
// title fields; the middle area's window (the song list's titles, then its track buttons, or the
// disks window); the transport buttons that can be used. Tab and Shift+Tab go from control to
// control through all of them in that order and round again, never held inside one window; F6
// and Shift+F6 go to the first control of the next or previous group, as desktop programs do.
#include <vector>

class QWidget;

using FocusGroup = std::vector<QWidget*>;

// The groups as the player's panel holds them now: hidden, disabled and off controls left out,
// empty groups dropped.
std::vector<FocusGroup> PlayerFocusGroups(QWidget* panel);
// Where Tab (forward) or Shift+Tab goes from `from` (a control, a window holding controls, or
// anything else); null when there is no control at all.
QWidget* NextFocusStop(const std::vector<FocusGroup>& groups, const QWidget* from, bool forward);
// Whether `control` is one of the groups' controls (or a part of one).
bool IsFocusStop(const std::vector<FocusGroup>& groups, const QWidget* control);
// The usable transport button right of `from` (a transport button that was turned off), or the
// first one when none is; null when no button can be used.
QWidget* NextUsableButton(const std::vector<FocusGroup>& groups, const QWidget* from);
// Where F6 (forward) or Shift+F6 goes from `from`.
QWidget* NextFocusGroup(const std::vector<FocusGroup>& groups, const QWidget* from, bool forward);
