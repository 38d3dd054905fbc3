#!/bin/sh
# Real X server: the effect pointer mode with real pointer events. On
# page.bmp (800 x 600, shown at 1/1) the parameter window's "Effect" box is
# ticked, a press at box (560, y) dragged in small steps to (680, y + 80)
# makes a radial effect (rx 120, ry 80) and Ctrl+S saves the result. The
# saved page must show the burst: its lines reach the right edge around the
# centre's rows, and its inner ellipse stays white.
# Usage: effect_drag.sh RUVEL SAMPLES_DIR
set -eu
exe="$1"
samples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$samples/page.bmp" "$work/page.bmp"

cat > "$work/inner.sh" <<'INNER'
set -eu
exe="$1"; picture="$2"; home="$3"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
mkdir -p "$HOME"
QT_QPA_PLATFORM=xcb "$exe" --lang en "$picture" > "$home/ruvel.log" 2>&1 &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
main="$(timeout 20 xdotool search --sync --onlyvisible --name '_c\.bmp$' | head -n 1)"
param="$(timeout 20 xdotool search --sync --onlyvisible --name '^ruvel parameters$' | head -n 1)"
[ -n "$main" ] && [ -n "$param" ] || { echo "effect drag: the windows did not appear" >&2; exit 1; }
sleep 0.5
# The "Effect" box sits at the parameter window's left, below the line kinds.
xdotool mousemove --window "$param" 14 212; sleep 0.2
xdotool click 1; sleep 0.3
xdotool windowactivate --sync "$main" 2>/dev/null || xdotool windowfocus --sync "$main"
sleep 0.3
y=300
xdotool mousemove --window "$main" 560 $y; sleep 0.2
xdotool mousedown 1; sleep 0.1
for i in 1 2 3 4 5 6; do
    xdotool mousemove --window "$main" $((560 + 20 * i)) $((y + 80 * i / 6)); sleep 0.1
done
xdotool mouseup 1; sleep 0.3
xdotool key --window "$main" --clearmodifiers ctrl+s
for try in $(seq 40); do
    [ -s "$(dirname "$picture")/page_c.bmp" ] && exit 0
    sleep 0.25
done
echo "effect drag: nothing saved after Ctrl+S" >&2
cat "$home/ruvel.log" >&2
exit 1
INNER

xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$work/inner.sh" "$exe" "$work/page.bmp" "$work/home"

out="$work/page_c.bmp"
grey() { convert "$out" -colorspace Gray -format "%[fx:round(255*p{$1,$2})]" info:; }
# The box's rows start below the menus, so the centre's picture row lies a
# menu's height above 300: somewhere in 230 .. 300.
for row in 230 265 300; do
    [ "$(grey 560 $row)" -eq 255 ] || { echo "effect drag: the inner ellipse is not white at row $row" >&2; exit 1; }
done
dark="$(convert "$out" -crop 1x200+795+165 -colorspace Gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)"
[ "$dark" -gt 10 ] || { echo "effect drag: no lines reach the right edge ($dark dark pixels)" >&2; exit 1; }
total="$(convert "$out" -colorspace Gray -threshold 50% -negate -format '%[fx:round(mean*w*h)]' info:)"
[ "$total" -gt 2000 ] || { echo "effect drag: too little drawn ($total dark pixels)" >&2; exit 1; }
echo "effect drag: a burst around box (560, 300) saved, $total dark pixels, $dark at the right edge"
