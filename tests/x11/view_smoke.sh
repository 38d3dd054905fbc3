#!/bin/sh
# Real X server: the wheel and the magnified view with a real window and
# real pointer events. On page.bmp (800 x 600, shown at 1/1) with the
# pointer at box column 600 (clear of the parameter window), Ctrl+wheel up
# twice zooms to 4x about the pointer (view origin 600 - 600 / 4 = 450),
# Shift+wheel down scrolls 48 box pixels (12 picture pixels) to the right;
# then a click 40 box pixels further right fixes the centre at picture
# column 462 + 640 / 4 = 622 and a click 40 box pixels below it lays a
# stroke straight down. The copy must show the stroke in column 622 — not in
# 610 (the wheel did not scroll) nor in 640 (clicks not divided by 4).
# Usage: view_smoke.sh RUVEL SAMPLES_DIR
set -eu
exe="$1"
samples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
set -eu
exe="$1"; picture="$2"; out="$3"; home="$4"
# A home of its own: no recovery question or settings left by another run.
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
mkdir -p "$HOME"
QT_QPA_PLATFORM=xcb "$exe" --lang ja "$picture" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win="$(timeout 20 xdotool search --sync --onlyvisible --name '^ruvel ' | head -n 1)"
[ -n "$win" ] || { echo "view smoke: no ruvel window" >&2; exit 1; }
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
sleep 0.5
# The picture box starts at the client area's left edge, below the menus:
# window x is box x; rows are only compared far down the stroke.
y=450
xdotool mousemove --window "$win" 600 $y; sleep 0.2
xdotool keydown ctrl; sleep 0.1
xdotool click 4; sleep 0.2; xdotool click 4; sleep 0.2
xdotool keyup ctrl; sleep 0.2
xdotool keydown shift; sleep 0.1
xdotool click 5; sleep 0.2
xdotool keyup shift; sleep 0.2
xdotool mousemove --window "$win" 640 $y; sleep 0.2
xdotool click 1; sleep 0.3
xdotool mousemove --window "$win" 640 $((y + 40)); sleep 0.2
xdotool click 1; sleep 0.3
xdotool key --window "$win" --clearmodifiers ctrl+c
for try in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.5
    if timeout 10 xclip -selection clipboard -t image/png -o > "$out" 2>/dev/null && [ -s "$out" ]; then
        exit 0
    fi
done
echo "view smoke: nothing on the clipboard after Ctrl+C" >&2
exit 1
INNER

# -noreset: no server reset when a program ends as the last client, which
# would refuse the next program's connection while it runs.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$work/inner.sh" "$exe" "$samples/page.bmp" "$work/copy.png" "$work/home"

grey() { convert "$work/copy.png" -colorspace Gray -format "%[fx:round(255*p{$1,$2})]" info:; }
for row in 560 590; do
    [ "$(grey 622 $row)" -lt 128 ] || { echo "view smoke: no stroke at (622, $row)" >&2; exit 1; }
    for x in 610 640; do
        [ "$(grey $x $row)" -eq 255 ] || { echo "view smoke: stroke at ($x, $row)" >&2; exit 1; }
    done
done
echo "view smoke: zoomed to 4x about the pointer, scrolled by the wheel, stroke laid at column 622"
