#!/bin/sh
# The engine as another program sees it: installed into an empty prefix, a C
# program (no C++ anywhere on its side) builds against the installed header
# and library twice, through pkg-config and through a CMake project's
# find_package(ruvel), links to the versioned SONAME, and runs.
# With PREFIX the engine already installed there (by the packages) is used
# instead of installing this build.
# Usage: c_consumer.sh BUILD_DIR LIBDIR SOURCE_DIR VERSION [PREFIX]
set -eu
build="$1"; libdir="$2"; src="$3"; version="$4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [ $# -ge 5 ]; then
    prefix="$5"
else
    prefix="$work/prefix"
    cmake --install "$build" --prefix "$prefix" >/dev/null
fi
cc="${CC:-cc}"
picture="$src/samples/page.bmp"

for f in "$libdir/libruvel.so.0" "$libdir/libruvel.so.$version" "$libdir/pkgconfig/ruvel.pc" \
         "$libdir/cmake/ruvel/ruvelConfig.cmake" include/ruvel/engine.h; do
    [ -e "$prefix/$f" ] || { echo "consumer: $f not installed" >&2; exit 1; }
done
soname="$(readelf -d "$prefix/$libdir/libruvel.so.$version" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')"
[ "$soname" = libruvel.so.0 ] || { echo "consumer: SONAME is '$soname'" >&2; exit 1; }

# Every consumer must need the versioned name, never the bare link.
check_needed() {
    needed="$(readelf -d "$1" | sed -n 's/.*(NEEDED).*\[\(libruvel[^]]*\)\]/\1/p')"
    [ "$needed" = libruvel.so.0 ] || { echo "consumer: $1 needs '$needed'" >&2; exit 1; }
}

# pkg-config
export PKG_CONFIG_PATH="$prefix/$libdir/pkgconfig"
[ "$(pkg-config --modversion ruvel)" = "$version" ] ||
    { echo "consumer: pkg-config version $(pkg-config --modversion ruvel)" >&2; exit 1; }
# shellcheck disable=SC2046
"$cc" -std=c99 -Wall -Wextra -Werror -o "$work/wedge_pc" "$src/tests/install/consumer/wedge.c" \
    $(pkg-config --cflags --libs ruvel)
check_needed "$work/wedge_pc"
LD_LIBRARY_PATH="$prefix/$libdir" "$work/wedge_pc" "$picture" "$work/pc.bmp"

# CMake: find_package(ruvel) -> ruvel::engine; the build tree's RPATH
# reaches the installed library without LD_LIBRARY_PATH.
cmake -S "$src/tests/install/consumer" -B "$work/cmake" -DCMAKE_C_COMPILER="$cc" \
    -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_C_FLAGS="-Wall -Wextra -Werror" >/dev/null
cmake --build "$work/cmake" >/dev/null
check_needed "$work/cmake/wedge"
env -u LD_LIBRARY_PATH "$work/cmake/wedge" "$picture" "$work/cmake.bmp"

cmp "$work/pc.bmp" "$work/cmake.bmp" || { echo "consumer: the two builds wrote different files" >&2; exit 1; }
if cmp -s "$picture" "$work/pc.bmp"; then
    echo "consumer: the written file equals the input" >&2; exit 1
fi
echo "consumer: pkg-config and find_package builds ran against $prefix"
