#!/bin/sh
# The command line without any display: --help and --version answer and
# exit 0, an unknown option or language is an error (exit 2, never a file
# name), and starting without a display says so in one line and exits 1.
# Usage: command_line.sh RUVEL
set -u
exe="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # name expected-status stdout-pattern stderr-pattern stderr-lines -- command...
    name="$1"; want="$2"; outPat="$3"; errPat="$4"; errLines="$5"; shift 6
    "$@" >"$work/out" 2>"$work/err"
    got=$?
    if [ "$got" != "$want" ]; then
        echo "$name: exit $got, expected $want" >&2; cat "$work/err" >&2; fail=1; return
    fi
    [ -z "$outPat" ] || grep -q -- "$outPat" "$work/out" || { echo "$name: stdout lacks '$outPat'" >&2; fail=1; }
    [ -z "$errPat" ] || grep -q -- "$errPat" "$work/err" || { echo "$name: stderr lacks '$errPat'" >&2; fail=1; }
    if [ -n "$errLines" ] && [ "$(wc -l < "$work/err")" != "$errLines" ]; then
        echo "$name: stderr has $(wc -l < "$work/err") lines, expected $errLines" >&2
        cat "$work/err" >&2
        fail=1
    fi
}
nodisplay="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM"
check help 0 "Usage: ruvel" "" 0 -- $nodisplay "$exe" --help
check version 0 "^ruvel [0-9]" "" 0 -- $nodisplay "$exe" --version
check unknown 2 "" "bogus" "" -- $nodisplay "$exe" --bogus
check help-names-lang 0 "--lang <ja|en>" "" 0 -- $nodisplay "$exe" --help
# The help speaks the language the window would: the desktop's, or --lang.
english="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=en_US.UTF-8"
japanese="env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM -u LANGUAGE -u LC_ALL -u LC_MESSAGES LANG=ja_JP.UTF-8"
check help-english 0 "Window language: ja (Japanese) or en (English)" "" 0 -- $english "$exe" --help
check help-lang-en 0 "Picture to open" "" 0 -- $japanese "$exe" --lang en --help
check help-japanese 0 "画面の言語" "" 0 -- $japanese "$exe" --help
check help-lang-ja 0 "開く画像" "" 0 -- $english "$exe" --help --lang=ja
asciiOnly() {  # name -- command...: its output holds nothing beyond ASCII
    name="$1"; shift 2
    "$@" >"$work/out" 2>&1
    if LC_ALL=C grep -q '[^ -~]' "$work/out"; then
        echo "$name: a character beyond ASCII:" >&2; cat "$work/out" >&2; fail=1
    fi
}
asciiOnly help-english-whole -- $english "$exe" --help
asciiOnly help-lang-en-whole -- $japanese "$exe" --lang=en --help
check unknown-language 2 "" "--lang takes ja or en" 1 -- $nodisplay "$exe" --lang fr page.bmp
check unknown-with-picture 2 "" "frame" "" -- $nodisplay "$exe" --frame page.bmp
check no-display 1 "" "no display" 1 -- $nodisplay "$exe"
check unreachable-display 1 "" "no display" 1 -- env -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM DISPLAY=:97 "$exe" page.bmp
exit $fail
