#pragma once
// How a screen reader sees a transport button. The widget stays enabled while the button is off
// (it must show the "no" cursor), so Qt's own view would call it available; this one says what
// the picture says, and its Press does nothing while the button is off.
void InstallBitmapButtonAccessibility();
