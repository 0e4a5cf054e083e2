#!/usr/bin/env bash
# Makes Plavona known to the desktop for this user: puts plavona.desktop (starting the player of
# BUILD-DIR, by its absolute path) in $XDG_DATA_HOME/applications and the icon in every size in
# $XDG_DATA_HOME/icons/hicolor, so that the menus list it and an inserted audio CD offers it.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
if [[ ! -x $build/plavona || ! -d $build/resources/art/hicolor ]]; then
    echo "install-desktop-entry: build Plavona in $build first" >&2
    exit 1
fi
data=${XDG_DATA_HOME:-$HOME/.local/share}
player=$(cd "$build" && pwd)/plavona

# The path as one quoted argument of Exec (desktop entry rules: \ " ` $ escaped inside the
# quotes, % doubled, then every \ doubled again as the file's string escape).
exec_path=${player//\\/\\\\}
exec_path=${exec_path//\"/\\\"}
exec_path=${exec_path//\`/\\\`}
exec_path=${exec_path//\$/\\\$}
exec_path=${exec_path//%/%%}
exec_path=${exec_path//\\/\\\\}

mkdir -p "$data/applications"
entry=$data/applications/plavona.desktop
while IFS= read -r line; do
    if [[ $line == Exec=* ]]; then
        printf 'Exec="%s"\n' "$exec_path"
    else
        printf '%s\n' "$line"
    fi
done <resources/plavona.desktop >"$entry.new"
mv "$entry.new" "$entry"

for icon in "$build"/resources/art/hicolor/*/apps/plavona.png; do
    size=$(basename "$(dirname "$(dirname "$icon")")")
    install -D -m 644 "$icon" "$data/icons/hicolor/$size/apps/plavona.png"
done

# The desktop's caches, where it has the tools; the menus find the entry without them too.
if command -v update-desktop-database >/dev/null; then
    update-desktop-database -q "$data/applications" || true
fi
if command -v gtk-update-icon-cache >/dev/null && [[ -f $data/icons/hicolor/index.theme ]]; then
    gtk-update-icon-cache -q "$data/icons/hicolor" || true
fi
echo "installed the desktop entry in $entry"
