#!/usr/bin/env bash
# Takes the README's pictures of the player on a virtual X display: docs/screenshot.png with the
# demo disc playing and docs/screenshot-stopped.png with it stopped. Settings, the drive's tray
# and the demo disc live in a throw-away Windows directory, so the user's own are not touched.
#   scripts/screenshot.sh [BUILD-DIR]      (default: build)
set -euo pipefail
cd "$(dirname "$0")/.."

# Waits up to $2 seconds for the caption of window $1 to start with $3.
wait_for_caption() {
    local window=$1 seconds=$2 prefix=$3 name
    for ((i = 0; i < seconds * 5; i++)); do
        name=$(xdotool getwindowname "$window" 2>/dev/null || true)
        if [[ $name == "$prefix"* ]]; then
            return 0
        fi
        sleep 0.2
    done
    echo "screenshot: the caption did not become \"$prefix...\" (it reads \"$name\")" >&2
    return 1
}

# Runs inside the virtual display: starts the player, photographs it stopped, presses Play,
# photographs it playing.
inside_display() {
    local build=$1 out=$2 window=""
    "$build/plavona" &
    player_pid=$!
    trap 'kill "$player_pid" 2>/dev/null || true; wait "$player_pid" 2>/dev/null || true' EXIT
    for ((i = 0; i < 50; i++)); do
        window=$(xdotool search --onlyvisible --name '^Plavona' 2>/dev/null | head -n 1 || true)
        [[ -n $window ]] && break
        sleep 0.2
    done
    if [[ -z $window ]]; then
        echo "screenshot: the player window did not appear" >&2
        return 1
    fi
    wait_for_caption "$window" 20 "Plavona - Stopped"
    sleep 1
    import -window "$window" "$out/screenshot-stopped.png"
    # The Play button is the first one of the top row, just below the menu bar.
    xdotool mousemove --window "$window" 35 60 click 1
    wait_for_caption "$window" 10 "Plavona Playing"
    sleep 4
    import -window "$window" "$out/screenshot.png"
}

if [[ ${1:-} == --inside ]]; then
    inside_display "$2" "$3"
    exit
fi

build=${1:-build}
for tool in xvfb-run xdotool import; do
    if ! command -v "$tool" >/dev/null; then
        echo "screenshot: $tool is missing (scripts/install-packages.sh installs it)" >&2
        exit 1
    fi
done
if [[ ! -x $build/plavona || ! -x $build/plavona-drive ]]; then
    echo "screenshot: build Plavona first (scripts/build.sh $build)" >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PLAVONA_WINDIR=$work/windows XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/run
mkdir -p "$PLAVONA_WINDIR" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" docs
chmod 700 "$XDG_RUNTIME_DIR"
"$build/plavona-drive" setup >/dev/null
xvfb-run -a -s "-screen 0 800x600x24" "$0" --inside "$build" "$PWD/docs"
echo "screenshot: wrote docs/screenshot.png and docs/screenshot-stopped.png"
