#!/bin/sh
# Real X server with a window manager (openbox): the tool windows are
# transients of the main window, so the manager keeps them above it when
# the main window is raised and hides them while it is minimised; the
# automatic window opens beside the main window, clear of its menus.
# Usage: tool_windows.sh RUVEL SAMPLES_DIR
set -eu
exe="$1"
samples="$2"
command -v openbox > /dev/null || { echo "tool windows: openbox is missing (scripts/setup.sh installs it)" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

cat > "$work/inner.sh" <<'INNER'
set -eu
exe="$1"; picture="$2"; home="$3"
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
mkdir -p "$HOME"
fail() {
    echo "tool windows: $*" >&2
    cat "$home/ruvel.log" "$home/openbox.log" >&2
    xwininfo -root -tree | grep -i ruvel >&2 || true
    exit 1
}

openbox --sm-disable > "$home/openbox.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true' EXIT
# The window manager first, as on a desktop.
for try in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.1
done
QT_QPA_PLATFORM=xcb "$exe" --lang en "$picture" > "$home/ruvel.log" 2>&1 &
pid=$!
trap 'kill $pid $wm 2>/dev/null || true' EXIT

main="$(timeout 20 xdotool search --sync --onlyvisible --name '_c\.bmp$' | head -n 1)"
param="$(timeout 20 xdotool search --sync --onlyvisible --name '^ruvel parameters$' | head -n 1)"
[ -n "$main" ] && [ -n "$param" ] || fail "the windows did not appear"
sleep 0.5

hex() { printf '0x%x' "$1"; }
transientFor() { xprop -id "$1" WM_TRANSIENT_FOR | sed -n 's/.*window id # \(0x[0-9a-f]*\).*/\1/p'; }
# Position in the stacking order, bottom first.
stackPlace() {
    xprop -root _NET_CLIENT_LIST_STACKING | tr ',#' '\n\n' | sed -n 's/^ *\(0x[0-9a-f]*\).*/\1/p' |
        grep -n -x "$(hex "$1")" | cut -d: -f1
}
viewable() { xwininfo -id "$1" | grep -q "Map State: IsViewable"; }
# Frame edges: left top right bottom, in root coordinates.
frameOf() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    extents="$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= *//p' | tr -d ' ')"
    l="${extents%%,*}"; rest="${extents#*,}"; r="${rest%%,*}"; rest="${rest#*,}"
    t="${rest%%,*}"; b="${rest#*,}"
    abs="$(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left \([XY]\): *\(-*[0-9]*\)/\2/p' | tr '\n' ' ')"
    set -- $abs
    echo "$(($1 - l)) $(($2 - t)) $(($1 + WIDTH + r)) $(($2 + HEIGHT + b))"
}

[ "$(transientFor "$param")" = "$(hex "$main")" ] ||
    fail "the parameter window is not a transient of the main window ($(transientFor "$param"))"

# Raising the main window leaves the tool window above it.
xdotool windowactivate --sync "$main"; sleep 0.5
[ "$(stackPlace "$param")" -gt "$(stackPlace "$main")" ] ||
    fail "the parameter window fell behind the main window"

# The automatic mode: tick "Auto" (the line-kind group at (0, 128), the box
# 64, 16 into it) in the parameter window.
xdotool mousemove --window "$param" 70 152 click 1
auto="$(timeout 20 xdotool search --sync --onlyvisible --name '^ruvel automatic drawing parameters$' | head -n 1)"
[ -n "$auto" ] || fail "the automatic window did not appear"
sleep 0.5
[ "$(transientFor "$auto")" = "$(hex "$main")" ] ||
    fail "the automatic window is not a transient of the main window"
set -- $(frameOf "$main"); mainRight=$3; mainLeft=$1
set -- $(frameOf "$auto")
[ "$1" -ge "$mainRight" ] || [ "$3" -le "$mainLeft" ] ||
    fail "the automatic window opened over the main window (frame $*, main $mainLeft to $mainRight)"
xdotool windowactivate --sync "$main"; sleep 0.5
[ "$(stackPlace "$auto")" -gt "$(stackPlace "$main")" ] ||
    fail "the automatic window fell behind the main window"

# Minimising the main window takes the tool windows with it, and restoring
# it brings them back.
xdotool windowminimize --sync "$main"; sleep 0.5
viewable "$param" && fail "the parameter window stayed on the screen with the main window minimised"
viewable "$auto" && fail "the automatic window stayed on the screen with the main window minimised"
xdotool windowactivate --sync "$main"; sleep 0.5
viewable "$param" || fail "the parameter window did not come back with the main window"
kill -0 "$pid" || fail "ruvel ended"
echo "tool windows: transients of the main window, above it, minimised with it, opened beside it"
INNER

xvfb-run -a -s "-screen 0 1600x1024x24 -noreset" sh "$work/inner.sh" "$exe" "$samples/page.bmp" "$work/home"
