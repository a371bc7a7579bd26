"""The sprite descriptions of the board and the game (assets/sprites/board.json and game.json)."""
import math
from common import A, FRAME_MARGIN, FRAME_PPU, dump, frame_sprite, has_holes
from level_table import LEVELS


# The look of the board: one shape and colour family per piece (so the board reads without colour
# vision), marks for the bomb kinds, tiles whose hardness shows, the frame and the background.
GEMS = {  # colour name: (shape, light, dark, outline)
    "red": ("circle", "#ff8a80", "#d32f2f", "#5c0b0b"),
    "green": ("star", "#a5f08a", "#2e9d3a", "#0f4a17"),
    "blue": ("hexagon", "#8cc8ff", "#1f6fd6", "#0b2d66"),
    "yellow": ("diamond", "#fff3a0", "#f2b300", "#6b4a00"),
    "magenta": ("triangle", "#f0a6ff", "#a43ec8", "#4a0f5e"),
    "orange": ("square", "#ffd08a", "#f07a12", "#6b2f00"),
}


def gem_shape(kind, fill, outline, grow=0):
    base = {"fill": fill, "outline": {"color": outline, "width": 5}}
    if kind == "circle":
        return {"type": "circle", "radius": 38 + grow, **base}
    if kind == "star":
        return {"type": "star", "center": [48, 51], "radius": 45 + grow, "inner": 23 + grow / 2, "points": 5, **base}
    if kind == "hexagon":
        return {"type": "regular", "radius": 41 + grow, "sides": 6, "rotation": 30, **base}
    if kind == "diamond":
        return {"type": "regular", "radius": 44 + grow, "sides": 4, **base}
    if kind == "triangle":
        return {"type": "regular", "center": [48, 55], "radius": 46 + grow, "sides": 3, **base}
    return {"type": "rect", "rect": [11 - grow, 11 - grow, 74 + 2 * grow, 74 + 2 * grow], "corner": 14, **base}


def gem(name, extra=()):
    kind, light, dark, outline = GEMS[name]
    fill = {"from": light, "to": dark, "direction": "vertical"}
    return {"size": [96, 96], "shapes": [
        {"type": "ellipse", "center": [48, 86], "radii": [30, 6], "fill": "#00000040", "soft": 3},
        gem_shape(kind, fill, outline),
        {"type": "ellipse", "center": [38, 34], "radii": [12, 7], "fill": "#ffffff", "opacity": 0.55, "soft": 1},
        *extra]}


def arrow_marks(horizontal):
    # A white band with arrow heads at both ends, across the piece.
    if horizontal:
        band = {"type": "rect", "rect": [14, 42, 68, 12], "corner": 6, "fill": "#ffffff", "outline": {"color": "#20203080", "width": 2}}
        heads = [{"type": "polygon", "points": [[4, 48], [20, 36], [20, 60]], "fill": "#ffffff", "outline": {"color": "#20203080", "width": 2}},
                 {"type": "polygon", "points": [[92, 48], [76, 36], [76, 60]], "fill": "#ffffff", "outline": {"color": "#20203080", "width": 2}}]
    else:
        band = {"type": "rect", "rect": [42, 14, 12, 68], "corner": 6, "fill": "#ffffff", "outline": {"color": "#20203080", "width": 2}}
        heads = [{"type": "polygon", "points": [[48, 4], [36, 20], [60, 20]], "fill": "#ffffff", "outline": {"color": "#20203080", "width": 2}},
                 {"type": "polygon", "points": [[48, 92], [36, 76], [60, 76]], "fill": "#ffffff", "outline": {"color": "#20203080", "width": 2}}]
    return [band, *heads]


def adjacent_marks():
    # A square ring of eight dots round a bright centre: "everything next to me".
    dots = [{"type": "circle", "center": [48 + dx * 20, 48 + dy * 20], "radius": 5, "fill": "#ffffff",
             "outline": {"color": "#20203080", "width": 1}}
            for dx in (-1, 0, 1) for dy in (-1, 0, 1) if dx or dy]
    return [*dots, {"type": "circle", "radius": 10, "fill": {"from": "#ffffff", "to": "#ffe27a", "direction": "radial"},
                    "outline": {"color": "#20203080", "width": 2}}]


