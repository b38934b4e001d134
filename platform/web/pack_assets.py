#!/usr/bin/env python3
"""Packs the generated pictures and sounds for the page.

title.pack holds what the title shows (the manifest and Start/); rest.pack
everything else the manifest lists. A pack is a 4-byte little-endian length,
that many bytes of JSON ([[path, offset, size], ...], offsets from the end of
the JSON) and the files' bytes.

Pictures go in with their pixel data deflated anew at the strongest level
(the generator favours speed): the same pixels, a fifth fewer bytes to send.
"""
import json
import multiprocessing
import os
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def smaller_png(data):
    """The PNG with its IDAT chunks as one, deflated at level 9; the file as
    it was when that is no smaller or the file is not a plain PNG."""
    if not data.startswith(PNG_SIGNATURE):
        return data
    pos, before, idat, after = 8, [], [], []
    while pos + 12 <= len(data):
        (length,) = struct.unpack(">I", data[pos:pos + 4])
        kind = data[pos + 4:pos + 8]
        whole = data[pos:pos + 12 + length]
        if kind == b"IDAT":
            idat.append(data[pos + 8:pos + 8 + length])
        elif idat:
            after.append(whole)
        else:
            before.append(whole)
        pos += 12 + length
    if not idat:
        return data
    try:
        raw = zlib.decompress(b"".join(idat))
    except zlib.error:
        return data
    packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9)
    packed = packer.compress(raw) + packer.flush()
    out = PNG_SIGNATURE + b"".join(before) + chunk(b"IDAT", packed) + b"".join(after)
    return out if len(out) < len(data) else data


def read_file(path):
    with open(path, "rb") as f:
        data = f.read()
    return smaller_png(data) if path.endswith(".png") else data


def files_of(asset_dir):
    listed = []
    with open(os.path.join(asset_dir, "manifest.txt"), encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.split()
            if len(fields) >= 2 and not line.startswith("#"):
                listed.append(fields[0] + "." + fields[1])
    return listed


def write_pack(path, entries, pool):
    """`entries`: (name in the page's asset folder, file to read)."""
    index, blobs, offset = [], [], 0
    for (name, _), data in zip(entries, pool.map(read_file, [source for _, source in entries])):
        index.append([name, offset, len(data)])
        blobs.append(data)
        offset += len(data)
    head = json.dumps(index, separators=(",", ":")).encode("utf-8")
    with open(path, "wb") as out:
        out.write(struct.pack("<I", len(head)))
        out.write(head)
        for blob in blobs:
            out.write(blob)
    return offset


def main():
    asset_dir, out_dir = sys.argv[1], sys.argv[2]
    glyph_dir = sys.argv[3] if len(sys.argv) > 3 else ""
    names = files_of(asset_dir)
    missing = [n for n in names if not os.path.isfile(os.path.join(asset_dir, n))]
    if missing:
        sys.exit("pack_assets: files of the manifest missing: " + ", ".join(missing[:5]))
    def of(name):
        return (name, os.path.join(asset_dir, name))
    title = [of("manifest.txt")] + [of(n) for n in names if n.startswith("Start/")]
    # A game mode's pictures (Main/1 .. Main/5) and a tile style's faces
    # (Cells/NAME) come when a game of them starts: a player of one mode and
    # one style never downloads the others.
    folders = {}
    for n in names:
        parts = n.split("/")
        if len(parts) > 2 and ((parts[0] == "Main" and parts[1].isdigit()) or parts[0] == "Cells"):
            folders.setdefault(parts[0] + "/" + parts[1], []).append(of(n))
    apart = {name for part in folders.values() for name, _ in part}
    rest = [of(n) for n in names if not n.startswith("Start/") and n not in apart]
    # The baked glyphs, one pack for each screen size baked: the page takes
    # the one nearest its own (as the atlas would choose) and lists it alone.
    # The title shows no text, so they come after it.
    bakes = []
    if glyph_dir:
        with open(os.path.join(glyph_dir, "glyphs.txt"), encoding="utf-8") as listed:
            for line in listed:
                metrics = line.strip()
                if not metrics.endswith(".bin"):
                    continue
                bake = metrics[:-len(".bin")]
                try:
                    width, height = (int(v) for v in bake.rsplit("-", 1)[1].split("x"))
                except ValueError:
                    sys.exit(f"pack_assets: a bake without its screen size: {metrics}")
                files = [n for n in sorted(os.listdir(glyph_dir)) if n == metrics or n.startswith(bake + "-")]
                bakes.append({"metrics": metrics, "width": width, "height": height, "pack": bake + ".pack",
                              "files": [("glyphs/" + n, os.path.join(glyph_dir, n)) for n in files]})
    with multiprocessing.Pool(min(6, os.cpu_count() or 1)) as pool:
        packs = [("title.pack", title), ("rest.pack", rest)] + [(b["pack"], b["files"]) for b in bakes]
        packs += [(folder.replace("/", "-") + ".pack", part) for folder, part in sorted(folders.items())]
        for pack, part in packs:
            size = write_pack(os.path.join(out_dir, pack), part, pool)
            print(f"{pack}: {len(part)} files, {size} bytes")
    with open(os.path.join(out_dir, "glyphs.json"), "w", encoding="utf-8") as out:
        json.dump([{k: b[k] for k in ("metrics", "width", "height", "pack")} for b in bakes], out)
    with open(os.path.join(out_dir, "folders.json"), "w", encoding="utf-8") as out:
        json.dump({folder: folder.replace("/", "-") + ".pack" for folder in sorted(folders)}, out)


if __name__ == "__main__":
    main()
