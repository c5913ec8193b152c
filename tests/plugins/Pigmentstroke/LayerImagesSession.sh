#!/usr/bin/env bash
# Paint layer images of a saved scene, as the program meets them in scripted sessions.
# 1. A painted scene whose files folder was moved away loads with a line that says the load
#    is partial and names the layer and the file looked for; saving it under another name says
#    which layer has no image and keeps the layer's reference, so that with the images put
#    beside the new scene it loads with the paint.
# 2. The same scene whose layer names an outside image (an absolute name, a "../" name, a name
#    through a link out of the files folder) loads none of them: each is refused naming the
#    layer, and the next save copies no outside image beside the scene.
#   LayerImagesSession.sh <kalvex> <output folder>
set -euo pipefail
program="$1"
source "$(dirname "$0")/../../support/ScriptRunWork.sh"
make_script_work
out="$(empty_output_folder "$2")"

failed=0
expect() {
    if [ "$2" = 1 ]; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
said() { grep -qF -- "$1" "$work/stdout.txt" && echo 1 || true; }
run() {
    play_script "$program" "$out/$1.kalvexscript" "$out" -test
    cp "$work/stdout.txt" "$out/$1.stdout.txt"
    [ "$status" -eq 0 ] || script_fail "the program ended with $status in $1" "$out"
}
# The texels with any alpha.
texels() { convert "$1" -alpha extract -threshold 0 -format '%[fx:round(mean*w*h)]' info:; }
exported() { find "$out" -maxdepth 1 -name "$1*.png" | sort | head -1; }

write_grid "$work/plane.obj"
{
    echo "importobj \"$work/plane.obj\" 0 0"
    echo 'brush "Paint Brush"'
    echo 'newpaintlayer "Red" 8 256 "Diffuse" "png"'
    echo 'setbrushcolor 1 0 0'
    echo 'setbrushsize 0.15'
    echo 'inputbutton 1 0 0 1 0.35 0.5 0 1'
    awk 'BEGIN { for (i = 1; i <= 40; ++i) printf "inputmove 1 0 0 1 %.5f 0.5 0\n", 0.35 + 0.3 * i / 40 }'
    echo 'inputbutton 0 0 0 1 0.65 0.5 0 0'
    echo 'exportPaintLayer "painted.png" "Diffuse" "png"'
    echo 'savekvx "scene.kvx"'
} >"$out/paint.kalvexscript"
run paint
image="$(cd "$out/scene-files" && ls | grep Red | head -1)"
expect "the layer's image is beside the scene" "$([ -n "$image" ] && echo 1)"
[ -n "$image" ] || exit 1
painted="$(exported painted)"
expect "the stroke painted texels" "$([ "$(texels "$painted")" -gt 100 ] && echo 1)"

# 1. The files folder moved away, the scene opened and saved under another name.
mv "$out/scene-files" "$out/moved-files"
{
    echo "loadkvx \"$out/scene.kvx\" 0 0 0"
    echo 'savekvx "again.kvx"'
} >"$out/missing.kalvexscript"
run missing
expect "the load says it is partial" "$(said "The scene $out/scene.kvx was loaded partially")"
expect "it names the layer and the file looked for" \
    "$(said "Paint layer \"Red\": the image file $out/scene-files/$image was not found.")"
expect "the save names the layer without image, and only it" \
    "$(said 'These paint layers have no image, since their image files were not found, or not read, when the scene was loaded: "Red".')"
expect "the saved scene keeps the layer's reference" "$(grep -qaF "$image" "$out/again.kvx" && echo 1)"

mkdir -p "$out/again-files"
cp "$out/moved-files/"* "$out/again-files/"
{
    echo "loadkvx \"$out/again.kvx\" 0 0 0"
    echo 'selectpaintlayer "Red" "Diffuse"'
    echo 'exportPaintLayer "reloaded.png" "Diffuse" "png"'
} >"$out/back.kalvexscript"
run back
reloaded="$(exported reloaded)"
expect "with the images back the scene loads whole" "$([ -z "$(said 'loaded partially')" ] && echo 1)"
expect "and holds the paint" \
    "$([ -n "$reloaded" ] && compare -metric AE "$painted" "$reloaded" null: 2>&1 | grep -qx 0 && echo 1)"

# 2. Stored names that lead out of the files folder.
mv "$out/moved-files" "$out/scene-files"
mkdir -p "$out/outside"
cp "$painted" "$out/outside/outside.png"
cp "$painted" "$out/outside.png"
for kind in absolute parent link; do
    # The scene read is "<kind>.kvx": its files folder, with a link out of it.
    mkdir -p "$out/$kind-files"
    ln -s "$out/outside" "$out/$kind-files/link"
    # The layer's stored name replaced, with the lengths and positions the container records
    # after it moved along.
    /usr/bin/python3 - "$out/scene.kvx" "$out/$kind.kvx" "$image" "$kind" "$out/outside/" <<'EOF'
import struct, sys
source, target, name, kind, outside = sys.argv[1:]
path = {"absolute": outside, "parent": "../", "link": "link/"}[kind] + "outside.png"
data = open(source, "rb").read()
old = struct.pack("<i", len(name.encode())) + name.encode()
new = struct.pack("<i", len(path.encode())) + path.encode()
assert data.count(old) == 1
at, delta = data.index(old), len(new) - len(old)
table = struct.unpack_from("<q", data, 4)[0]
count = struct.unpack_from("<i", data, table)[0]
entries, i = [], table + 4
for _ in range(count):
    length = struct.unpack_from("<i", data, i)[0]
    cls = data[i + 4:i + 4 + length]
    position, size = struct.unpack_from("<qq", data, i + 4 + length)
    if position > at:
        position += delta
    elif position <= at < position + size:
        size += delta
    entries.append((cls, position, size))
    i += 4 + length + 16
body = bytearray(data[:at] + new + data[at + len(old):table])
struct.pack_into("<q", body, 4, table + delta)
thumbnail = struct.unpack_from("<q", body, 12)[0]
if thumbnail > at:
    struct.pack_into("<q", body, 12, thumbnail + delta)
body += struct.pack("<i", count)
for cls, position, size in entries:
    body += struct.pack("<i", len(cls)) + cls + struct.pack("<qq", position, size)
open(target, "wb").write(bytes(body))
EOF
    {
        echo "loadkvx \"$out/$kind.kvx\" 0 0 0"
        echo "savekvx \"$kind-saved.kvx\""
    } >"$out/$kind.kalvexscript"
    run "$kind"
    expect "$kind: the stored name is refused, naming the layer" \
        "$(said "Paint layer \"Red\": its stored image name")"
    copied=0
    for file in "$out/$kind-saved-files"/*; do
        [ -f "$file" ] && compare -metric AE "$out/outside.png" "$file" null: 2>/dev/null && copied=1
    done
    expect "$kind: no outside image was copied beside the saved scene" "$([ "$copied" = 0 ] && echo 1)"
done
exit "$failed"
