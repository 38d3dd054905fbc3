#!/bin/sh
# Builds and runs the benchmarks. OpenCV is installed here only: it is a
# yardstick printed beside the engine's own figures, never a dependency.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
scripts/setup.sh
if ! dpkg-query -W -f='${Status}' libopencv-dev 2>/dev/null | grep -q "install ok installed"; then
    SUDO=""; [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends libopencv-dev
fi
cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUVEL_BUILD_BENCH=ON \
    -DRUVEL_BUILD_TESTS=OFF >/dev/null
cmake --build build-bench
for b in build-bench/bin/bench_*; do
    [ -x "$b" ] || continue
    echo "== $(basename "$b")"
    case "$(basename "$b")" in
        bench_ui_clipboard) xvfb-run -a "$b" "$@" ;;  # needs a real X server
        *) "$b" "$@" ;;
    esac
done
