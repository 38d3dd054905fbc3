#!/bin/sh
# `cmake --install` into an empty prefix: every file in its place, and the
# installed program starts from there with its engine found through RPATH
# (nothing on LD_LIBRARY_PATH, the build tree's copy out of reach).
# Usage: install_layout.sh BUILD_DIR LIBDIR
set -eu
build="$1"; libdir="$2"
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/ruvel bin/ruvel-render "$libdir/libruvel.so" include/ruvel/engine.h \
         share/applications/io.github.ruvel.Ruvel.desktop \
         share/metainfo/io.github.ruvel.Ruvel.metainfo.xml \
         share/icons/hicolor/scalable/apps/ruvel.svg share/doc/ruvel/copyright; do
    [ -f "$prefix/$f" ] || { echo "install: $f missing" >&2; exit 1; }
done
grep -qx 'Icon=ruvel' "$prefix/share/applications/io.github.ruvel.Ruvel.desktop"
mimes="$(sed -n 's/^MimeType=//p' "$prefix/share/applications/io.github.ruvel.Ruvel.desktop")"
for type in image/bmp image/png image/jpeg image/tiff image/webp image/svg+xml; do
    case ";$mimes" in
        *";$type;"*) ;;
        *) echo "install: MimeType lacks $type: $mimes" >&2; exit 1 ;;
    esac
done

lib="$(env -u LD_LIBRARY_PATH ldd "$prefix/bin/ruvel" | awk '$1 == "libruvel.so.0" { print $3 }')"
[ "$(readlink -f "$lib")" = "$(readlink -f "$prefix/$libdir/libruvel.so.0")" ] || { echo "install: engine resolved to '$lib'" >&2; exit 1; }
version="$(env -u LD_LIBRARY_PATH QT_QPA_PLATFORM=offscreen "$prefix/bin/ruvel" --version)"
case "$version" in
    "ruvel "[0-9]*) ;;
    *) echo "install: --version printed '$version'" >&2; exit 1 ;;
esac
# The batch renderer starts from the prefix too (no display needed).
env -u LD_LIBRARY_PATH "$prefix/bin/ruvel-render" --help | grep -q -- '--format' ||
    { echo "install: ruvel-render --help failed" >&2; exit 1; }
echo "install: complete tree under a fresh prefix; $version"
