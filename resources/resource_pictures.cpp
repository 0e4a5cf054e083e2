/*
 * Loads an embedded picture by group and name, and first makes sure the embedded pictures are
 * registered.
 */
#include "resources/resource_pictures.h"

#include "resources/plavona_resources.h"

QPixmap LoadBitmapResource(const QString& name) {
    EnsurePlavonaResources();
    return QPixmap(QStringLiteral(":/bitmaps/%1.png").arg(name));
}

QPixmap LoadIconResource(const QString& name) {
    EnsurePlavonaResources();
    return QPixmap(QStringLiteral(":/icons/%1.png").arg(name));
}
