#!/bin/sh
# Real X server smoke test: start ruvel on a sample picture, press Ctrl+C in
# its window and read the clipboard as another program would. The copy of a
# document without strokes is a white picture of the document's size.
# Usage: smoke.sh RUVEL SAMPLES_DIR
set -eu
exe="$1"
samples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
set -eu
exe="$1"; picture="$2"; out="$3"
QT_QPA_PLATFORM=xcb "$exe" "$picture" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
win="$(timeout 20 xdotool search --sync --onlyvisible --name '^ruvel ' | head -n 1)"
[ -n "$win" ] || { echo "smoke: no ruvel window" >&2; exit 1; }
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win"
sleep 0.5
xdotool key --window "$win" --clearmodifiers ctrl+c
# The program serves the clipboard from its event loop; give a busy machine
# a few tries before calling it a failure.
for try in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.5
    if timeout 10 xclip -selection clipboard -t image/png -o > "$out" 2>/dev/null && [ -s "$out" ]; then
        exit 0
    fi
done
echo "smoke: nothing on the clipboard after Ctrl+C" >&2
exit 1
INNER

xvfb-run -a -s "-screen 0 1280x1024x24" sh "$work/inner.sh" "$exe" "$samples/page.bmp" "$work/copy.png"

size="$(identify -format '%w %h' "$work/copy.png")"
[ "$size" = "800 600" ] || { echo "smoke: clipboard picture is $size, expected 800 600" >&2; exit 1; }
darkest="$(convert "$work/copy.png" -colorspace Gray -format '%[fx:minima]' info:)"
[ "$darkest" = "1" ] || { echo "smoke: clipboard picture is not white (darkest $darkest)" >&2; exit 1; }
echo "smoke: ruvel copied a white 800 x 600 picture"
