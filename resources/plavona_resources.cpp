#include "resources/plavona_resources.h"

#include <QtGlobal>

// Outside any namespace: Q_INIT_RESOURCE declares the generated function at file scope.
static void RegisterEmbeddedPictures() {
    Q_INIT_RESOURCE(plavona);
}

void EnsurePlavonaResources() {
    static const bool registered = [] {
        RegisterEmbeddedPictures();
        return true;
    }();
    (void)registered;
}
