#!/usr/bin/env python3
"""Generates the first maps of the world into content/maps: the town of Brackenford, the
fields east of it and the old mine below them. Deterministic; the output is committed and a
designer edits it in the map editor afterwards (running this again overwrites those edits).

Usage: make_maps.py [OUT_DIR]   (default: content/maps of this checkout)
"""

import os
import sys

import art
from tmj import GameMap, Rng, noise

GRASS = art.ground("grass")
MEADOW = art.ground("meadow")
DIRT = art.ground("dirt", 8)
SAND = art.ground("sand", 8)
COBBLES = art.ground("cobbles", 8)
PAVING = art.ground("paving", 8)
WOOD = art.ground("wooden floor", 6)
CARPET = art.ground("red carpet", 4)
MARBLE = art.ground("marble", 6)
WATER = art.ground("water", 6)
CAVE = art.ground("cave rock", 8)

TREES = art.scenery("tree", 20)
PINES = art.scenery("pine")
BUSHES = art.scenery("bush")
ROCKS = art.scenery("rock")
FLOWERS = art.scenery("flowers")
LAMPS = art.scenery("lamp post", 3)
SIGNPOSTS = art.scenery("signpost", 3)
PILLARS = art.scenery("pillar", 3)

LEFT, RIGHT = art.LEFT_EDGE, art.RIGHT_EDGE
# Directions as the placement message carries them: 0 +X, 1 -Y, 2 +Y, 3 -X.
FACE_X, FACE_MINUS_Y, FACE_Y, FACE_MINUS_X = 0, 1, 2, 3


def terrain(rng, numbers):
    return lambda x, y: rng.pick(numbers)


def walled_room(m, rng, a, b, c, d, style, floor, door=None, door_graphic=None):
    """A room enclosing X a..b and Y c..d. Walls stand on tile edges: the back walls on the
    tiles just outside (row a - 1, column c - 1), the front walls on the room's last row and
    column, whose tiles they block. door: ("left", y) in the front wall along X = b (it faces
    X + 1), or ("right", x) in the one along Y = d (facing Y + 1). Returns the tile outside
    the door."""
    m.fill(a, c, b, d, terrain(rng, floor))
    left_walls, right_walls = art.walls(style, LEFT), art.walls(style, RIGHT)
    for y in range(c, d + 1):
        m.add_wall(a - 1, y, rng.pick(left_walls))
    for x in range(a, b + 1):
        m.add_wall(x, c - 1, rng.pick(right_walls))
    outside = None
    for y in range(c, d + 1):
        if door == ("left", y):
            m.add_wall(b, y, door_graphic or art.doors(style, LEFT)[0])
            outside = (b + 1, y)
        else:
            m.add_wall(b, y, rng.pick(left_walls))
    for x in range(a, b + 1):
        if door == ("right", x):
            m.add_wall(x, d, door_graphic or art.doors(style, RIGHT)[0])
            outside = (x, d + 1)
        else:
            m.add_wall(x, d, rng.pick(right_walls))
    return outside


def sign(m, x, y, text):
    m.add_scenery(x, y, SIGNPOSTS[0])
    m.add_object("sign", (x, y), text=text)


def scatter(m, rng, area, graphics, percent, free, block=True):
    """Puts one of the graphics on `percent` of the free tiles of the area."""
    x0, y0, x1, y1 = area
    for x in range(x0, x1 + 1):
        for y in range(y0, y1 + 1):
            if free(x, y) and rng.chance(percent):
                m.add_scenery(x, y, rng.pick(graphics))
                if not block:
                    m.mark("walkable", x, y)


# ---- Brackenford ------------------------------------------------------------------------------

TOWN_SIZE = 100
TOWN_GATE = range(48, 52)  # the main street's rows, leaving east to the fields
FIELD_SIZE = 80
FIELD_GATE = range(38, 42)


