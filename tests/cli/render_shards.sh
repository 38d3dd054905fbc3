#!/bin/sh
# A book spread over shards with GNU parallel: four jobs over --shard 1/4 ..
# 4/4 write, between them, exactly the files of one run over the whole list,
# byte for byte, each page in one shard only; a NUL-separated list on
# standard input picks the same share; and a shard with a failing page makes
# parallel report the failure.
# Usage: render_shards.sh RUVEL_RENDER SAMPLES_DIR
set -eu
render="$1"; samples="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
fail() { echo "shards: $*" >&2; exit 1; }

# Ten marked pages (not a multiple of four: the shards differ in size).
mkdir pages
for i in 01 02 03 04 05 06 07 08 09 10; do cp "$samples/marks.bmp" "pages/page$i.bmp"; done
# The list in another order than sorted: the shares must not depend on it.
ls pages/*.bmp | sort -r >book.txt

"$render" --quiet --seed 11 --from book.txt -o whole
[ "$(ls whole | wc -l)" -eq 10 ] || fail "the whole run wrote $(ls whole | wc -l) files"

parallel --will-cite -j 4 "$render" --quiet --seed 11 -j 1 --from book.txt --shard '{}/4' -o 'shard{}' \
    ::: 1 2 3 4
for k in 1 2 3 4; do
    [ -n "$(ls "shard$k")" ] || fail "shard $k wrote nothing"
done
# Each result in exactly one shard, and the union equals the whole run.
ls shard1 shard2 shard3 shard4 | grep -v ':$' | grep . | sort >union.txt
[ -z "$(uniq -d union.txt)" ] || fail "pages rendered by two shards: $(uniq -d union.txt)"
ls whole | diff - union.txt >/dev/null || fail "the shards' files differ from the whole run's: $(ls whole | diff - union.txt)"
for k in 1 2 3 4; do
    for f in "shard$k"/*; do cmp "$f" "whole/$(basename "$f")" || fail "$f differs from the whole run"; done
done

# The same share from a NUL-separated list on standard input.
find pages -name '*.bmp' -print0 | "$render" --quiet --seed 11 --from - --null --shard 3/4 -o nul3
diff -r shard3 nul3 >/dev/null || fail "--from - --null --shard 3/4 differs from shard 3"

# A page without a centre mark fails its shard, and parallel says so.
cp "$samples/page.bmp" pages/page05b.bmp
ls pages/*.bmp >broken.txt
set +e
parallel --will-cite -j 4 "$render" --quiet --seed 11 -j 1 --from broken.txt --shard '{}/4' \
    -o 'broken{}' ::: 1 2 3 4 2>errors.txt
status=$?
set -e
[ "$status" -eq 1 ] || fail "parallel exited $status with one shard failing (want 1): $(cat errors.txt)"
grep -q 'page05b.bmp' errors.txt || fail "the failing page is not named: $(cat errors.txt)"
[ "$(cat broken1/* broken2/* broken3/* broken4/* 2>/dev/null | wc -c)" -gt 0 ] || fail "no shard wrote"
[ "$(ls broken1 broken2 broken3 broken4 | grep -c '_c\.bmp$')" -eq 10 ] ||
    fail "the other pages were not all written"
# Pages whose results share a name (two chapters' p001, and x.bmp beside
# x.png): the shards write and refuse exactly what the whole run does, and
# never one result over another.
mkdir -p book/ch01 book/ch02 book/x
for p in ch01/p001 ch01/p002 ch02/p001 ch02/p003; do cp "$samples/marks.bmp" "book/$p.bmp"; done
cp "$samples/marks.bmp" book/x/x.bmp
convert "$samples/marks.bmp" book/x/x.png 2>/dev/null || cp "$samples/marks.bmp" book/x/x.png
find book -type f | sort -r >clash.txt
set +e
"$render" --quiet --seed 11 --from clash.txt -o clash-whole 2>clash-whole.txt
whole=$?
parallel --will-cite -j 3 "$render" --quiet --seed 11 -j 1 --from clash.txt --shard '{}/3' \
    -o clash-shards 2>clash-shards.txt ::: 1 2 3
sharded=$?
set -e
[ "$whole" -eq 1 ] && [ "$sharded" -eq 1 ] || fail "exit $whole whole, $sharded sharded (want 1, 1)"
diff -r clash-whole clash-shards >/dev/null || fail "the shards' results differ from the whole run's"
[ "$(grep -c 'is already the result of' clash-shards.txt)" -eq 2 ] ||
    fail "want two pages refused: $(cat clash-shards.txt)"
sed 's/clash-whole/OUT/g' clash-whole.txt | sort >a.txt
sed 's/clash-shards/OUT/g' clash-shards.txt | sort >b.txt
diff a.txt b.txt >/dev/null || fail "the refusals differ: $(diff a.txt b.txt)"
echo "shards: 4 shards of 10 pages equal the whole run; a failing shard made parallel exit 1;"
echo "shards: pages with one result name are refused in their shard as in a whole run"
