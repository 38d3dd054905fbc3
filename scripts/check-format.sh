#!/bin/sh
# Fails when a C or C++ source file differs from what clang-format makes of
# it (the rules are in .clang-format) and names the files that differ.
# `scripts/check-format.sh --fix` rewrites them in place.
set -eu
cd "$(dirname "$0")/.."
files="$(find engine support core io app cli tests bench \
    -name '*.cpp' -o -name '*.h' -o -name '*.c' | sort)"
if [ "${1:-}" = "--fix" ]; then
    # shellcheck disable=SC2086
    clang-format -i --style=file $files
    exit 0
fi
bad=""
for f in $files; do
    clang-format --style=file "$f" | cmp -s "$f" - || bad="$bad $f"
done
if [ -n "$bad" ]; then
    echo "check-format: not formatted (scripts/check-format.sh --fix):$bad" >&2
    exit 1
fi