def make_town():
    rng = Rng(0x70E1)
    m = GameMap("town", 1, "Brackenford", TOWN_SIZE, TOWN_SIZE)
    m.fill(0, 0, 99, 99, terrain(rng, GRASS))
    reserved = set()  # kept clear of trees: streets, paths, houses and what stands in front
    streets = set()

    def reserve(x0, y0, x1, y1):
        for x in range(x0, x1 + 1):
            for y in range(y0, y1 + 1):
                reserved.add((x, y))

    def road(x0, y0, x1, y1, numbers):
        m.fill(x0, y0, x1, y1, terrain(rng, numbers))
        reserve(x0, y0, x1, y1)
        for x in range(x0, x1 + 1):
            for y in range(y0, y1 + 1):
                streets.add((x, y))

    # The main street along Y through the town and out of the east gate, the cross street
    # along X, both with pavements; dirt lanes to the houses that face neither.
    road(47, 4, 52, 99, PAVING)
    road(48, 4, 51, 99, COBBLES)
    road(4, 47, 95, 52, PAVING)
    road(4, 48, 95, 51, COBBLES)
    road(4, 72, 46, 73, DIRT)
    road(74, 53, 75, 95, DIRT)
    road(40, 40, 59, 59, PAVING)  # the square

    # The well in the middle of the square: water behind a low fence.
    m.fill(49, 49, 50, 50, terrain(rng, WATER))
    fence_l, fence_r = art.walls("iron fence", LEFT), art.walls("iron fence", RIGHT)
    for i in (49, 50):
        m.add_wall(48, i, fence_l[0])  # back edges, on the tiles behind the water
        m.add_wall(i, 48, fence_r[0])
        m.add_wall(50, i, fence_l[1])  # front edges, on the water itself
        m.add_wall(i, 50, fence_r[1])
        m.mark("walkable", 48, i)  # a fence stands on the tile's edge: the tile stays open
        m.mark("walkable", i, 48)
        m.mark("blocked", 49, i)
        m.mark("blocked", 50, i)
    for x, y in ((41, 41), (41, 58), (58, 41), (58, 58)):
        m.add_scenery(x, y, LAMPS[0])
    for x, y in ((46, 53), (46, 54), (53, 46), (54, 46)):
        m.add_scenery(x, y, rng.pick(FLOWERS))
        m.mark("walkable", x, y)
    sign(m, 44, 44, "Brackenford square. Shops and the vault lie north, the skill master "
         "north-east, the inn south; the fields are east through the gate.")
    m.add_object("start", (45, 46))
    m.add_object("resident", (53, 55), "Mayor Hollis", npc="Mayor", direction=FACE_MINUS_X,
                 says="Welcome to Brackenford, traveller. Mind the wolves past the fields.")

    # Lamps along the main street's pavements.
    for y in range(8, 96, 10):
        if not 40 <= y <= 59:
            for x in (47, 52):
                m.add_scenery(x, y, LAMPS[1])

    says = {"Merchant": "Bread, potions and rope. Have a look.",
            "Banker": "Your things are safe with me.",
            "Blacksmith": "A good blade saves a life.",
            "Skill Master": "Sit down, and I will teach you what you have earned.",
            "Alchemist": "A drop of this, and the wolf bite closes.",
            "Innkeeper": "The rooms are full, but the stew is hot.",
            "Barber": "Sit, sit. Something shorter?"}
    houses = [
        # room a..b x c..d, style, floor, door, sign, resident (name, npc, role, facing, x, y)
        (38, 46, 20, 32, "wooden", WOOD, ("left", 26), "General store: food, potions, tools.",
         ("Tamsin", "Merchant", "shop", FACE_X, 40, 26)),
        (26, 35, 36, 45, "stone", CARPET, ("right", 30), "The vault. Your locker is kept here.",
         ("Orla", "Banker", "locker", FACE_Y, 30, 40)),
        (38, 46, 6, 16, "red brick", WOOD, ("left", 11), None, None),
        (10, 18, 36, 45, "red brick", WOOD, ("right", 14), None, None),
        (38, 46, 58, 68, "red brick", MARBLE, ("left", 63), "Smithy: weapons and armour.",
         ("Brom", "Blacksmith", "shop", FACE_X, 41, 63)),
        (24, 34, 58, 71, "stone", MARBLE, ("right", 29), "Hall of the skill master.",
         ("Aldric", "Skill Master", "skills", FACE_Y, 29, 64)),
        (8, 16, 60, 71, "red brick", WOOD, ("right", 12), None, None),
        (60, 68, 36, 45, "wooden", WOOD, ("right", 64), "Herbalist: remedies and elixirs.",
         ("Wren", "Alchemist", "shop", FACE_Y, 63, 40)),
        (76, 88, 30, 45, "red brick", WOOD, ("right", 82), "The Hearth inn.",
         ("Marla", "Innkeeper", "", FACE_Y, 80, 40)),
        (64, 73, 58, 66, "red brick", WOOD, ("left", 62), None, None),
        (64, 73, 78, 88, "wooden", WOOD, ("left", 83), "Barber: a new look for a few coins.",
         ("Sela", "Barber", "barber", FACE_X, 67, 83)),
    ]
    for a, b, c, d, style, floor, door, text, resident in houses:
        reserve(a - 2, c - 2, b + 2, d + 2)
        ox, oy = walled_room(m, rng, a, b, c, d, style, floor, door)
        # A path straight out of the door to the street or lane it faces.
        dx, dy = (1, 0) if door[0] == "left" else (0, 1)
        x, y = ox, oy
        while m.inside(x, y) and (x, y) not in streets:
            m.ground[x][y] = rng.pick(DIRT)
            x, y = x + dx, y + dy
        if text:
            sx, sy = (ox, oy - 2) if door[0] == "left" else (ox - 2, oy)
            sign(m, sx, sy, text)
        if resident:
            name, npc, role, facing, rx, ry = resident
            props = {"npc": npc, "direction": facing, "says": says[npc]}
            if role:
                props["role"] = role
            m.add_object("resident", (rx, ry), name, **props)

    # Goods in the shops.
    for x, y, g in ((39, 31, art.CRATES[0]), (40, 31, art.BARRELS[0]), (39, 67, art.BARRELS[1]),
                    (40, 67, art.CRATES[1]), (44, 67, art.CRATES[2]), (61, 44, art.BARRELS[2])):
        m.add_scenery(x, y, g)

    # Guards at the east gate, and the gate's exits to the fields.
    m.add_object("resident", (47, 94), "Garrick", npc="Town Guard", role="guard",
                 direction=FACE_Y, says="The fields are safe enough by day.")
    m.add_object("resident", (52, 94), "Hild", npc="Town Guard", role="guard",
                 direction=FACE_Y, says="Orcs came down from the hills last spring.")
    for x in TOWN_GATE:
        m.add_object("exit", (x, 99), map="field", x=x - 10, y=2, direction=FACE_Y)
    sign(m, 53, 92, "East: the fields of Brackenford.")
    reserve(53, 92, 53, 92)

    # A fenced garden with a pond, its gate towards the lane.
    pond = [(x, y) for x in range(84, 89) for y in range(64, 69)
            if (x - 86) ** 2 + (y - 66) ** 2 <= 5]
    for x, y in pond:
        m.ground[x][y] = rng.pick(WATER)
        m.mark("blocked", x, y)
    for y in range(60, 73):
        m.add_wall(79, y, art.doors("iron fence", LEFT)[0] if y == 66 else fence_l[2])
        m.add_wall(92, y, fence_l[3])
    for x in range(80, 93):
        m.add_wall(x, 59, fence_r[2])
        m.add_wall(x, 72, fence_r[3])
    reserve(76, 58, 94, 74)
    scatter(m, rng, (80, 60, 91, 71), FLOWERS, 12,
            lambda x, y: (x, y) not in pond and not m.has_objects(x, y) and (x, y) != (80, 66),
            block=False)

    # A hedged orchard in the north-west, open towards the cross street.
    hedge_l, hedge_r = art.walls("hedge", LEFT), art.walls("hedge", RIGHT)
    for y in range(8, 30):
        m.add_wall(7, y, rng.pick(hedge_l))
        m.add_wall(30, y, rng.pick(hedge_l))
    for x in range(8, 31):
        m.add_wall(x, 7, rng.pick(hedge_r))
        if x not in (21, 22):
            m.add_wall(x, 29, rng.pick(hedge_r))
    reserve(6, 6, 32, 31)
    for x in range(10, 29, 3):
        for y in range(10, 28, 3):
            m.add_scenery(x, y, rng.pick(TREES))
    for y in range(30, 47):
        for x in (21, 22):
            m.ground[x][y] = rng.pick(DIRT)
            reserved.add((x, y))

    # The forest round the town, and trees and bushes in the open.
    for x in range(TOWN_SIZE):
        for y in range(TOWN_SIZE):
            edge = min(x, y, TOWN_SIZE - 1 - x, TOWN_SIZE - 1 - y)
            if edge < 4 and (x, y) not in reserved and not m.has_objects(x, y):
                m.add_scenery(x, y, rng.pick(TREES + PINES))
                m.mark("blocked", x, y)
    scatter(m, rng, (4, 4, 95, 95), TREES + PINES, 6,
            lambda x, y: (x, y) not in reserved and not m.has_objects(x, y))
    scatter(m, rng, (4, 4, 95, 95), BUSHES + ROCKS, 2,
            lambda x, y: (x, y) not in reserved and not m.has_objects(x, y))
    return m