def tile(fill, outline, extra=()):
    return {"size": [96, 96], "shapes": [
        {"type": "rect", "rect": [3, 3, 90, 90], "corner": 14, "fill": fill, "outline": outline}, *extra]}


def crack(points, width=4, color="#e8f6ff"):
    return [{"type": "line", "from": a, "to": b, "width": width, "fill": color} for a, b in zip(points, points[1:])]


def hit_pips(hits):
    """Pips in each corner of a tile, one for each hit it still needs: one at the corner, or two
    along its edges."""
    spots = [[16, 16]] if hits == 1 else [[14, 26], [26, 14]]
    pips = []
    for fx in (False, True):
        for fy in (False, True):
            for x, y in spots:
                pips.append({"type": "circle", "center": [96 - x if fx else x, 96 - y if fy else y], "radius": 6.5,
                             "fill": "#ffffff", "outline": {"color": "#0b2d66", "width": 2.5}})
    return pips


def board_art():
    sprites = {}
    for name in GEMS:
        sprites["piece_" + name] = gem(name)
        sprites["bomb_row_" + name] = gem(name, arrow_marks(True))
        sprites["bomb_column_" + name] = gem(name, arrow_marks(False))
        sprites["bomb_adjacent_" + name] = gem(name, adjacent_marks())
    rainbow = [("#ff5252", 0), ("#ffd740", 60), ("#69f0ae", 120), ("#40c4ff", 180), ("#7c4dff", 240), ("#ff80ab", 300)]
    sprites["bomb_color"] = {"size": [96, 96], "shapes": [
        {"type": "ellipse", "center": [48, 88], "radii": [30, 6], "fill": "#00000040", "soft": 3},
        {"type": "circle", "radius": 42, "fill": {"from": "#5a5470", "to": "#15131f", "direction": "radial"}, "outline": {"color": "#0a0810", "width": 4}},
        *[{"type": "circle", "center": [48 + 26 * math.sin(a * 3.14159 / 180), 48 - 26 * math.cos(a * 3.14159 / 180)],
           "radius": 8, "fill": c, "outline": {"color": "#00000060", "width": 1}} for c, a in rainbow],
        {"type": "star", "radius": 14, "inner": 6, "points": 4, "fill": "#ffffff"},
        {"type": "ellipse", "center": [34, 26], "radii": [12, 6], "fill": "#ffffff", "opacity": 0.35}]}
    # Collectibles: a gold crown (bomb blasts spare it) and a glass egg (bomb blasts take it).
    sprites["collectible"] = {"size": [96, 96], "shapes": [
        {"type": "ellipse", "center": [48, 88], "radii": [30, 6], "fill": "#00000040", "soft": 3},
        {"type": "polygon", "points": [[12, 30], [30, 50], [48, 16], [66, 50], [84, 30], [78, 78], [18, 78]],
         "fill": {"from": "#fff3a0", "to": "#e09a00", "direction": "vertical"}, "outline": {"color": "#6b4700", "width": 5}},
        {"type": "rect", "rect": [18, 68, 60, 12], "corner": 3, "fill": "#c98200", "outline": {"color": "#6b4700", "width": 3}},
        {"type": "circle", "center": [48, 56], "radius": 7, "fill": "#e53935", "outline": {"color": "#6b0000", "width": 2}},
        {"type": "circle", "center": [12, 28], "radius": 5, "fill": "#fff3a0", "outline": {"color": "#6b4700", "width": 2}},
        {"type": "circle", "center": [48, 14], "radius": 5, "fill": "#fff3a0", "outline": {"color": "#6b4700", "width": 2}},
        {"type": "circle", "center": [84, 28], "radius": 5, "fill": "#fff3a0", "outline": {"color": "#6b4700", "width": 2}}]}
    sprites["collectible_fragile"] = {"size": [96, 96], "shapes": [
        {"type": "ellipse", "center": [48, 88], "radii": [26, 6], "fill": "#00000040", "soft": 3},
        {"type": "ellipse", "center": [48, 50], "radii": [30, 38], "fill": {"from": "#f2fbff", "to": "#6cc6f0", "direction": "vertical"},
         "outline": {"color": "#1d5a80", "width": 5}},
        {"type": "line", "from": [26, 54], "to": [38, 46], "width": 3, "fill": "#1d5a80"},
        {"type": "line", "from": [38, 46], "to": [50, 56], "width": 3, "fill": "#1d5a80"},
        {"type": "line", "from": [50, 56], "to": [62, 46], "width": 3, "fill": "#1d5a80"},
        {"type": "line", "from": [62, 46], "to": [72, 54], "width": 3, "fill": "#1d5a80"},
        {"type": "ellipse", "center": [38, 30], "radii": [9, 6], "fill": "#ffffff", "opacity": 0.8}]}
    cell = {"from": "#ffffff30", "to": "#ffffff18", "direction": "vertical"}
    sprites["tile_normal"] = tile(cell, {"color": "#ffffff22", "width": 2})
    sprites["tile_obstacle"] = {"size": [96, 96], "shapes": [
        {"type": "rect", "rect": [3, 3, 90, 90], "corner": 14, "fill": {"from": "#8d8a99", "to": "#4e4b5c", "direction": "vertical"},
         "outline": {"color": "#2a2833", "width": 5}},
        {"type": "rect", "rect": [14, 14, 68, 30], "corner": 6, "fill": "#ffffff", "opacity": 0.12},
        {"type": "line", "from": [8, 50], "to": [88, 50], "width": 4, "fill": "#2a2833"},
        {"type": "line", "from": [48, 50], "to": [48, 88], "width": 4, "fill": "#2a2833"},
        {"type": "line", "from": [28, 8], "to": [28, 50], "width": 4, "fill": "#2a2833"},
        {"type": "line", "from": [68, 8], "to": [68, 50], "width": 4, "fill": "#2a2833"}]}
    # Breakable tiles show the hits they still need in their four corners (a piece covers the
    # middle): the one-hit ice is pale and cracked out to its corners with one pip in each; the
    # two-hit ice is deep blue, bound by white corner brackets with two pips in each. They read
    # apart by shape as well as by colour.
    ice = {"from": "#e6f7ff", "to": "#9fd4f2", "direction": "vertical"}
    cracks = [[[48, 48], [30, 34], [10, 12]], [[48, 48], [64, 30], [86, 10]], [[48, 48], [34, 64], [12, 86]],
              [[48, 48], [66, 62], [86, 86]]]
    sprites["tile_breakable1"] = tile(ice, {"color": "#ffffff", "width": 3}, [
        *[line for c in cracks for line in crack(c, 3, "#3d7fb0")], *hit_pips(1)])
    deep = {"from": "#6fbdf5", "to": "#1f5fa8", "direction": "vertical"}
    brackets = [{"type": "line", "from": a, "to": b, "width": 6, "fill": "#ffffff"}
                for cx, cy, dx, dy in ((6, 6, 1, 1), (90, 6, -1, 1), (6, 90, 1, -1), (90, 90, -1, -1))
                for a, b in (([cx, cy], [cx + 30 * dx, cy]), ([cx, cy], [cx, cy + 30 * dy]))]
    sprites["tile_breakable2"] = tile(deep, {"color": "#0b2d66", "width": 4}, [*brackets, *hit_pips(2)])
    sprites["board_bg"] = {"size": [64, 64], "shapes": [{"type": "rect", "fill": {"from": "#1b2340", "to": "#0d1122", "direction": "vertical"}}]}
    return sprites


