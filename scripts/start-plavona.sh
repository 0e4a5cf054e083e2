#!/usr/bin/env bash
# Sets everything up on a fresh Debian 12 machine and starts Plavona: installs the packages,
# builds, puts Plavona in this user's desktop menus, registers the CD audio driver in SYSTEM.INI
# as an installer would (the virtual drive where the machine has no CD drive), puts a demo disc
# in the virtual drive, and runs the player.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-packages.sh
scripts/build.sh build
scripts/install-desktop-entry.sh build
build/plavona-drive setup
if [[ -z ${DISPLAY:-} && -z ${WAYLAND_DISPLAY:-} ]]; then
    exec xvfb-run -a build/plavona "$@"
fi
exec build/plavona "$@"
