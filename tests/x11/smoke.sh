#!/bin/sh
# Real X server smoke test (Xvfb, no window manager), end to end:
#  1. ruvel opened on a picture from the command line keeps the size it was
#     first shown at as its minimum, and a window made smaller than that
#     comes back to it by itself;
#  2. Ctrl+C: another program reads a white picture of the document's size;
#  3. a large picture offered by another program: opening the Edit menu
#     never fetches it, Ctrl+V fetches it as often as one decode by a plain
#     Qt program does (Qt's X11 transfer asks the owner more than once for
#     one decode), and the caption says where a save will go;
#  4. Ctrl+S onto a file this document did not write asks first: No leaves
#     the file, Yes replaces it;
#  5. without a save path (nothing opened, a pasted picture), closing with
#     Yes asks for a name, and cancelling that keeps the window open.
# Usage: smoke.sh RUVEL SAMPLES_DIR CLIPBOARD_PEER
set -eu
exe="$1"
samples="$2"
peer="$3"
work="$(mktemp -d)"
# Recovery copies of runs this test ends go to its own folder, not the user's.
export XDG_DATA_HOME="$work/data"
trap 'rm -rf "$work"' EXIT
cp "$samples/page.bmp" "$work/page.bmp"
# An earlier result that this run of the program did not write.
convert -size 40x30 xc:gray50 -type Grayscale "BMP3:$work/page_c.bmp"
cp "$work/page_c.bmp" "$work/earlier.bmp"

cat > "$work/inner.sh" <<'INNER'
set -eu
exe="$1"; peer="$2"; work="$3"
export QT_QPA_PLATFORM=xcb
pids=""
trap 'for p in $pids; do kill $p 2>/dev/null || true; done' EXIT
fail() { echo "smoke: $*" >&2; exit 1; }

# The one visible window of process $1 whose name matches $2.
window_of() {
    timeout 20 xdotool search --sync --onlyvisible --pid "$1" --name "$2" | head -n 1
}
focus() { xdotool windowfocus --sync "$1" 2>/dev/null || true; sleep 0.3; }
keys() { xdotool key --clearmodifiers "$@"; sleep 0.4; }
caption() { xdotool getwindowname "$1"; }
# Waits for a message box (a new window named exactly "ruvel") and answers it.
answer() {
    box="$(window_of "$1" '^ruvel$')"
    [ -n "$box" ] || fail "no question appeared"
    focus "$box"
    keys "$2"
}
offer() {
    "$peer" offer 2667 2000 > "$work/offer.out" 2>"$work/offer.err" &
    offer_pid=$!
    pids="$pids $offer_pid"
    tries=0
    until grep -q ready "$work/offer.out" 2>/dev/null; do
        tries=$((tries + 1)); [ "$tries" -le 100 ] || fail "the peer did not offer its picture"
        sleep 0.1
    done
}
fetches() { grep -c fetch "$work/offer.out" || true; }
# Two clicks on the picture box, clear of the tool window: the centre,
# then a stroke. A click acts
# where the last move was taken, so each click follows moves and a pause.
lay_stroke() {
    for at in "60 80" "650 480"; do
        set -- $at
        xdotool mousemove --window "$win" $(($1 - 5)) $(($2 - 5))
        sleep 0.2
        xdotool mousemove --window "$win" $1 $2
        sleep 0.3
        xdotool click 1
        sleep 0.3
    done
}

# --- 1: minimum size ---
"$exe" "$work/page.bmp" &
pid=$!
pids="$pids $pid"
win="$(window_of $pid '^ruvel ')"
[ -n "$win" ] || fail "no ruvel window"
focus "$win"
sleep 0.5
hints="$(xprop -id "$win" WM_NORMAL_HINTS)"
min_w="$(echo "$hints" | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\1/p')"
min_h="$(echo "$hints" | sed -n 's/.*minimum size: \([0-9]*\) by \([0-9]*\).*/\2/p')"
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$min_w" = 393 ] || fail "minimum width $min_w, not the first width 393 (window $WIDTH x $HEIGHT)"
[ "$WIDTH" -gt 800 ] || fail "the picture was not fitted (window $WIDTH wide)"
xdotool windowsize "$win" 200 120
sleep 1
eval "$(xdotool getwindowgeometry --shell "$win")"
[ "$WIDTH" -ge "$min_w" ] && [ "$HEIGHT" -ge "$min_h" ] ||
    fail "made smaller, the window stayed at $WIDTH x $HEIGHT (minimum $min_w x $min_h)"