def game_art():
    # The level's background, the board frame and the heads-up display.
    s = {}
    s["game_background"] = {"size": [270, 480], "shapes": [
        {"type": "rect", "fill": {"from": "#3b1a78", "to": "#1d8fc8", "direction": "vertical"}},
        {"type": "circle", "center": [30, 90], "radius": 70, "fill": "#ffffff", "opacity": 0.05},
        {"type": "circle", "center": [240, 200], "radius": 90, "fill": "#ffffff", "opacity": 0.04},
        {"type": "circle", "center": [50, 380], "radius": 60, "fill": "#ffffff", "opacity": 0.05},
        {"type": "circle", "center": [230, 450], "radius": 70, "fill": "#ffffff", "opacity": 0.04},
        {"type": "star", "center": [24, 250], "radius": 5, "fill": "#fff6b0", "opacity": 0.45},
        {"type": "star", "center": [252, 330], "radius": 6, "fill": "#fff6b0", "opacity": 0.45}]}
    # One frame per board size, drawn at FRAME_PPU pixels a cell, so its rim and rounded corners
    # keep their width in cells whatever the board's size and all lie in the margin round the cells.
    for w, h in sorted({tuple(e["size"]) for e in LEVELS if not has_holes(e)}):
        fw, fh = round((w + 2 * FRAME_MARGIN) * FRAME_PPU), round((h + 2 * FRAME_MARGIN) * FRAME_PPU)
        s[frame_sprite(w, h)] = {"size": [fw, fh], "pixelsPerUnit": FRAME_PPU, "shapes": [
            {"type": "rect", "rect": [0, 6, fw, fh - 6], "corner": 26, "fill": "#00000050", "soft": 4},
            {"type": "rect", "rect": [2, 2, fw - 4, fh - 8], "corner": 24, "fill": {"from": "#1c1240e8", "to": "#0f1b3ae8", "direction": "vertical"},
             "outline": {"color": "#d9c6ff", "width": 5}},
            {"type": "rect", "rect": [12, 12, fw - 24, fh - 28], "corner": 16, "fill": None, "outline": {"color": "#7a5cc880", "width": 3}}]}
    s["hud_panel"] = {"size": [192, 128], "border": 40, "shapes": [
        {"type": "rect", "rect": [0, 6, 192, 122], "corner": 34, "fill": "#00000044"},
        {"type": "rect", "rect": [0, 0, 192, 120], "corner": 34, "fill": {"from": "#fffaf2", "to": "#efe0ff", "direction": "vertical"},
         "outline": {"color": "#6a3fb5", "width": 6}}]}
    s["hud_meter_track"] = {"size": [192, 48], "border": 23, "shapes": [
        {"type": "rect", "rect": [0, 0, 192, 48], "corner": 24, "fill": "#1a0f3acc", "outline": {"color": "#d9c6ff", "width": 4}}]}
    s["hud_meter_fill"] = {"size": [96, 48], "border": 23, "shapes": [
        {"type": "rect", "rect": [4, 4, 88, 40], "corner": 20, "fill": {"from": "#b6ff8a", "to": "#2fa43c", "direction": "vertical"}},
        {"type": "rect", "rect": [16, 8, 64, 10], "corner": 5, "fill": "#ffffff", "opacity": 0.45}]}
    s["hud_star_dim"] = {"size": [96, 96], "shapes": [
        {"type": "star", "radius": 44, "inner": 20, "points": 5, "fill": "#2a1d55", "outline": {"color": "#d9c6ff", "width": 4}}]}
    s["hud_star_lit"] = {"size": [96, 96], "shapes": [
        {"type": "star", "radius": 46, "inner": 21, "points": 5, "fill": {"from": "#fff27a", "to": "#ffae00", "direction": "vertical"},
         "outline": {"color": "#8a5a00", "width": 4}},
        {"type": "ellipse", "center": [38, 32], "radii": [9, 5], "fill": "#ffffff", "opacity": 0.6}]}
    s["hud_moves"] = {"size": [96, 96], "shapes": [
        {"type": "circle", "radius": 44, "fill": {"from": "#8fd8ff", "to": "#2a7fd6", "direction": "vertical"}, "outline": {"color": "#0d3a6e", "width": 4}},
        {"type": "ellipse", "center": [48, 24], "radii": [26, 9], "fill": "#ffffff", "opacity": 0.3}]}
    s["hud_moves_icon"] = {"size": [96, 96], "shapes": [
        {"type": "circle", "radius": 44, "fill": {"from": "#8fd8ff", "to": "#2a7fd6", "direction": "vertical"}, "outline": {"color": "#0d3a6e", "width": 4}},
        {"type": "line", "from": [26, 40], "to": [66, 40], "width": 8, "fill": "#ffffff"},
        {"type": "polygon", "points": [[62, 26], [78, 40], [62, 54]], "fill": "#ffffff"},
        {"type": "line", "from": [70, 60], "to": [30, 60], "width": 8, "fill": "#ffffff"},
        {"type": "polygon", "points": [[34, 46], [18, 60], [34, 74]], "fill": "#ffffff"}]}
    # The countdown: a radial fill of this disc shows the time left behind the seconds.
    s["hud_clock"] = {"size": [96, 96], "shapes": [
        {"type": "circle", "radius": 44, "fill": {"from": "#ffe08a", "to": "#f08a24", "direction": "vertical"}, "outline": {"color": "#6b2f00", "width": 4}},
        {"type": "ellipse", "center": [48, 24], "radii": [26, 9], "fill": "#ffffff", "opacity": 0.3}]}
    s["hud_clock_icon"] = {"size": [96, 96], "shapes": [
        {"type": "circle", "radius": 44, "fill": {"from": "#ffe08a", "to": "#f08a24", "direction": "vertical"}, "outline": {"color": "#6b2f00", "width": 4}},
        {"type": "circle", "radius": 32, "fill": "#fffaf2"},
        {"type": "line", "from": [48, 48], "to": [48, 24], "width": 6, "fill": "#6b2f00"},
        {"type": "line", "from": [48, 48], "to": [64, 56], "width": 6, "fill": "#6b2f00"}]}
    s["game_cell_edge"] = {"size": [64, 64], "shapes": [{"type": "rect", "corner": 9, "fill": "#d9c6ff"}]}
    s["game_cell_back"] = {"size": [64, 64], "shapes": [{"type": "rect", "corner": 5, "fill": "#191238"}]}
    s["hud_round_button"] = {"size": [96, 96], "shapes": [
        {"type": "circle", "center": [48, 51], "radius": 44, "fill": "#00000050"},
        {"type": "circle", "radius": 43, "fill": {"from": "#9a7ae8", "to": "#4b2a9a", "direction": "vertical"}, "outline": {"color": "#241052", "width": 4}},
        {"type": "ellipse", "center": [48, 24], "radii": [26, 9], "fill": "#ffffff", "opacity": 0.3}]}
    s["hud_pause"] = {"size": [96, 96], "shapes": [
        {"type": "circle", "center": [48, 51], "radius": 44, "fill": "#00000050"},
        {"type": "circle", "radius": 43, "fill": {"from": "#9a7ae8", "to": "#4b2a9a", "direction": "vertical"}, "outline": {"color": "#241052", "width": 4}},
        {"type": "rect", "rect": [32, 28, 11, 40], "corner": 4, "fill": "#ffffff"},
        {"type": "rect", "rect": [53, 28, 11, 40], "corner": 4, "fill": "#ffffff"}]}
    s["hud_booster_remove"] = {"size": [128, 128], "shapes": [
        {"type": "circle", "center": [64, 68], "radius": 58, "fill": "#00000050"},
        {"type": "circle", "radius": 57, "fill": {"from": "#ff9a8a", "to": "#c62828", "direction": "vertical"}, "outline": {"color": "#4a0808", "width": 5}},
        {"type": "rect", "rect": [56, 58, 16, 46], "corner": 6, "fill": "#6b3a1a", "outline": {"color": "#2a1406", "width": 3}},
        {"type": "rect", "rect": [30, 26, 68, 36], "corner": 10, "fill": {"from": "#e0e6f0", "to": "#8a95a8", "direction": "vertical"},
         "outline": {"color": "#2a2f3a", "width": 4}}]}
    s["hud_booster_bomb"] = {"size": [128, 128], "shapes": [
        {"type": "circle", "center": [64, 68], "radius": 58, "fill": "#00000050"},
        {"type": "circle", "radius": 57, "fill": {"from": "#c9b6ff", "to": "#5b36b8", "direction": "vertical"}, "outline": {"color": "#1e0c4a", "width": 5}},
        {"type": "circle", "center": [64, 70], "radius": 30, "fill": {"from": "#5a5470", "to": "#15131f", "direction": "radial"}, "outline": {"color": "#0a0810", "width": 3}},
        {"type": "circle", "center": [52, 60], "radius": 6, "fill": "#ff5252"}, {"type": "circle", "center": [74, 62], "radius": 6, "fill": "#ffd740"},
        {"type": "circle", "center": [64, 82], "radius": 6, "fill": "#40c4ff"},
        {"type": "line", "from": [76, 44], "to": [88, 28], "width": 5, "fill": "#3a2a1a"},
        {"type": "star", "center": [90, 26], "radius": 11, "inner": 5, "points": 6, "fill": "#ffd740"}]}
    s["hud_booster_time"] = {"size": [128, 128], "shapes": [
        {"type": "circle", "center": [64, 68], "radius": 58, "fill": "#00000050"},
        {"type": "circle", "radius": 57, "fill": {"from": "#9cf0a8", "to": "#2e9d3a", "direction": "vertical"}, "outline": {"color": "#0f4a17", "width": 5}},
        {"type": "circle", "radius": 34, "fill": "#fffaf2", "outline": {"color": "#0f4a17", "width": 4}},
        {"type": "line", "from": [64, 64], "to": [64, 40], "width": 6, "fill": "#0f4a17"},
        {"type": "line", "from": [64, 64], "to": [80, 72], "width": 6, "fill": "#0f4a17"},
        {"type": "rect", "rect": [86, 86, 30, 10], "corner": 4, "fill": "#ffffff", "outline": {"color": "#0f4a17", "width": 2}},
        {"type": "rect", "rect": [96, 76, 10, 30], "corner": 4, "fill": "#ffffff", "outline": {"color": "#0f4a17", "width": 2}}]}
    s["hud_window"] = {"size": [450, 560], "border": 60, "shapes": [
        {"type": "rect", "rect": [0, 10, 450, 550], "corner": 48, "fill": "#00000055"},
        {"type": "rect", "rect": [0, 0, 450, 548], "corner": 48, "fill": {"from": "#fffaf2", "to": "#f1e3ff", "direction": "vertical"},
         "outline": {"color": "#6a3fb5", "width": 7}},
        {"type": "rect", "rect": [20, 20, 410, 508], "corner": 34, "fill": None, "outline": {"color": "#d9c6ff", "width": 3}}]}
    s["hud_button"] = {"size": [360, 96], "border": 46, "shapes": [
        {"type": "rect", "rect": [0, 4, 360, 92], "corner": 44, "fill": "#00000055"},
        {"type": "rect", "rect": [0, 0, 360, 88], "corner": 44, "fill": {"from": "#8ff07a", "to": "#2fa43c", "direction": "vertical"},
         "outline": {"color": "#175c22", "width": 5}},
        {"type": "rect", "rect": [26, 9, 308, 26], "corner": 13, "fill": "#ffffff", "opacity": 0.35}]}
    s["hud_win"] = {"size": [128, 128], "shapes": [
        {"type": "star", "center": [64, 68], "radius": 60, "inner": 27, "fill": "#00000040"},
        {"type": "star", "center": [64, 62], "radius": 60, "inner": 27, "fill": {"from": "#fff27a", "to": "#ffae00", "direction": "vertical"},
         "outline": {"color": "#8a5a00", "width": 5}},
        {"type": "ellipse", "center": [52, 44], "radii": [14, 8], "fill": "#ffffff", "opacity": 0.5}]}
    s["hud_lose"] = {"size": [128, 128], "shapes": [
        {"type": "circle", "center": [64, 68], "radius": 56, "fill": "#00000040"},
        {"type": "circle", "radius": 56, "fill": {"from": "#ff9a8a", "to": "#c62828", "direction": "vertical"}, "outline": {"color": "#4a0808", "width": 5}},
        {"type": "line", "from": [42, 42], "to": [86, 86], "width": 14, "fill": "#ffffff"},
        {"type": "line", "from": [86, 42], "to": [42, 86], "width": 14, "fill": "#ffffff"}]}
    s["hud_goal"] = {"size": [128, 128], "shapes": [
        {"type": "circle", "radius": 58, "fill": {"from": "#ff9a8a", "to": "#d32f2f", "direction": "vertical"}, "outline": {"color": "#4a0808", "width": 4}},
        {"type": "circle", "radius": 42, "fill": "#ffffff"},
        {"type": "circle", "radius": 28, "fill": {"from": "#ff9a8a", "to": "#d32f2f", "direction": "vertical"}},
        {"type": "circle", "radius": 13, "fill": "#ffffff"}]}
    # The goal picture of collection levels: a basket for what is to be gathered.
    s["hud_collect"] = {"size": [128, 128], "shapes": [
        {"type": "ellipse", "center": [64, 116], "radii": [40, 7], "fill": "#00000040", "soft": 3},
        {"type": "ring", "center": [64, 54], "radius": 30, "width": 8, "fill": "#b5651d", "outline": {"color": "#4a2508", "width": 2}},
        {"type": "rect", "rect": [20, 54, 88, 14], "corner": 6, "fill": "#d48a3a", "outline": {"color": "#4a2508", "width": 4}},
        {"type": "polygon", "points": [[26, 66], [102, 66], [92, 112], [36, 112]],
         "fill": {"from": "#e6a04e", "to": "#a85a18", "direction": "vertical"}, "outline": {"color": "#4a2508", "width": 4}},
        {"type": "line", "from": [30, 82], "to": [98, 82], "width": 3, "fill": "#4a2508"},
        {"type": "line", "from": [33, 97], "to": [95, 97], "width": 3, "fill": "#4a2508"},
        {"type": "circle", "center": [48, 50], "radius": 12, "fill": {"from": "#ff8a80", "to": "#d32f2f", "direction": "vertical"},
         "outline": {"color": "#5c0b0b", "width": 3}},
        {"type": "regular", "center": [78, 48], "radius": 13, "sides": 6, "rotation": 30,
         "fill": {"from": "#8cc8ff", "to": "#1f6fd6", "direction": "vertical"}, "outline": {"color": "#0b2d66", "width": 3}}]}
    s["hud_sad"] = {"size": [128, 128], "shapes": [
        {"type": "circle", "radius": 58, "fill": {"from": "#b0c4ff", "to": "#5a6fc8", "direction": "vertical"}, "outline": {"color": "#1e2a66", "width": 4}},
        {"type": "ellipse", "center": [46, 52], "radii": [7, 10], "fill": "#1e2a66"},
        {"type": "ellipse", "center": [82, 52], "radii": [7, 10], "fill": "#1e2a66"},
        {"type": "line", "from": [42, 92], "to": [54, 84], "width": 7, "fill": "#1e2a66"},
        {"type": "line", "from": [54, 84], "to": [74, 84], "width": 7, "fill": "#1e2a66"},
        {"type": "line", "from": [74, 84], "to": [86, 92], "width": 7, "fill": "#1e2a66"},
        {"type": "ellipse", "center": [40, 30], "radii": [14, 7], "fill": "#ffffff", "opacity": 0.35}]}
    # The win window's "New best!" ribbon: a gold band with folded ends.
    s["hud_ribbon"] = {"size": [210, 56], "shapes": [
        {"type": "polygon", "points": [[0, 14], [30, 14], [30, 52], [0, 52], [12, 33]], "fill": "#c46a00"},
        {"type": "polygon", "points": [[210, 14], [180, 14], [180, 52], [210, 52], [198, 33]], "fill": "#c46a00"},
        {"type": "rect", "rect": [18, 4, 174, 42], "corner": 10, "fill": {"from": "#ffd54a", "to": "#f08a24", "direction": "vertical"},
         "outline": {"color": "#8a3b00", "width": 3}}]}
    # The booster's charge badge: a small red disc with a white rim, its count drawn over it.
    s["hud_badge"] = {"size": [64, 64], "shapes": [
        {"type": "circle", "center": [32, 34], "radius": 29, "fill": "#00000050"},
        {"type": "circle", "radius": 28, "fill": {"from": "#ff6b6b", "to": "#c21d1d", "direction": "vertical"},
         "outline": {"color": "#ffffff", "width": 4}}]}
    s["hud_hint"] = {"size": [128, 128], "shapes": [
        {"type": "circle", "radius": 54, "fill": {"from": "#fffbe0d0", "to": "#fff2a000", "direction": "radial"}, "soft": 8},
        {"type": "ring", "radius": 52, "width": 8, "fill": "#fff6c8", "soft": 2}]}
    # The ring around a piece a tap selected.
    s["hud_select"] = {"size": [128, 128], "shapes": [
        {"type": "circle", "radius": 60, "fill": {"from": "#ffffff60", "to": "#ffffff00", "direction": "radial"}, "soft": 6},
        {"type": "ring", "radius": 56, "width": 9, "fill": "#ffffff", "outline": {"color": "#3b1f6e", "width": 3}}]}
    return s


def art():
    dump(f"{A}/sprites/board.json", board_art())
    dump(f"{A}/sprites/game.json", game_art())
