#!/bin/sh
# The .debs: libruvel0, libruvel-dev and ruvel, built by CPack from this
# build tree; each passes lintian (errors and warnings fail, except the
# overrides kept in packaging/lintian), carries its copyright and changelog,
# and their dependencies resolve with apt. Then the packages are used: the
# program starts, and a C program builds against libruvel-dev both through
# pkg-config and through find_package. With RUVEL_PACKAGE_INSTALL=system (a
# throwaway CI machine, as root) they are installed for real with apt-get and
# removed again; otherwise apt only simulates the install and everything runs
# from the unpacked packages.
# Usage: deb_package.sh BUILD_DIR LIBDIR SOURCE_DIR VERSION
set -eu
build="$1"; libdir="$2"; src="$3"; version="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "deb: $*" >&2; exit 1; }

# The packages are built for /usr whatever prefix this tree was configured for.
(cd "$build" && cpack -G DEB -B "$work/out" -D CPACK_PACKAGING_INSTALL_PREFIX=/usr >/dev/null)
arch="$(dpkg --print-architecture)"
lib="$work/out/libruvel0_${version}_${arch}.deb"
dev="$work/out/libruvel-dev_${version}_${arch}.deb"
app="$work/out/ruvel_${version}_${arch}.deb"
for deb in "$lib" "$dev" "$app"; do [ -f "$deb" ] || fail "$(basename "$deb") not built"; done
[ "$(ls "$work"/out/*.deb | wc -l)" -eq 3 ] || fail "expected three packages: $(ls "$work"/out)"

# What goes where.
has() { dpkg-deb -c "$1" | awk '{ print $6 }' | grep -qx "./$2" || fail "$(basename "$1") lacks /$2"; }
lacks() { ! dpkg-deb -c "$1" | awk '{ print $6 }' | grep -q "$2" || fail "$(basename "$1") holds $2"; }
has "$lib" "usr/$libdir/libruvel.so.$version"
has "$lib" "usr/$libdir/libruvel.so.0"
lacks "$lib" "libruvel.so\$"
for f in "usr/$libdir/libruvel.so" usr/include/ruvel/engine.h "usr/$libdir/pkgconfig/ruvel.pc" \
         "usr/$libdir/cmake/ruvel/ruvelConfig.cmake" "usr/$libdir/cmake/ruvel/ruvelTargets.cmake"; do
    has "$dev" "$f"
done
lacks "$dev" "libruvel.so.0"
for f in usr/bin/ruvel usr/bin/ruvel-render usr/share/applications/io.github.ruvel.Ruvel.desktop \
         usr/share/icons/hicolor/scalable/apps/ruvel.svg \
         usr/share/metainfo/io.github.ruvel.Ruvel.metainfo.xml \
         usr/share/man/man1/ruvel.1.gz usr/share/man/man1/ruvel-render.1.gz; do
    has "$app" "$f"
done
lacks "$app" "libruvel"
for deb in "$lib" "$dev" "$app"; do
    name="$(dpkg-deb -f "$deb" Package)"
    has "$deb" "usr/share/doc/$name/copyright"
    has "$deb" "usr/share/doc/$name/changelog.gz"
done

# Dependencies and the library's control files.
depends_on() {
    dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/^ *//' | grep -qx "$2" ||
        fail "$(basename "$1") Depends lacks '$2': $(dpkg-deb -f "$1" Depends)"
}
depends_on "$dev" "libruvel0 (= $version)"
depends_on "$app" "libruvel0 (= $version)"
for want in libqt6widgets6 libqt6gui6 libqt6svg6 qt6-qpa-plugins qt6-image-formats-plugins; do
    dpkg-deb -f "$app" Depends | grep -q "$want" || fail "ruvel Depends lacks $want"
done
dpkg-deb -f "$lib" Depends | grep -q libqt6gui6 || fail "libruvel0 Depends lacks libqt6gui6"
dpkg-deb -e "$lib" "$work/control"
grep -qx "libruvel 0 libruvel0 (>= $version)" "$work/control/shlibs" || fail "shlibs: $(cat "$work/control/shlibs")"
grep -qx "activate-noawait ldconfig" "$work/control/triggers" || fail "no ldconfig trigger"
for script in postinst postrm; do
    [ ! -e "$work/control/$script" ] || fail "libruvel0 has a $script"
done

# lintian: no error and no warning left after the overrides in the packages.
lintian --fail-on error,warning "$lib" "$dev" "$app" >"$work/lintian.out" 2>&1 ||
    { cat "$work/lintian.out" >&2; fail "lintian"; }

if [ "${RUVEL_PACKAGE_INSTALL:-}" = system ] && [ "$(id -u)" -eq 0 ]; then
    cp "$lib" "$dev" "$app" "$work/"
    (cd "$work" && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq \
        "./$(basename "$lib")" "./$(basename "$dev")" "./$(basename "$app")" >/dev/null)
    trap 'apt-get remove -y -qq ruvel libruvel-dev libruvel0 >/dev/null 2>&1; rm -rf "$work"' EXIT
    root=""
else
    apt-get install --simulate -qq "$lib" "$dev" "$app" >/dev/null 2>"$work/apt.err" ||
        { cat "$work/apt.err" >&2; exit 1; }
    root="$work/root"
    for deb in "$lib" "$dev" "$app"; do dpkg-deb -x "$deb" "$root"; done
fi
entry="$root/usr/share/applications/io.github.ruvel.Ruvel.desktop"
[ -f "$entry" ] || fail "no desktop entry at $entry"
run_env="env -u LD_LIBRARY_PATH"
[ -z "$root" ] || run_env="env LD_LIBRARY_PATH=$root/usr/$libdir"
version_line="$($run_env QT_QPA_PLATFORM=offscreen "$root/usr/bin/ruvel" --version)"
[ "$version_line" = "ruvel $version" ] || fail "--version printed '$version_line'"
$run_env "$root/usr/bin/ruvel-render" --help | grep -q -- '--format' || fail "ruvel-render --help failed"
zcat "$root/usr/share/man/man1/ruvel-render.1.gz" | grep -qF '\-\-format' ||
    fail "ruvel-render.1 does not describe --format"

# The development package serves a C program both ways.
"$src/tests/install/c_consumer.sh" "$build" "$libdir" "$src" "$version" "$root/usr" >/dev/null ||
    fail "the C consumer did not build against libruvel-dev"
echo "deb: $(cd "$work/out" && ls *.deb | tr '\n' ' ')lintian clean; $version_line; C consumer built both ways"
