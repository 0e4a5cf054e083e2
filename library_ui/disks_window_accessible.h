#pragma once
// How a screen reader sees the disks window: a table of one row per listed disc and the columns
// of its header, the current row selected (and focused while the window has the focus). The
// window is painted, so the cells are made only when the reader asks for them and read the
// record through the rows the paint keeps: a library of 100,000 discs costs no more than the
// rows looked at.
class DisksWindow;

void InstallDisksWindowAccessibility();
// The current row moved (or the window took the focus): Selection, and Focus while focused.
void DisksWindowCurrentRowChanged(DisksWindow* window);
// The list is in another order: the cells made so far are dropped and the table is read anew.
void DisksWindowListChanged(DisksWindow* window);
