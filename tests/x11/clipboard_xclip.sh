#!/bin/sh
# The engine's clipboard against another X11 program, under a real X server:
#   xvfb-run -a -s -noreset sh clipboard_xclip.sh PATH/TO/clipboard_peer
# 1. the peer copies an image and keeps serving; xclip reads it as PNG;
# 2. xclip offers a PNG made by ImageMagick; the peer pastes it.
# Without a clipboard manager the clipboard empties when its owner exits, so
# each owner runs in the background until the other side has read.
set -eu
peer="$1"
work="$(mktemp -d /tmp/ruvel-xclip-XXXXXX)"
peer_pid=""
xclip_pid=""
cleanup() {
    if [ -n "$peer_pid" ]; then kill "$peer_pid" 2>/dev/null || true; fi
    if [ -n "$xclip_pid" ]; then kill "$xclip_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    for f in "$work"/*.err; do [ -s "$f" ] && { echo "--- $f" >&2; cat "$f" >&2; }; done
    exit 1
}
export QT_QPA_PLATFORM=xcb

# --- 1: engine -> xclip ---
"$peer" serve 37 23 "$work/expected.gray" >"$work/serve.out" 2>"$work/serve.err" &
peer_pid=$!
tries=0
until grep -q ready "$work/serve.out" 2>/dev/null; do
    kill -0 "$peer_pid" 2>/dev/null || fail "the peer ended before serving"
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "the peer did not start serving within 10 s"
    sleep 0.1
done
timeout 10 xclip -selection clipboard -t image/png -o >"$work/out.png" 2>"$work/xclip-out.err" ||
    fail "xclip could not read the image"
size="$(identify -format '%w %h' "$work/out.png")"
[ "$size" = "37 23" ] || fail "xclip received $size, not 37 23"
convert "$work/out.png" -depth 8 "gray:$work/out.gray"
cmp "$work/out.gray" "$work/expected.gray" || fail "the received grey levels differ"
kill "$peer_pid"
wait "$peer_pid" 2>/dev/null || true
peer_pid=""
echo "engine -> xclip: 37 x 23, grey levels as copied"

# --- 2: xclip -> engine ---
# 11 x 8, from the top: 4 rows of red (6) and blue (5), 3 rows of grey 40,
# 1 transparent row. Greys: red 76, blue 29, 40, transparent over white 255.
convert \( -size 6x4 'xc:rgb(255,0,0)' -size 5x4 'xc:rgb(0,0,255)' +append \) \
    -size 11x3 'xc:rgb(40,40,40)' -size 11x1 xc:none -append -strip "PNG32:$work/in.png"
xclip -quiet -selection clipboard -t image/png -i "$work/in.png" >/dev/null 2>"$work/xclip-in.err" &
xclip_pid=$!
tries=0
until timeout 5 xclip -selection clipboard -t TARGETS -o 2>/dev/null | grep -q image/png; do
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || fail "xclip did not take the clipboard within 5 s"
    sleep 0.1
done
timeout 20 "$peer" paste >"$work/paste.out" 2>"$work/paste.err" || fail "the peer could not paste"
{
    echo "11 8 12"
    for _ in 1 2 3 4; do echo "76 76 76 76 76 76 29 29 29 29 29"; done
    for _ in 1 2 3; do echo "40 40 40 40 40 40 40 40 40 40 40"; done
    echo "255 255 255 255 255 255 255 255 255 255 255"
} >"$work/paste.expected"
diff "$work/paste.expected" "$work/paste.out" || fail "pasted grey levels differ"
echo "xclip -> engine: 11 x 8 (stride 12), grey levels as expected"
