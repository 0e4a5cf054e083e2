#!/usr/bin/env bash
# Makes the Debian package OUTDIR/plavona_VERSION_ARCH.deb from this checkout: a build without
# tests in build-deb/ (or $PLAVONA_DEB_BUILD), laid out by its install rules and packed by CPack,
# with Depends worked out from the programs' libraries by dpkg-shlibdeps. Where lintian is
# installed, the package is checked with it and refused on an error.
#   scripts/build-deb.sh OUTDIR
set -euo pipefail
if [[ $# -ne 1 || -z $1 ]]; then
    echo "usage: scripts/build-deb.sh OUTDIR" >&2
    exit 2
fi
mkdir -p "$1"
out=$(cd "$1" && pwd)
cd "$(dirname "$0")/.."

# Packing needs what a build does not: dpkg-shlibdeps, and file, by which CPack finds the
# programs among the installed files.
missing=()
for p in dpkg-dev file; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo=sudo
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

build=${PLAVONA_DEB_BUILD:-build-deb}
# Linked read-only after relocation, as Debian's own packages are.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLAVONA_TESTS=OFF \
    -DPLAVONA_BENCH=OFF -DPLAVONA_SANITIZE=OFF -DCMAKE_EXE_LINKER_FLAGS="-Wl,-z,relro -Wl,-z,now" \
    >/dev/null
cmake --build "$build" -j2
rm -rf "$build/package"
(cd "$build" && cpack -G DEB -B "$PWD/package" >/dev/null)
debs=("$build"/package/plavona_*.deb)
if [[ ${#debs[@]} -ne 1 || ! -f ${debs[0]} ]]; then
    echo "build-deb: cpack made no package" >&2
    exit 1
fi
deb=$out/$(basename "${debs[0]}")
cp "${debs[0]}" "$deb"

# The package's version and the changelog's must agree, or Debian's tools take one for the other.
version=$(dpkg-deb -f "$deb" Version)
logged=$(sed -n '1s/^plavona (\([^)]*\)).*/\1/p' packaging/debian/changelog)
if [[ $version != "$logged" ]]; then
    echo "build-deb: the package is version $version but packaging/debian/changelog starts" \
        "with $logged" >&2
    exit 1
fi
if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb"
fi
echo "$deb"
