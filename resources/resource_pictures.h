#pragma once
// The embedded pictures by name ("XBRUSH" is ":/bitmaps/XBRUSH.png"), after making sure they are
// registered. A missing name comes back as a null pixmap.
#include <QPixmap>
#include <QString>

QPixmap LoadBitmapResource(const QString& name);
QPixmap LoadIconResource(const QString& name);
