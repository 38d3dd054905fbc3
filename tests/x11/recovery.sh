#!/bin/sh
# Crash recovery in a real X server: lay strokes with the pointer, wait for
# the recovery copy, kill the program outright, start it again, answer Yes
# to the question and save: the saved strokes are the ones laid (as the
# strokes layer of the copy written while the first run was alive shows).
# Usage: recovery.sh RUVEL SAMPLES_DIR
set -eu
exe="$1"
samples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$samples/page.bmp" "$work/page.bmp"

cat > "$work/inner.sh" <<'INNER'
set -eu
exe="$1"; work="$2"
export HOME="$work/home" XDG_DATA_HOME="$work/home/data" XDG_CONFIG_HOME="$work/home/config"
mkdir -p "$HOME"
recovery="$XDG_DATA_HOME/ruvel/recovery"

QT_QPA_PLATFORM=xcb "$exe" "$work/page.bmp" &
pid=$!
win="$(timeout 20 xdotool search --sync --onlyvisible --name '^ruvel .*page_c' | head -n 1)"
[ -n "$win" ] || { echo "recovery: no ruvel window" >&2; exit 1; }
sleep 1
# The centre, then three strokes (one click each: start point, out to the edge).
for at in "200 150" "120 90" "300 110" "150 220"; do
    set -- $at
    xdotool mousemove --window "$win" "$1" "$2"; sleep 0.2
    xdotool mousemove --window "$win" "$(($1 + 1))" "$2"; sleep 0.2
    xdotool click --window "$win" 1; sleep 0.3
done
copy="$recovery/ruvel-$pid.ora"
for try in $(seq 1 40); do
    [ -s "$copy" ] && break
    sleep 0.5
done
[ -s "$copy" ] || { echo "recovery: no recovery copy written" >&2; kill -9 $pid; exit 1; }
sleep 3  # a later copy with every stroke, should a stroke have come after the first
kill -9 $pid
wait $pid 2>/dev/null || true
cp "$copy" "$work/copy.ora"

QT_QPA_PLATFORM=xcb "$exe" 2>"$work/second.log" &
pid2=$!
trap 'kill $pid2 2>/dev/null || true' EXIT
# The question is the newest window titled "ruvel"; Alt+Y answers Yes.
box=""
for try in $(seq 1 40); do
    box="$(xdotool search --onlyvisible --name '^ruvel$' 2>/dev/null | tail -n 1 || true)"
    [ -n "$box" ] && break
    sleep 0.5
done
[ -n "$box" ] || { echo "recovery: no question at start" >&2; cat "$work/second.log" >&2; exit 1; }
sleep 1
xdotool windowfocus --sync "$box" 2>/dev/null || true
sleep 0.3
xdotool key alt+y
win2="$(timeout 20 xdotool search --sync --onlyvisible --name '復元' | head -n 1)"
[ -n "$win2" ] || { echo "recovery: document not restored" >&2; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$win2" 2>/dev/null || true
sleep 0.3
xdotool key --clearmodifiers ctrl+s
for try in $(seq 1 20); do
    [ -s "$work/page_c.bmp" ] && break
    sleep 0.5
done
[ -s "$work/page_c.bmp" ] || { echo "recovery: nothing saved after restoring" >&2; exit 1; }
INNER

# -noreset: when the killed program was the server's last client the server
# would reset, and a program starting during the reset cannot connect.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$work/inner.sh" "$exe" "$work"

# The strokes layer of the copy, as grey (black strokes: 255 - alpha).
python3 - "$work/copy.ora" "$work/layer.png" <<'PY'
import sys, zipfile
open(sys.argv[2], "wb").write(zipfile.ZipFile(sys.argv[1]).read("data/strokes.png"))
PY
convert "$work/layer.png" -alpha extract -negate "$work/expected.png"
dark="$(convert "$work/page_c.bmp" -format '%[fx:minima]' info:)"
[ "$dark" = "0" ] || { echo "recovery: the saved result holds no stroke" >&2; exit 1; }
diff="$(compare -metric AE "$work/expected.png" "$work/page_c.bmp" null: 2>&1 || true)"
[ "$diff" = "0" ] || { echo "recovery: saved strokes differ from those laid in $diff pixels" >&2; exit 1; }
echo "recovery: the strokes laid before the crash were restored and saved"