echo "smoke: minimum $min_w x $min_h from the first showing, restored after a shrink"

# --- 2: copy ---
focus "$win"
keys ctrl+c
copied=""
for try in 1 2 3 4 5 6 7 8 9 10; do
    sleep 0.5
    if timeout 10 xclip -selection clipboard -t image/png -o > "$work/copy.png" 2>/dev/null &&
        [ -s "$work/copy.png" ]; then
        copied=yes
        break
    fi
done
[ -n "$copied" ] || fail "nothing on the clipboard after Ctrl+C"

# --- 3: Edit menu and paste with a large picture offered elsewhere ---
offer
"$peer" decode >/dev/null || fail "a plain program could not take the offered picture"
sleep 0.5
per_decode="$(fetches)"
[ "$per_decode" -ge 1 ] || fail "the peer does not report fetches"
focus "$win"
for i in 1 2 3; do
    keys alt+e
    keys Escape
done
[ "$(fetches)" = "$per_decode" ] ||
    fail "opening the Edit menu fetched the offered picture ($(fetches) fetches after $per_decode)"
keys ctrl+v
sleep 2
[ "$(fetches)" = "$((2 * per_decode))" ] ||
    fail "the paste cost $(($(fetches) - per_decode)) fetches; one decode costs $per_decode"
case "$(caption "$win")" in
    "ruvel 〔クリップボード〕 → $work/page_c.bmp") ;;
    *) fail "caption after the paste: $(caption "$win")" ;;
esac
echo "smoke: Edit menu opened 3 times without a fetch; paste cost one decode"

# --- 4: Ctrl+S onto a file this document did not write ---
lay_stroke
case "$(caption "$win")" in *'*') ;; *) fail "no unsaved mark: $(caption "$win")" ;; esac
focus "$win"
keys ctrl+s
answer $pid Escape  # No (the default)
cmp -s "$work/page_c.bmp" "$work/earlier.bmp" || fail "No replaced the earlier result"
focus "$win"
keys ctrl+s
answer $pid alt+y
sleep 1
# The pasted picture's size (rows are saved whole: 2667 wide holds 2668).
size="$(identify -format '%w %h' "$work/page_c.bmp")"
[ "$size" = "2668 2000" ] || fail "Yes wrote $size, not the pasted picture's size"
echo "smoke: the first save onto an earlier result asked; No kept it, Yes replaced it"
kill $pid; wait $pid 2>/dev/null || true

# --- 5: close with Yes and no save path ---
"$exe" &
pid=$!
pids="$pids $pid"
win="$(window_of $pid '^ruvel')"
[ -n "$win" ] || fail "no second ruvel window"
focus "$win"
keys ctrl+v
sleep 2
lay_stroke
focus "$win"
keys ctrl+F4
answer $pid alt+y
sleep 1.5
# The save dialog, not a failure message (a box titled "ruvel"), is up.
others=""
for w in $(xdotool search --onlyvisible --pid $pid --name '.*' 2>/dev/null); do
    name="$(xdotool getwindowname "$w")"
    [ "$name" = ruvel ] && fail "Yes without a save path gave a message box, not a save dialog"
    case "$name" in ruvel*) ;; *) others="$others [$name]" ;; esac
done
[ -n "$others" ] || fail "no save dialog after Yes without a save path"
keys Escape  # cancels the save dialog
sleep 1
kill -0 $pid 2>/dev/null || fail "the window closed although the save was cancelled"
xdotool search --onlyvisible --pid $pid --name '^ruvel' >/dev/null || fail "the main window is gone"
echo "smoke: close -> Yes without a save path asked for a name; cancelling kept the window"
INNER

# -noreset: no server reset when a program ends as the last client, which
# would refuse the next program's connection while it runs.
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh "$work/inner.sh" "$exe" "$peer" "$work"

size="$(identify -format '%w %h' "$work/copy.png")"
[ "$size" = "800 600" ] || { echo "smoke: clipboard picture is $size, expected 800 600" >&2; exit 1; }
darkest="$(convert "$work/copy.png" -colorspace Gray -format '%[fx:minima]' info:)"
[ "$darkest" = "1" ] || { echo "smoke: clipboard picture is not white (darkest $darkest)" >&2; exit 1; }
echo "smoke: ruvel copied a white 800 x 600 picture"
