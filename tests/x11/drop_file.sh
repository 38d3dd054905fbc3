#!/bin/sh
# Real X server drop test: another program drags files onto ruvel's window
# through the desktop's drag-and-drop protocol (the pointer driven by
# xdotool). Two files are refused and change nothing; one picture file opens.
# Usage: drop_file.sh RUVEL DRAG_SOURCE
set -eu
exe="$1"
source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
convert -size 64x48 xc:red "$work/red.png"
convert -size 64x48 xc:blue "$work/blue.png"

cat > "$work/inner.sh" <<'INNER'
set -eu
exe="$1"; source="$2"; work="$3"; shift 3
# The files to drag are the remaining arguments.
QT_QPA_PLATFORM=xcb "$exe" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win="$(timeout 20 xdotool search --sync --onlyvisible --name '^ruvel$' | head -n 1)"
[ -n "$win" ] || { echo "drop: no ruvel window" >&2; exit 1; }
xdotool windowmove --sync "$win" 400 100

QT_QPA_PLATFORM=xcb "$source" "$@" > "$work/source.out" &
spid=$!
swin="$(timeout 20 xdotool search --sync --onlyvisible --name '^drag source$' | head -n 1)"
xdotool windowmove --sync "$swin" 0 0
sleep 0.5
xdotool mousemove 50 50; sleep 0.2
xdotool mousedown 1; sleep 0.3
# Small steps with pauses: the protocol needs motion to find the target.
for step in 1 2 3 4 5 6 7 8 9 10; do
    xdotool mousemove $((50 + step * 60)) 150; sleep 0.15
done
xdotool mousemove 660 310; sleep 0.3
xdotool mouseup 1
for try in 1 2 3 4 5 6 7 8 9 10; do
    [ -s "$work/source.out" ] && break
    sleep 0.5
done
kill $spid 2>/dev/null || true
# The new caption reaches the X server from the program's event loop.
for try in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.3
    [ "$(xdotool getwindowname "$win")" != "ruvel" ] && break
done
echo "$(cat "$work/source.out")|$(xdotool getwindowname "$win")"
INNER

# One X session and program per case, so each starts from a fresh window.
run() { xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/inner.sh" "$exe" "$source" "$work" "$@"; }

got="$(run "$work/red.png" "$work/blue.png")"
[ "$got" = "refused|ruvel" ] || { echo "drop: two files gave '$got'" >&2; exit 1; }
got="$(run "$work/red.png")"
[ "$got" = "dropped|ruvel $work/red_c.bmp" ] || { echo "drop: one file gave '$got'" >&2; exit 1; }
echo "drop: two files refused, one picture opened"
