#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Plavona need (only the missing
# ones, so a second run is quick).
set -euo pipefail
packages=(cmake ninja-build g++ clang qt6-base-dev libcdio-dev libcdio-paranoia-dev
    libasound2-dev alsa-utils fonts-dejavu-core fonts-noto-cjk fonts-noto-color-emoji libicu-dev xvfb xauth xdotool imagemagick sox
    desktop-file-utils appstream groff-base dbus-daemon playerctl
    libflac-dev flac libebur128-dev libopus-dev libopusenc-dev ffmpeg
    googletest libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev libclang-rt-14-dev poppler-utils)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi
