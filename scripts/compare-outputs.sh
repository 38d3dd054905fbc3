#!/bin/sh
# Builds an older commit (default bfefb33) in a temporary tree beside this
# one and checks that the renderer writes byte-identical files in both, in
# every result format, for the sample pictures and a batch of random pages
# under random parameters (all seeded, so the run repeats). A refactoring
# that changes no behaviour must pass this.
#   scripts/compare-outputs.sh [OLD_COMMIT [NEW_BUILD_DIR]]
# NEW_BUILD_DIR (default build/) must hold a built ruvel-render.
set -eu
root="$(cd "$(dirname "$0")/.." && pwd)"
old="${1:-bfefb33}"
newbuild="${2:-$root/build}"
work="$(mktemp -d /tmp/ruvel-compare.XXXXXX)"
# RUVEL_COMPARE_KEEP=1 keeps the outputs for a look at a difference.
[ -n "${RUVEL_COMPARE_KEEP:-}" ] && echo "outputs in $work" || trap 'rm -rf "$work"' EXIT

# RUVEL_OLD_TREE names a folder to keep the old tree and its build in, so
# a second comparison does not build it again.
oldtree="${RUVEL_OLD_TREE:-$work/old}"
if [ ! -x "$oldtree/build/bin/ruvel-render" ]; then
    mkdir -p "$oldtree"
    git -C "$root" archive "$old" | tar -x -C "$oldtree"
    cmake -S "$oldtree" -B "$oldtree/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DRUVEL_BUILD_TESTS=OFF -DRUVEL_BUILD_APP=OFF >/dev/null
    cmake --build "$oldtree/build" --target ruvel-render -j 2 >/dev/null
fi
oldrender="$oldtree/build/bin/ruvel-render"
newrender="$newbuild/bin/ruvel-render"
if [ -f "$newbuild/CMakeCache.txt" ]; then
    cmake --build "$newbuild" --target ruvel-render -j 2 >/dev/null
fi

# Random pages: grey line art, shading and the three grey marks, in sizes
# that exercise odd strides, some without a centre (the fallback centre is
# given), and one that is no picture at all.
mkdir -p "$work/pages"
cp "$root/samples/page.bmp" "$root/samples/marks.bmp" "$work/pages/"
python3 - "$work/pages" <<'PY'
import random, struct, sys
from pathlib import Path
out = Path(sys.argv[1])
rng = random.Random(15)
def bmp(path, w, h, px):
    stride = (w + 3) // 4 * 4
    table = b"".join(bytes((i, i, i, 0)) for i in range(256))
    head = struct.pack("<2sIHHI", b"BM", 1078 + stride * h, 0, 0, 1078)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 8, 0, stride * h, 3780, 3780, 256, 256)
    path.write_bytes(head + info + table + bytes(px))
