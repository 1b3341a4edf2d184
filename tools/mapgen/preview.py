#!/usr/bin/env python3
"""Draws a map file as the game projects it, from the tilesets `artkit tilesets` writes: a
quick look at a map without the editor or the game.

Usage: preview.py MAP.tmj TILESET_DIR OUT.png [--region X0 Y0 X1 Y1] [--flags]

Ground first, then every tile's objects from the back of the picture to the front, in layer
order; --flags shades blocked tiles red, opened ones green and marks exits, spawns, residents,
signs and the start. Standard library only.
"""

import argparse
import json
import os
import struct
import zlib


def read_png(path):
    """Our own tilesets' PNGs: 8-bit RGBA, filter 0, not interlaced."""
    data = open(path, "rb").read()
    pos, width, height, idat = 8, 0, 0, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        chunk = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height = struct.unpack(">II", chunk[:8])
        elif kind == b"IDAT":
            idat += chunk
    raw = zlib.decompress(idat)
    stride = width * 4 + 1
    return width, height, [raw[y * stride + 1:(y + 1) * stride] for y in range(height)]


class Sprite:
    """A picture as runs of opaque pixels per row, for quick copying."""

    def __init__(self, path):
        self.width, self.height, rows = read_png(path)
        self.runs = []
        for y, row in enumerate(rows):
            x = 0
            while x < self.width:
                if row[x * 4 + 3] == 0:
                    x += 1
                    continue
                start = x
                while x < self.width and row[x * 4 + 3] != 0:
                    x += 1
                rgb = bytearray()
                for i in range(start, x):
                    rgb += row[i * 4:i * 4 + 3]
                self.runs.append((y, start, bytes(rgb)))


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = bytearray(b"\x18\x18\x20" * width * height)

    def draw(self, sprite, left, top):
        for y, x, rgb in sprite.runs:
            py, px = top + y, left + x
            if not 0 <= py < self.height:
                continue
            n = len(rgb) // 3
            lo, hi = max(px, 0), min(px + n, self.width)
            if lo >= hi:
                continue
            start = (py * self.width + lo) * 3
            self.pixels[start:start + (hi - lo) * 3] = rgb[(lo - px) * 3:(hi - px) * 3]

    def tint(self, left, top, colour):
        """Mixes a 64 x 32 diamond at (left, top) half with the colour."""
        for y in range(32):
            half = 2 * (y + 1) if y < 16 else 2 * (32 - y)
            py = top + y
            if not 0 <= py < self.height:
                continue
            for x in range(max(left + 32 - half, 0), min(left + 32 + half, self.width)):
                i = (py * self.width + x) * 3
                for k in range(3):
                    self.pixels[i + k] = (self.pixels[i + k] + colour[k]) // 2

    def save(self, path):
        raw = b"".join(b"\0" + bytes(self.pixels[y * self.width * 3:(y + 1) * self.width * 3])
                       for y in range(self.height))

        def chunk(kind, body):
            return (struct.pack(">I", len(body)) + kind + body +
                    struct.pack(">I", zlib.crc32(kind + body)))
        with open(path, "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n")
            f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)))
            f.write(chunk(b"IDAT", zlib.compress(raw, 6)))
            f.write(chunk(b"IEND", b""))


class Tilesets:
    def __init__(self, folder, refs):
        self.sets = []  # (firstgid, kind, tiles by id, offset)
        for ref in refs:
            kind = os.path.splitext(os.path.basename(ref["source"]))[0]
            tsj = json.load(open(os.path.join(folder, kind + ".tsj")))
            tiles = {t["id"]: t["image"] for t in tsj["tiles"]}
            offset = tsj.get("tileoffset", {"x": 0, "y": 0})
            self.sets.append((ref["firstgid"], kind, tiles, (offset["x"], offset["y"])))
        self.sets.sort()
        self.folder, self.cache = folder, {}

    def sprite(self, gid):
        found = None
        for s in self.sets:
            if s[0] <= gid:
                found = s
        first, kind, tiles, offset = found
        image = tiles.get(gid - first)
        if image is None:
            return kind, None, offset
        if image not in self.cache:
            self.cache[image] = Sprite(os.path.join(self.folder, image))
        return kind, self.cache[image], offset


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("map")
    parser.add_argument("tilesets")
    parser.add_argument("out")
    parser.add_argument("--region", nargs=4, type=int, metavar=("X0", "Y0", "X1", "Y1"))
    parser.add_argument("--flags", action="store_true")
    args = parser.parse_args()

    m = json.load(open(args.map))
    width, height = m["height"], m["width"]  # the game's X runs along the editor's rows
    x0, y0, x1, y1 = args.region or (0, 0, width - 1, height - 1)
    sets = Tilesets(args.tilesets, m["tilesets"])
    layers = [l for l in m["layers"] if l["type"] == "tilelayer"]

    def cell(layer, x, y):
        return layer["data"][x * height + y]

    nx, ny = x1 - x0 + 1, y1 - y0 + 1
    top_margin = 160
    canvas = Canvas((nx + ny) * 32, (nx + ny) * 16 + top_margin)

    def corner(x, y):
        # The game's projection: +1 in X moves 32 left and 16 down, +1 in Y 32 right, 16 down.
        return (nx - 1) * 32 + 32 * ((y - y0) - (x - x0)), top_margin + 16 * ((x - x0) + (y - y0))

    ground = next(l for l in layers if l["name"] == "ground")
    for x in range(x0, x1 + 1):
        for y in range(y0, y1 + 1):
            _, sprite, _ = sets.sprite(cell(ground, x, y))
            if sprite:
                canvas.draw(sprite, *corner(x, y))
    objects = [l for l in layers if l["name"].startswith(("scenery", "walls"))]
    for depth in range(nx + ny - 1):
        for x in range(x0, x1 + 1):
            y = y0 + depth - (x - x0)
            if not y0 <= y <= y1:
                continue
            sx, sy = corner(x, y)
            for layer in objects:
                gid = cell(layer, x, y)
                if gid:
                    _, sprite, (ox, oy) = sets.sprite(gid)
                    if sprite:
                        canvas.draw(sprite, sx + ox, sy + 32 - sprite.height + oy)
    if args.flags:
        colours = {"blocked": (255, 0, 0), "walkable": (0, 255, 0), "overlay": (0, 0, 255)}
        for layer in layers:
            if layer["name"] in colours:
                for x in range(x0, x1 + 1):
                    for y in range(y0, y1 + 1):
                        if cell(layer, x, y):
                            canvas.tint(*corner(x, y), colours[layer["name"]])
        marks = {"exit": (255, 0, 255), "spawn": (255, 128, 0), "resident": (0, 255, 255),
                 "sign": (255, 255, 0), "start": (255, 255, 255)}
        for layer in m["layers"]:
            for o in layer.get("objects", []):
                x, y = int(o["y"] // 32), int(o["x"] // 32)
                if x0 <= x <= x1 and y0 <= y <= y1:
                    canvas.tint(*corner(x, y), marks.get(o.get("type"), (128, 128, 128)))
    canvas.save(args.out)


if __name__ == "__main__":
    main()
