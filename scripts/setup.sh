#!/bin/sh
# Installs every Debian package the program, its tests and the real-window
# test need, starting from Debian's minimal base (nothing assumed: `file`
# for the package build, lintian for its check, help2man for the manual
# pages, GNU parallel for the batch test, clang-format for the format
# check). Quick when everything is already there.
set -eu

PACKAGES="g++ cmake ninja-build qt6-base-dev libgl-dev libgtest-dev libgmock-dev
libbenchmark-dev xvfb xauth xdotool xclip x11-utils imagemagick fonts-ipafont-gothic
qt6-l10n-tools qt6-translations-l10n desktop-file-utils appstream dpkg-dev
qt6-svg-dev qt6-image-formats-plugins librsvg2-bin poppler-utils pkg-config libzip-dev zlib1g-dev libtiff-dev krita
locales gcc file lintian help2man parallel fakeroot openbox clang-format"

missing=""
for p in $PACKAGES; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
done
[ -z "$missing" ] && exit 0

SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
echo "setup: installing$missing"
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get update -qq
# shellcheck disable=SC2086
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
