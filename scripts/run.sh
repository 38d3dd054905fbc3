#!/bin/sh
# Sets everything up, builds, and starts ruvel on a sample picture (or on the
# picture given as $1).
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
"$root/scripts/build.sh" build
picture="${1:-$root/samples/page.bmp}"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "ruvel: no display here (DISPLAY and WAYLAND_DISPLAY are unset); built $root/build/bin/ruvel, start it on a desktop." >&2
    exit 1
fi
exec "$root/build/bin/ruvel" "$picture"
