"""A map under construction and its file in the map editor's JSON format (.tmj).

Coordinates are the game's: X runs along the editor's rows and Y along its columns, so a map
of the game's Width x Height is Height columns wide and Width rows high in the editor.
"""

import json

# Where each tileset's ids start; the tile id inside a set is the game's graphic number.
FIRST_GID = {"ground": 1, "scenery": 1001, "walls": 2001, "flags": 4001}
FLAG_MARKER = {"blocked": 0, "walkable": 1, "overlay": 2}
MAX_OBJECTS = 17


class Rng:
    """splitmix64: the same maps on every machine and Python version."""

    def __init__(self, seed):
        self.state = seed & 0xFFFFFFFFFFFFFFFF

    def next(self):
        self.state = (self.state + 0x9E3779B97F4A7C15) & 0xFFFFFFFFFFFFFFFF
        z = self.state
        z = ((z ^ (z >> 30)) * 0xBF58476D1CE4E5B9) & 0xFFFFFFFFFFFFFFFF
        z = ((z ^ (z >> 27)) * 0x94D049BB133111EB) & 0xFFFFFFFFFFFFFFFF
        return z ^ (z >> 31)

    def below(self, n):
        return self.next() % n

    def chance(self, percent):
        return self.below(100) < percent

    def pick(self, items):
        return items[self.below(len(items))]


def lattice(x, y, seed):
    """A hash of a lattice point, 0..255."""
    h = (x * 374761393 + y * 668265263 + seed * 2246822519) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) & 0xFF


def noise(x, y, cell, seed):
    """Smooth value noise 0..255 over cells of `cell` tiles, in whole numbers."""
    cx, cy, fx, fy = x // cell, y // cell, x % cell, y % cell
    top = lattice(cx, cy, seed) * (cell - fy) + lattice(cx, cy + 1, seed) * fy
    bottom = lattice(cx + 1, cy, seed) * (cell - fy) + lattice(cx + 1, cy + 1, seed) * fy
    return (top * (cell - fx) + bottom * fx) // (cell * cell)


class GameMap:
    def __init__(self, name, map_id, area, width, height):
        self.name, self.id, self.area = name, map_id, area
        self.width, self.height = width, height
        self.ground = [[0] * height for _ in range(width)]
        self.scenery = {}  # (x, y) -> graphics in drawing order
        self.walls = {}
        self.flags = {name: set() for name in FLAG_MARKER}
        self.objects = []

    def inside(self, x, y):
        return 0 <= x < self.width and 0 <= y < self.height

    def fill(self, x0, y0, x1, y1, choose):
        """Ground over the rectangle (inclusive); choose(x, y) gives each tile's number."""
        for x in range(max(x0, 0), min(x1, self.width - 1) + 1):
            for y in range(max(y0, 0), min(y1, self.height - 1) + 1):
                self.ground[x][y] = choose(x, y)

    def add_scenery(self, x, y, graphic):
        self.scenery.setdefault((x, y), []).append(graphic)

    def add_wall(self, x, y, graphic):
        self.walls.setdefault((x, y), []).append(graphic)

    def mark(self, flag, x, y):
        self.flags[flag].add((x, y))

    def has_objects(self, x, y):
        return (x, y) in self.scenery or (x, y) in self.walls

    def walkable(self, x, y):
        """As the server reads the file: objects block unless the walkable layer opens them."""
        if not self.inside(x, y) or (x, y) in self.flags["blocked"]:
            return False
        return (x, y) in self.flags["walkable"] or not self.has_objects(x, y)

    def add_object(self, kind, tile, name="", **properties):
        """An object of the objects layer on tile (x, y); its properties by name."""
        x, y = tile
        assert self.inside(x, y), (self.name, kind, x, y)
        self.objects.append((kind, x, y, name, properties))

    # ---- writing -----------------------------------------------------------------------------

    def _layer_data(self, cell):
        """Editor rows (game X) of cells, each row the game's Y from 0."""
        return [[cell(x, y) for y in range(self.height)] for x in range(self.width)]

    def _stacked_layers(self, base, stacks, first_gid, offset=0):
        depth = max((len(v) for v in stacks.values()), default=0)
        layers = []
        for level in range(depth):
            def cell(x, y, level=level):
                stack = stacks.get((x, y), [])
                return first_gid + stack[level] if level < len(stack) else 0
            name = base if level == 0 else base + str(level + 1)
            layers.append((name, self._layer_data(cell)))
        return layers

    def to_json(self):
        for (x, y), stack in list(self.scenery.items()) + list(self.walls.items()):
            total = len(self.scenery.get((x, y), [])) + len(self.walls.get((x, y), []))
            assert total <= MAX_OBJECTS, (self.name, x, y)
        tile_layers = [("ground", self._layer_data(lambda x, y: FIRST_GID["ground"] + self.ground[x][y]))]
        tile_layers += self._stacked_layers("scenery", self.scenery, FIRST_GID["scenery"])
        tile_layers += self._stacked_layers("walls", self.walls, FIRST_GID["walls"])
        for flag, marker in FLAG_MARKER.items():
            tiles = self.flags[flag]
            if tiles:
                gid = FIRST_GID["flags"] + marker
                tile_layers.append((flag, self._layer_data(
                    lambda x, y, tiles=tiles, gid=gid: gid if (x, y) in tiles else 0)))

        rows = {}
        layers = []
        for index, (name, data) in enumerate(tile_layers):
            marker = "@@DATA%d@@" % index
            rows[marker] = data
            layer = {"data": marker, "height": self.width, "id": index + 1, "name": name,
                     "opacity": 1, "type": "tilelayer", "visible": name not in FLAG_MARKER,
                     "width": self.height, "x": 0, "y": 0}
            layers.append(layer)

        objects = []
        for number, (kind, x, y, name, properties) in enumerate(self.objects, start=1):
            props = []
            for key in sorted(properties):
                value = properties[key]
                props.append({"name": key, "type": "int" if isinstance(value, int) else "string",
                              "value": value})
            # A point in the middle of the tile: positions count tile heights on both axes.
            obj = {"height": 0, "id": number, "name": name, "point": True, "rotation": 0,
                   "type": kind, "visible": True, "width": 0, "x": y * 32 + 16, "y": x * 32 + 16}
            if props:
                obj["properties"] = props
            objects.append(obj)
        layers.append({"draworder": "topdown", "id": len(layers) + 1, "name": "objects",
                       "objects": objects, "opacity": 1, "type": "objectgroup", "visible": True,
                       "x": 0, "y": 0})

        root = {
            "compressionlevel": -1,
            "height": self.width,
            "infinite": False,
            "layers": layers,
            "nextlayerid": len(layers) + 1,
            "nextobjectid": len(objects) + 1,
            "orientation": "isometric",
            "properties": [{"name": "area", "type": "string", "value": self.area},
                           {"name": "id", "type": "int", "value": self.id}],
            "renderorder": "right-down",
            "tiledversion": "1.10.2",
            "tileheight": 32,
            "tilesets": [{"firstgid": gid, "source": "tilesets/%s.tsj" % name}
                         for name, gid in FIRST_GID.items()],
            "tilewidth": 64,
            "type": "map",
            "version": "1.10",
            "width": self.height,
        }
        text = json.dumps(root, indent=1, sort_keys=True, ensure_ascii=False)
        for marker, data in rows.items():
            lines = ",\n".join(", ".join(str(v) for v in row) for row in data)
            text = text.replace('"%s"' % marker, "[\n" + lines + "]")
        return text + "\n"

    def write(self, path):
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(self.to_json())
