#!/bin/sh
# Builds the Debian package: a release build, installed under /usr by CPack,
# with its dependencies worked out by dpkg-shlibdeps. The .deb lands in dist/.
# Install it with:  sudo apt-get install ./dist/ruvel_*.deb
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
dir="${1:-build-package}"
scripts/build.sh "$dir" -DCMAKE_INSTALL_PREFIX=/usr -DRUVEL_BUILD_TESTS=OFF
mkdir -p dist
(cd "$dir" && cpack -G DEB -B "$root/dist" >/dev/null)
rm -rf dist/_CPack_Packages
ls dist/ruvel_*.deb