# ---- The fields -------------------------------------------------------------------------------

MINE_MOUTH = (14, 18, 64, 70)  # a, b, c, d of the cave mouth
MINE_EXIT = (16, 67)
MINE_FRONT = (19, 67)


def make_field():
    rng = Rng(0xF1E1D)
    m = GameMap("field", 2, "Fields of Brackenford", FIELD_SIZE, FIELD_SIZE)
    # Meadow and grass in patches.
    m.fill(0, 0, FIELD_SIZE - 1, FIELD_SIZE - 1,
           lambda x, y: rng.pick(MEADOW if noise(x, y, 7, 11) > 140 else GRASS))
    path = set()

    def trail(points):
        for (x0, y0), (x1, y1) in zip(points, points[1:]):
            steps = max(abs(x1 - x0), abs(y1 - y0))
            for s in range(steps + 1):
                x = x0 + (x1 - x0) * s // steps
                y = y0 + (y1 - y0) * s // steps
                for dx in (0, 1):
                    for dy in (0, 1):
                        if m.inside(x + dx, y + dy):
                            m.ground[x + dx][y + dy] = rng.pick(DIRT)
                            path.add((x + dx, y + dy))

    for x in FIELD_GATE:
        for y in range(0, 4):
            m.ground[x][y] = rng.pick(DIRT)
            path.add((x, y))
    trail([(39, 3), (40, 20), (30, 34), (24, 50), (20, 60), (19, 67)])
    trail([(40, 20), (52, 24), (62, 40), (66, 60)])

    # A pond with a sandy shore.
    pond = set()
    for x in range(44, 62):
        for y in range(28, 44):
            d = ((x - 53) / 7.5) ** 2 + ((y - 36) / 6.5) ** 2
            if d <= 1.0:
                pond.add((x, y))
                m.ground[x][y] = rng.pick(WATER)
                m.mark("blocked", x, y)
            elif d <= 1.5 and (x, y) not in path:
                m.ground[x][y] = rng.pick(SAND)

    # The mouth of the old mine: cave walls round a dark hall, open at its front.
    a, b, c, d = MINE_MOUTH
    m.fill(a, c, b, d, terrain(rng, CAVE))
    cave_l, cave_r = art.walls("cave", LEFT), art.walls("cave", RIGHT)
    for y in range(c, d + 1):
        m.add_wall(a - 1, y, rng.pick(cave_l))
        if y == MINE_EXIT[1]:
            continue  # the opening
        m.add_wall(b, y, art.torches("cave", LEFT)[0] if abs(y - MINE_EXIT[1]) == 1
                   else rng.pick(cave_l))
    for x in range(a, b + 1):
        m.add_wall(x, c - 1, rng.pick(cave_r))
        m.add_wall(x, d, rng.pick(cave_r))
    for x in range(a, b):
        for y in range(c, d):
            if (x, y) != MINE_EXIT and y != MINE_EXIT[1]:
                m.mark("blocked", x, y)  # rubble: only the way in stays open
    m.add_object("exit", (MINE_EXIT[0], MINE_EXIT[1]), map="mine", x=7, y=7,
                 direction=FACE_MINUS_X, min_level=3)
    sign(m, 20, 65, "The old mine. Closed to anyone below level 3.")

    # Ways back to town.
    for x in FIELD_GATE:
        m.add_object("exit", (x, 0), map="town", x=x + 10, y=97, direction=FACE_MINUS_Y)
    sign(m, 43, 2, "West: Brackenford.")

    # Forest at the edges, woods and rocks inside.
    reserved = set(path) | pond
    for x in range(a - 3, b + 4):
        for y in range(c - 3, d + 4):
            reserved.add((x, y))
    for x in range(FIELD_SIZE):
        for y in range(FIELD_SIZE):
            edge = min(x, y, FIELD_SIZE - 1 - x, FIELD_SIZE - 1 - y)
            if edge < 3 and (x, y) not in reserved:
                m.add_scenery(x, y, rng.pick(PINES + TREES))
                m.mark("blocked", x, y)

    def free(x, y):
        return (x, y) not in reserved and not m.has_objects(x, y)

    scatter(m, rng, (3, 3, 76, 76), TREES + PINES, 5, free)
    scatter(m, rng, (3, 3, 76, 76), ROCKS + BUSHES, 3, free)
    scatter(m, rng, (3, 3, 76, 76), FLOWERS, 3, free, block=False)

    # Harmless creatures near town, dangerous ones further out.
    spawns = [("Rat", 36, 10, 4, 5, 20), ("Fox", 28, 22, 3, 6, 30), ("Deer", 58, 14, 3, 6, 30),
              ("Crab", 50, 45, 3, 4, 30), ("Toad", 64, 32, 3, 4, 30),
              ("Wolf", 40, 56, 4, 6, 60), ("Orc", 24, 44, 3, 5, 90),
              ("Giant Spider", 62, 62, 3, 5, 90), ("Bear", 70, 72, 2, 4, 120)]
    for npc, x, y, count, radius, respawn in spawns:
        while not m.walkable(x, y):
            y += 1
        m.add_object("spawn", (x, y), npc=npc, count=count, radius=radius, respawn=respawn)
    return m


