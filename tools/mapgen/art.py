"""The graphic numbers of the art kit's map pictures (tools/artkit/world_art.cpp), by kind.

Ground: forty numbers per terrain, the terrains in the art kit's order. Scenery: ten numbers
per kind. Walls: fifty numbers per style; even graphics stand on a tile's lower-left edge
(towards X + 1), odd ones on its lower-right edge (towards Y + 1).
"""

GROUND_COUNT = 866
SCENERY_COUNT = 569
WALL_COUNT = 1094

TERRAINS = ["grass", "dirt", "sand", "cobbles", "wooden floor", "water", "snow", "marble",
            "cave rock", "swamp", "lava", "meadow", "paving", "red carpet"]
# Stepping on these plays the water splash on the client: keep them off dry land.
SPLASH = {44, 104, 109, 116, 298, 440, 456, 586, 617, 652, 653}


def ground(terrain, count=12):
    """A few numbers of the terrain (its first run; number 0 is the path-crossed grass)."""
    first = TERRAINS.index(terrain) * 40
    numbers = [g for g in range(first, first + 40) if g not in SPLASH and g != 0]
    return numbers[:count]


SCENERY_KINDS = ["tree", "tree", "pine", "bush", "rock", "crate or barrel", "flowers",
                 "lamp post", "signpost", "pillar"]


def scenery(kind, count=10):
    numbers = [g for g in range(SCENERY_COUNT) if SCENERY_KINDS[(g // 10) % 10] == kind]
    return numbers[:count]


CRATES = [g for g in scenery("crate or barrel", 40) if g % 2 == 0][:5]
BARRELS = [g for g in scenery("crate or barrel", 40) if g % 2 == 1][:5]

WALL_STYLES = ["stone", "red brick", "wooden", "timber frame", "hedge", "cave", "iron fence"]
# Closed doors (each opens to the next number), as the client's door table lists them.
DOORS = set(range(331, 348, 2)) | {430, 483, 485, 487, 489, 573, 575, 641, 649, 690, 705, 723,
                                    725, 733, 735, 751, 758, 760, 778, 780, 785, 799, 807, 824,
                                    828, 840, 848}
TORCHES = {533, 534, 535, 536, 569, 570, 595, 596, 605, 606, 652, 685, 874, 879, 882, 883, 903,
           904, 1014, 1015}
LEFT_EDGE, RIGHT_EDGE = 0, 1  # graphic parity


def _style(g):
    return WALL_STYLES[(g // 50) % 7]


def walls(style, edge, count=6):
    """Plain wall parts of a style for one edge: no doors, no open doors, no torches."""
    numbers = [g for g in range(WALL_COUNT) if _style(g) == style and g % 2 == edge
               and g not in DOORS and g - 1 not in DOORS and g not in TORCHES]
    return numbers[:count]


def doors(style, edge):
    return sorted(g for g in DOORS if _style(g) == style and g % 2 == edge)


def torches(style, edge):
    return sorted(g for g in TORCHES if _style(g) == style and g % 2 == edge)
