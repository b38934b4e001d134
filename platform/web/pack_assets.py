#!/usr/bin/env python3
"""Packs the generated pictures and sounds for the page.

title.pack holds what the title shows (the manifest and Start/); rest.pack
everything else the manifest lists. A pack is a 4-byte little-endian length,
that many bytes of JSON ([[path, offset, size], ...], offsets from the end of
the JSON) and the files' bytes.
"""
import json
import os
import struct
import sys


def files_of(asset_dir):
    listed = []
    with open(os.path.join(asset_dir, "manifest.txt"), encoding="utf-8") as manifest:
        for line in manifest:
            fields = line.split()
            if len(fields) >= 2 and not line.startswith("#"):
                listed.append(fields[0] + "." + fields[1])
    return listed


def write_pack(path, asset_dir, names):
    index, blobs, offset = [], [], 0
    for name in names:
        with open(os.path.join(asset_dir, name), "rb") as f:
            data = f.read()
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
    names = files_of(asset_dir)
    missing = [n for n in names if not os.path.isfile(os.path.join(asset_dir, n))]
    if missing:
        sys.exit("pack_assets: files of the manifest missing: " + ", ".join(missing[:5]))
    title = ["manifest.txt"] + [n for n in names if n.startswith("Start/")]
    rest = [n for n in names if not n.startswith("Start/")]
    for pack, part in (("title.pack", title), ("rest.pack", rest)):
        size = write_pack(os.path.join(out_dir, pack), asset_dir, part)
        print(f"{pack}: {len(part)} files, {size} bytes")


if __name__ == "__main__":
    main()