# ---- The old mine -----------------------------------------------------------------------------

MINE_SIZE = 48


def make_mine():
    rng = Rng(0x313E)
    m = GameMap("mine", 3, "The old mine", MINE_SIZE, MINE_SIZE)
    m.fill(0, 0, MINE_SIZE - 1, MINE_SIZE - 1, terrain(rng, CAVE))
    floor = set()

    def dig(x0, y0, x1, y1):
        for x in range(x0, x1 + 1):
            for y in range(y0, y1 + 1):
                floor.add((x, y))
                m.ground[x][y] = rng.pick(DIRT)

    dig(3, 3, 10, 10)     # entrance hall
    dig(6, 11, 7, 24)     # corridor east
    dig(2, 25, 12, 35)    # hall of bats
    dig(8, 36, 9, 42)     # corridor east to the crypt antechamber
    dig(4, 43, 14, 45)
    dig(13, 29, 24, 30)   # corridor south
    dig(25, 22, 35, 36)   # skeleton hall
    dig(30, 37, 30, 40)   # narrow way with a door
    dig(26, 41, 44, 45)   # the crypt
    dig(11, 6, 18, 7)     # side passage south from the entrance hall
    dig(19, 3, 26, 12)    # rat den

    # Walls on the rock behind the floor: the back edges of every opening. The front edges stay
    # open so walls never hide who walks there.
    cave_l, cave_r = art.walls("cave", LEFT), art.walls("cave", RIGHT)
    torch_l, torch_r = art.torches("cave", LEFT)[0], art.torches("cave", RIGHT)[0]
    for x, y in sorted(floor):
        if (x - 1, y) not in floor:
            m.add_wall(x - 1, y, torch_l if (x + 2 * y) % 11 == 0 else rng.pick(cave_l))
        if (x, y - 1) not in floor:
            m.add_wall(x, y - 1, torch_r if (2 * x + y) % 13 == 0 else rng.pick(cave_r))
    for x in range(MINE_SIZE):
        for y in range(MINE_SIZE):
            if (x, y) not in floor:
                m.mark("blocked", x, y)
    m.add_wall(30, 38, art.doors("cave", RIGHT)[0])

    for x, y in ((3, 9), (10, 3), (2, 35), (12, 25), (25, 36), (35, 22)):
        m.add_scenery(x, y, rng.pick(ROCKS))
    for x, y in ((26, 44), (44, 41), (35, 45)):
        m.add_scenery(x, y, PILLARS[0])

    m.add_object("exit", (4, 4), map="field", x=MINE_FRONT[0], y=MINE_FRONT[1],
                 direction=FACE_X)
    sign(m, 3, 6, "Up to the fields.")
    spawns = [("Giant Rat", 22, 8, 4, 3, 40), ("Bat", 7, 30, 4, 4, 40),
              ("Zombie", 9, 44, 3, 3, 60), ("Giant Spider", 18, 29, 2, 3, 60),
              ("Skeleton", 30, 29, 4, 4, 60), ("Elder Skeleton", 36, 43, 1, 3, 300),
              ("Skeleton", 40, 43, 2, 2, 90)]
    for npc, x, y, count, radius, respawn in spawns:
        m.add_object("spawn", (x, y), npc=npc, count=count, radius=radius, respawn=respawn)
    return m


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "content", "maps")
    os.makedirs(out, exist_ok=True)
    for m in (make_town(), make_field(), make_mine()):
        m.write(os.path.join(out, m.name + ".tmj"))


if __name__ == "__main__":
    main()
