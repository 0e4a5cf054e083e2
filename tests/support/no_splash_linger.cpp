// Linked into the binaries that start players: their splash closes at the first tick without
// the wait that lets a person see it.
#include "visuals/splash_window.h"

namespace {

const SplashWindow::LingerFunction kPeopleLinger = SplashWindow::SetLinger([](unsigned long) {});

}  // namespace