for n in range(12):
    w, h = rng.randint(40, 700), rng.randint(40, 500)
    stride = (w + 3) // 4 * 4
    px = bytearray([255] * (stride * h))
    def put(x, y, v):
        if 0 <= x < w and 0 <= y < h:
            px[y * stride + x] = v
    for _ in range(rng.randint(0, 40)):
        x, y, r = rng.randrange(w), rng.randrange(h), rng.randint(1, 30)
        v = rng.choice((0, 0, 0, 250))  # line art and light shading: no mark greys
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if abs(dx * dx + dy * dy - r * r) <= r:
                    put(x + dx, y + dy, v)
    if n % 4 != 3:  # the others rely on --centre
        cx, cy = rng.randrange(w), rng.randrange(h)
        for dy in range(-2, 3):
            for dx in range(-2, 3):
                put(cx + dx, cy + dy, 100)
        for ring, v in ((min(w, h) // 6, 200), (min(w, h) // 3, 230)):
            for t in range(720):
                import math
                a = t * math.pi / 360
                put(int(cx + ring * math.cos(a)), int(cy + ring * math.sin(a)), v)
    bmp(out / f"random{n:02d}.bmp", w, h, px)
(out / "not-a-picture.bmp").write_bytes(b"BM" + bytes(rng.randrange(256) for _ in range(300)))
PY

python3 - "$work/runs" <<'PY'
import random, sys
rng = random.Random(1515)
runs = ["--seed 1"]
for i in range(7):
    opts = [f"--seed {rng.randrange(1, 2**32)}",
            f"--width-mode {rng.choice(['angle', 'pixels'])}",
            f"--shape {rng.choice(['wedge', 'diamond'])}",
            f"--knee {rng.choice(['off', 'on'])}",
            f"--frame {rng.choice(['off', 'on'])}",
            f"--angle {rng.uniform(0, 10):.2f}", f"--angle-spread {rng.uniform(0, 10):.2f}",
            f"--width {rng.randint(0, 50)}", f"--width-spread {rng.randint(0, 100)}",
            f"--offset {rng.randint(-50, 50)}", f"--knee-pos {rng.randint(0, 100)}",
            f"--knee-rate {rng.randint(0, 100)}", f"--auto-step {rng.uniform(0.1, 10):.2f}",
            f"--auto-step-spread {rng.uniform(0, 5):.2f}",
            f"--start-spread {rng.randint(0, 300)}", f"--end-spread {rng.randint(0, 300)}"]
    runs.append(" ".join(opts))
open(sys.argv[1], "w").write("\n".join(runs) + "\n")
PY

# Two writes of the same result differ only where the clock or unset bits
# reach the file: a PDF's creation date, the document archive's entry times,
# and the unused bits that pad the rows of a 1-bit TIFF (so its compressed
# strip and size vary from run to run, in the old commit alike). Those are
# set aside: a TIFF is compared by its pixels and tags (ImageMagick), an
# archive by its entries in order, each with its method, sizes, checksum and
# contents; every other byte is compared.
canonical() {
    for f in "$1"/*.tif; do
        [ -e "$f" ] || continue
        { identify -format '%w %h %z %x %y %C %[tiff:photometric]\n' "$f"
          convert "$f" -depth 8 gray:- | sha256sum; } >"$f.txt"
        rm "$f"
    done
    python3 - "$1" <<'PY'
import hashlib, re, sys, zipfile
from pathlib import Path
for f in Path(sys.argv[1]).iterdir():
    if f.suffix == ".pdf":
        f.write_bytes(re.sub(rb"/CreationDate \(D:[0-9Z+'-]*\)", b"/CreationDate ()", f.read_bytes()))
    elif f.suffix == ".ora":
        with zipfile.ZipFile(f) as z:
            lines = [f"{i.filename} {i.compress_type} {i.file_size} {i.compress_size} {i.CRC:08x} "
                     f"{hashlib.sha256(z.read(i)).hexdigest()}" for i in z.infolist()]
        f.write_text("\n".join(lines) + "\n")
PY
}

status=0
compared=0
fileRuns=0
messageRuns=0
run=0
while IFS= read -r opts; do
    run=$((run + 1))
    for format in bmp png tiff svg pdf ora; do
        for side in old new; do
            [ "$side" = old ] && exe="$oldrender" || exe="$newrender"
            out="$work/out/$run-$format-$side"
            mkdir -p "$out"
            # shellcheck disable=SC2086
            "$exe" $opts --centre 20,30 --format "$format" -j 2 --quiet -o "$out" \
                "$work"/pages/*.bmp >"$out.raw" 2>&1 && rc=0 || rc=$?
            # Messages name the output folder, which differs by side, and
            # come in the order the workers finish, so they are sorted.
            sed "s|$out|OUT|g" "$out.raw" | LC_ALL=C sort >"$out.log"
            echo "exit $rc" >>"$out.log"
            canonical "$out"
        done
        a="$work/out/$run-$format-old"
        b="$work/out/$run-$format-new"
        if ! diff -r "$a" "$b" >/dev/null; then
            echo "DIFFERENT FILES: run $run ($opts), format $format"
            status=1
            fileRuns=$((fileRuns + 1))
        fi
        # A changed message is shown, so an intended change of wording can
        # be told from a fault.
        if ! cmp -s "$a.log" "$b.log"; then
            echo "DIFFERENT MESSAGES: run $run, format $format:"
            diff "$a.log" "$b.log" | sed 's/^/    /'
            status=1
            messageRuns=$((messageRuns + 1))
        fi
        compared=$((compared + $(ls "$a" | wc -l)))
    done
done <"$work/runs"
echo "compared $compared files from $run runs x 6 formats against $old: $([ $status = 0 ] && echo identical || echo DIFFERENCES)"
echo "runs whose files differ: $fileRuns; runs whose messages differ: $messageRuns"
exit $status
