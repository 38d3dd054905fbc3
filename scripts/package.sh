#!/bin/sh
# Builds the Debian packages: a release build, installed under /usr by CPack,
# with dependencies worked out by dpkg-shlibdeps. The .debs land in dist/:
# libruvel0 (the engine), libruvel-dev (for building against it) and ruvel
# (the program). Install them with:
#   sudo apt-get install ./dist/libruvel0_*.deb ./dist/libruvel-dev_*.deb ./dist/ruvel_*.deb
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
dir="${1:-build-package}"
scripts/build.sh "$dir" -DCMAKE_INSTALL_PREFIX=/usr -DRUVEL_BUILD_TESTS=OFF
mkdir -p dist
(cd "$dir" && cpack -G DEB -B "$root/dist" >/dev/null)
rm -rf dist/_CPack_Packages
ls dist/libruvel0_*.deb dist/libruvel-dev_*.deb dist/ruvel_*.deb
