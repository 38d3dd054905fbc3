#!/bin/sh
# The .deb: built by CPack from this build tree, its dependencies resolvable
# by apt, and its contents a program that runs. With
# RUVEL_PACKAGE_INSTALL=system (a throwaway CI machine, as root) it is
# installed for real with apt-get and removed again; otherwise apt only
# simulates the install and the program runs from the unpacked package.
# Usage: deb_package.sh BUILD_DIR
set -eu
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The package is built for /usr whatever prefix this tree was configured for.
(cd "$build" && cpack -G DEB -B "$work/out" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr >/dev/null)
deb="$(ls "$work"/out/ruvel_*.deb)"
depends="$(dpkg-deb -f "$deb" Depends)"
for want in libqt6widgets6 libqt6gui6 libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins; do
    echo "$depends" | grep -q "$want" || { echo "deb: Depends lacks $want: $depends" >&2; exit 1; }
done
dpkg-deb -c "$deb" | grep -q './usr/share/applications/io.github.ruvel.Ruvel.desktop$'

if [ "${RUVEL_PACKAGE_INSTALL:-}" = system ] && [ "$(id -u)" -eq 0 ]; then
    cp "$deb" "$work/ruvel_test.deb"
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$work/ruvel_test.deb" >/dev/null
    trap 'apt-get remove -y -qq ruvel >/dev/null 2>&1; rm -rf "$work"' EXIT
    exe=/usr/bin/ruvel
    entry=/usr/share/applications/io.github.ruvel.Ruvel.desktop
else
    apt-get install --simulate -qq "$deb" >/dev/null 2>"$work/apt.err" ||
        { cat "$work/apt.err" >&2; exit 1; }
    dpkg-deb -x "$deb" "$work/root"
    exe="$work/root/usr/bin/ruvel"
    entry="$work/root/usr/share/applications/io.github.ruvel.Ruvel.desktop"
fi
[ -f "$entry" ] || { echo "deb: no desktop entry at $entry" >&2; exit 1; }
version="$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$exe" --version)"
case "$version" in
    "ruvel "[0-9]*) ;;
    *) echo "deb: --version printed '$version'" >&2; exit 1 ;;
esac
echo "deb: $(basename "$deb") ($depends); $version"
