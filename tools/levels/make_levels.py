#!/usr/bin/env python3
"""Writes the board piece/tile templates, their art, the level grid scene "Menu" and the level
scenes under assets/. Run from the repository root: python3 tools/levels/make_levels.py"""
import json, math, os, re

A = "assets"
COLOURS = [("Red", "#e84545", "circle"), ("Green", "#4cc35a", "rect"), ("Blue", "#3f7fe8", "star"),
           ("Yellow", "#f5c842", "circle"), ("Magenta", "#c45ad8", "rect"), ("Orange", "#f08a24", "star")]

def dump(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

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

def crack(points, width=4):
    return [{"type": "line", "from": a, "to": b, "width": width, "fill": "#e8f6ff"} for a, b in zip(points, points[1:])]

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
    ice = {"from": "#d6f1ff", "to": "#7cc4ee", "direction": "vertical"}
    sprites["tile_breakable1"] = tile(ice, {"color": "#ffffff", "width": 4}, [
        {"type": "rect", "rect": [12, 10, 40, 12], "corner": 6, "fill": "#ffffff", "opacity": 0.5},
        *crack([[30, 64], [44, 52], [58, 60], [72, 46]], 3)])
    sprites["tile_breakable2"] = tile({"from": "#9fd8ff", "to": "#2f7fc4", "direction": "vertical"}, {"color": "#e8f6ff", "width": 6}, [
        {"type": "rect", "rect": [14, 14, 68, 68], "corner": 10, "fill": None, "outline": {"color": "#e8f6ff", "width": 4}},
        {"type": "rect", "rect": [20, 20, 34, 10], "corner": 5, "fill": "#ffffff", "opacity": 0.55},
        *crack([[26, 40], [40, 50], [36, 66]], 3), *crack([[62, 34], [56, 52], [70, 64]], 3)])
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
    s["game_board_frame"] = {"size": [192, 192], "border": 40, "shapes": [
        {"type": "rect", "rect": [0, 6, 192, 186], "corner": 34, "fill": "#00000050", "soft": 4},
        {"type": "rect", "rect": [2, 2, 188, 184], "corner": 32, "fill": {"from": "#1c1240e8", "to": "#0f1b3ae8", "direction": "vertical"},
         "outline": {"color": "#d9c6ff", "width": 6}},
        {"type": "rect", "rect": [12, 12, 168, 164], "corner": 24, "fill": None, "outline": {"color": "#7a5cc880", "width": 3}}]}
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
    s["hud_hint"] = {"size": [128, 128], "shapes": [
        {"type": "circle", "radius": 54, "fill": {"from": "#fffbe0d0", "to": "#fff2a000", "direction": "radial"}, "soft": 8},
        {"type": "ring", "radius": 52, "width": 8, "fill": "#fff6c8", "soft": 2}]}
    return s

def art():
    dump(f"{A}/sprites/board.json", board_art())
    dump(f"{A}/sprites/game.json", game_art())

def template(name, *components, children=None):
    o = {"name": name, "components": list(components)}
    if children: o["children"] = children
    return {"objects": [o]}

def sprite(name, **fields):
    return {"type": "SpriteRenderer", "fields": {"sprite": name, **fields}}

def glow(name, material, colour, size, rate, oid):
    # A looping particle ring around a piece that holds bonus seconds; hidden unless it does.
    return {"id": oid, "name": name, "active": False, "components": [{"type": "ParticleSystem", "fields": {
        "looping": True, "playOnAwake": True, "duration": 1, "startLifetime": 0.8, "startSpeed": 0.3,
        "startSize": size, "endSize": size * 0.4, "startColor": colour, "endColor": colour[:7] + "00",
        "rateOverTime": rate, "spread": 360, "shapeRadius": 0.35, "material": material, "sortingOrder": 5}}]}

# Bonus seconds a time-bonus piece keeps, and the chance that a new one keeps them.
TIME_BONUS = {"bonusValue": 2, "chanceForBonus": 0.05}
GLOW_MATERIALS = ["burst_dot", "burst_spark", "burst_ring", "burst_star", "burst_stars"]

def templates():
    """The board templates: pieces (plain and with bonus seconds), their bombs, the colour bomb,
    the two collectibles and the tiles."""
    for name, _, _ in COLOURS:
        low = name.lower()
        piece = {"type": "GamePiece", "fields": {"matchValue": name, "scoreValue": 20, "clearSound": "game_clear"}}
        dump(f"{A}/templates/Piece{name}.json", template("Piece" + name, piece, sprite("piece_" + low)))
        dump(f"{A}/templates/Piece{name}Time.json", template("Piece" + name + "Time", piece, sprite("piece_" + low),
            {"type": "TimeBonus", "fields": {**TIME_BONUS, "bonusGlow": {"id": 2}, "ringGlow": {"id": 3},
                                             "bonusMaterials": GLOW_MATERIALS}},
            children=[glow("BonusGlow", "burst_dot", "#fff2a0ff", 0.25, 12, 2),
                      glow("RingGlow", "burst_ring", "#ffffffaa", 0.9, 2, 3)]))
        for kind, prefix in (("Row", "Row"), ("Column", "Column"), ("Adjacent", "Adjacent")):
            dump(f"{A}/templates/{prefix}Bomb{name}.json", template(f"{prefix}Bomb{name}",
                {"type": "Bomb", "fields": {"matchValue": name, "scoreValue": 20, "bombType": kind, "clearSound": "game_bomb"}},
                sprite(f"bomb_{kind.lower()}_{low}")))
    dump(f"{A}/templates/ColorBomb.json", template("ColorBomb",
        {"type": "Bomb", "fields": {"matchValue": "None", "bombType": "Color", "clearSound": "game_bomb"}}, sprite("bomb_color")))
    # Two collectibles: one that bomb blasts spare, one they take (drawn apart so players tell them apart).
    dump(f"{A}/templates/Collectible.json", template("Collectible",
        {"type": "Collectible", "fields": {"matchValue": "None", "scoreValue": 20, "clearedByBomb": False, "clearedAtBottom": True}},
        sprite("collectible")))
    dump(f"{A}/templates/CollectibleBombable.json", template("CollectibleBombable",
        {"type": "Collectible", "fields": {"matchValue": "None", "scoreValue": 20, "clearedByBomb": True, "clearedAtBottom": True}},
        sprite("collectible_fragile")))
    dump(f"{A}/templates/TileNormal.json", template("TileNormal",
        {"type": "Tile"}, sprite("tile_normal"), {"type": "BoxCollider2D"}))
    dump(f"{A}/templates/TileObstacle.json", template("TileObstacle",
        {"type": "Tile", "fields": {"tileType": "Obstacle"}}, sprite("tile_obstacle"), {"type": "BoxCollider2D"}))
    # A hole: a cell outside the board's shape, drawn as nothing and never holding a piece.
    dump(f"{A}/templates/TileHole.json", template("TileHole", {"type": "Tile", "fields": {"tileType": "Obstacle"}},
        {"type": "SpriteRenderer", "fields": {"color": [1, 1, 1, 0]}}))
    for hardness in (1, 2):
        dump(f"{A}/templates/TileBreakable{hardness}.json", template(f"TileBreakable{hardness}",
            {"type": "Tile", "fields": {"tileType": "Breakable", "breakableValue": hardness,
                "breakableSprites": ["tile_normal", "tile_breakable1", "tile_breakable2"], "normalColor": [1, 1, 1, 1]}},
            sprite(f"tile_breakable{hardness}"), {"type": "BoxCollider2D"}))

def rect(x, y, w, h, **extra):
    return {"type": "RectTransform", "fields": {"anchoredPosition": [x, y], "sizeDelta": [w, h], **extra}}

def label(name, text, x, y, w=500, h=80, oid=None, size=None, color=None):
    fields = {"text": text, "raycastTarget": False}
    if size: fields["fontSize"] = size
    if color: fields["color"] = color
    o = {"name": name, "components": [{"type": "Text", "fields": fields}, rect(x, y, w, h)]}
    if oid: o["id"] = oid
    return o

def image(sprite_name, **fields):
    return {"type": "Image", "fields": {"sprite": sprite_name, **fields}} if sprite_name else {"type": "Image", "fields": fields}

def button(name, x, y, w, h, calls, caption=None, sprite_name="ui_button", oid=None, active=True):
    o = {"name": name, "components": [image(sprite_name), rect(x, y, w, h),
                                      {"type": "Button", "fields": {"onClick": calls}}]}
    if caption is not None: o["children"] = [label(name + "Label", caption, 0, 0, w, h)]
    if oid: o["id"] = oid
    if not active: o["active"] = False
    return o

def call(target, component, method, arg=None):
    c = {"target": {"id": target}, "component": component, "method": method}
    if arg is not None: c["arg"] = arg
    return c

# Tile layout tokens (rows from the top): "." normal, "#" obstacle block, "_" hole (outside the
# board's shape), "1" and "2" breakable tiles of that hardness.
TILE_TOKENS = {"#": "TileObstacle", "_": "TileHole", "1": "TileBreakable1", "2": "TileBreakable2"}

def check_layout(entry):
    """Stops the script on a layout that does not fit its board: wrong row count or length,
    unknown tokens, starting pieces outside the board or on a hole or obstacle."""
    width, height = entry["size"]
    rows = entry.get("tiles", ["." * width] * height)
    where = f"Level{entry['n']}"
    if len(rows) != height or any(len(r) != width for r in rows):
        raise SystemExit(f"{where}: tiles must be {height} rows of {width} cells")
    for r in rows:
        for token in r:
            if token != "." and token not in TILE_TOKENS:
                raise SystemExit(f"{where}: unknown tile token {token!r}")
    for t, x, y in entry.get("pieces", []):
        if not (0 <= x < width and 0 <= y < height) or rows[height - 1 - y][x] in "#_":
            raise SystemExit(f"{where}: starting piece {t} at ({x}, {y}) is not on a playable cell")
    # A collectible is collected on the bottom row: every column must reach it.
    if entry.get("collectibles") and any(token in "#_" for token in rows[-1]):
        raise SystemExit(f"{where}: a level with collectibles needs a bottom row without holes or obstacles")

def starting_tiles(rows):
    tiles = []
    height = len(rows)
    for row, line in enumerate(rows):
        for x, token in enumerate(line):
            if token == ".": continue
            tiles.append({"prefab": {"template": TILE_TOKENS[token]}, "x": x, "y": height - 1 - row})
    return tiles

def collection_panel(name, oid, icon, number, size):
    return {"id": oid, "name": name, "components": [rect(0, 0, size, size),
        {"type": "CollectionGoalPanel", "fields": {"numberLeftText": {"id": number}, "prefabImage": {"id": icon}}}],
        "children": [{"id": icon, "name": "Icon", "components": [image(None, raycastTarget=False), rect(0, 10, size * 0.7, size * 0.7)]},
                     label("Count", "", 0, -size * 0.45, size, size * 0.35, oid=number, size=34, color="#3b1f6e")]}

def panel_row(name, oid, x, y, width, ids, size):
    # Panels sit side by side; the user-interface manager sizes the row to the goal count.
    panels = []
    for i, (panel, icon, number) in enumerate(ids):
        p = collection_panel(f"{name}Panel{i + 1}", panel, icon, number, size)
        p["components"][0] = rect(width * (i - (len(ids) - 1) / 2), 0, size, size)
        panels.append(p)
    return {"id": oid, "name": name, "components": [rect(x, y, width * len(ids), size)], "children": panels}

def level(entry):
    check_layout(entry)
    n, (width, height) = entry["n"], entry["size"]
    kind, counter = entry["goal"], entry.get("counter", "Timer" if entry["goal"] == "Timed" else "Moves")
    timed = counter == "Timer"
    ids = iter(range(1, 1000))
    nid = lambda: next(ids)
    board, gm, ui, win1, win2, fader = nid(), nid(), nid(), nid(), nid(), nid()
    moves_txt, counter_obj, timer, timer_txt, meter, score_txt, high_txt, fill = (nid() for _ in range(8))
    stars = [nid() for _ in range(3)]
    lit = [nid() for _ in range(3)]
    msg, btn, goal_txt, goal_img, level_name, pause, pause_panel, instructions = (nid() for _ in range(8))
    pause_dim = nid()
    boosters = [nid() for _ in range(3)]
    resume, restart, levels, loader, win_msg = nid(), nid(), nid(), nid(), nid()
    collect = entry.get("collect", [])
    goal_objs = [nid() for _ in collect]
    hud_row, win_row = nid(), nid()
    hud_panels = [(nid(), nid(), nid()) for _ in range(max(1, len(collect)))]
    win_panels = [(nid(), nid(), nid()) for _ in range(max(1, len(collect)))]
    pause_button = nid()

    colours = COLOURS[:entry.get("colours", 6)]
    suffix = "Time" if entry.get("timeBonus") else ""
    collectibles = entry.get("collectibles")
    board_fields = {"width": width, "height": height, "borderSize": 1,
        "tileNormalPrefab": {"template": "TileNormal"}, "tileObstaclePrefab": {"template": "TileObstacle"},
        "gamePiecePrefabs": [{"template": "Piece" + c[0] + suffix} for c in colours],
        "rowBombPrefabs": [{"template": "RowBomb" + c[0]} for c in COLOURS],
        "columnBombPrefabs": [{"template": "ColumnBomb" + c[0]} for c in COLOURS],
        "adjacentBombPrefabs": [{"template": "AdjacentBomb" + c[0]} for c in COLOURS],
        "colorBombPrefab": {"template": "ColorBomb"},
        "collectiblePrefabs": [{"template": collectibles["template"]}] if collectibles else [],
        "chanceForCollectible": collectibles["chance"] if collectibles else 0,
        "maxCollectibles": collectibles["max"] if collectibles else 0,
        "startingTiles": starting_tiles(entry["tiles"]) if "tiles" in entry else [],
        "startingGamePieces": [{"prefab": {"template": t}, "x": x, "y": y} for t, x, y in entry.get("pieces", [])]}

    goal_fields = {"scoreGoals": entry["scores"], "movesLeft": entry.get("moves", 0), "timeLeft": entry.get("time", 0),
                   "levelCounter": counter}
    if kind == "Collected": goal_fields["collectionGoals"] = [{"id": g} for g in goal_objs]
    view = max(width, height) * 0.95
    hud = [
        label("LevelName", f"Level {n}", 0, 880, 600, 90, oid=level_name, size=52),
        {"id": counter_obj, "name": "MovesCounter", "components": [image("ui_round", raycastTarget=False), rect(-400, 740, 170, 170)], "children": [
            label("MovesText", str(entry.get("moves", 0)), 0, 0, 170, 120, oid=moves_txt, size=64)]},
        {"id": timer, "name": "Timer", "components": [image("ui_round", type="Filled", raycastTarget=False), rect(-400, 740, 160, 160),
            {"type": "Timer", "fields": {"clockImage": {"id": timer}, "timeLeftText": {"id": timer_txt}, "flashTimeLimit": 10,
                                         "flashBeep": "fx_pop"}}],
         "children": [label("Seconds", str(entry.get("time", 0)), 0, 0, 170, 120, oid=timer_txt, size=60)]},
        label("Score", "0", 330, 770, 360, 90, oid=score_txt, size=60),
        label("HighScore", "", 330, 700, 360, 60, oid=high_txt, size=32),
        {"id": meter, "name": "ScoreMeter", "components": [image("ui_panel", raycastTarget=False), rect(0, 620, 640, 36),
            {"type": "Slider", "fields": {"interactable": False, "fillRect": {"id": fill}}},
            {"type": "ScoreMeter", "fields": {"scoreStars": [{"id": s} for s in stars]}}],
         "children": [{"id": fill, "name": "Fill", "components": [image("ui_white", color="#f5c842", raycastTarget=False),
                                                                    rect(0, 0, 0, 0, anchorMin=[0, 0], anchorMax=[0, 1])]}] +
            [{"id": s, "name": f"Star{i}", "components": [rect(-200 + 200 * i, 0, 64, 64),
                {"type": "ScoreStar", "fields": {"star": {"id": l}}}],
              "children": [{"id": l, "name": "Lit", "components": [image("ui_star", raycastTarget=False), rect(0, 0, 64, 64)]}]}
             for i, (s, l) in enumerate(zip(stars, lit))]},
        panel_row("CollectionGoals", hud_row, 0, 750, 125, hud_panels, 110),
    ]
    booster_specs = [("BoosterRemove", "ui_round", "drag over game piece to remove", "RemoveOneGamePiece", False),
                     ("BoosterBomb", "ui_star", "drag over game piece to drop a colour bomb", "DropColorBomb", False),
                     ("BoosterTime", "ui_clock", "drag over the board to add 15 seconds" if timed else "extra time helps on timed levels only",
                      "AddTime", not timed)]
    boosters_ui = [label("Instructions", "", 0, -700, 1000, 80, oid=instructions, size=40)] + [
        {"id": b, "name": name, "components": [image(sp), rect(-250 + 250 * i, -840, 140, 140),
            {"type": "Booster", "fields": {"instructionsText": {"id": instructions}, "instructions": text, "isLocked": locked,
                "boostEvent": [call(b, "Booster", method)]}},
            {"type": "Button", "fields": {"onClick": [call(b, "Booster", "ToggleBooster")]}}]}
        for i, (b, (name, sp, text, method, locked)) in enumerate(zip(boosters, booster_specs))]
    # The pause panel: its control toggles the pause (time scale 0, the panel and its buttons
    # shown); Resume toggles it back, so it works however the level was started. While paused a
    # dimmed screen under the panel takes every press, so the board cannot be played.
    pause_ui = [
        # Once the level is over the game manager hides the pause button, and the back key (which
        # pauses only while that button shows) leaves the result window alone.
        button("PauseButton", 420, 880, 110, 110, [call(pause, "LevelManagement.Pause2", "Pause")], "II", "ui_round", oid=pause_button),
        {"id": pause, "name": "Pause2", "components": [rect(0, 0, 0, 0),
            {"type": "LevelManagement.Pause2", "fields": {"buttons": [{"id": resume}, {"id": restart}, {"id": levels}], "img": {"id": pause_dim},
                                                          "pauseControl": {"id": pause_button}}}],
         "children": [
            {"id": pause_dim, "name": "PauseDim", "active": False, "components": [image("ui_white", color="#00000088"), rect(0, 0, 1080, 1920)],
             "children": [{"id": pause_panel, "name": "PausePanel", "components": [image("ui_panel"), rect(0, 0, 700, 720)],
                           "children": [label("PauseTitle", "Paused", 0, 230, 600, 100, size=64)]}]},
            button("Resume", 0, 70, 360, 110, [call(pause, "LevelManagement.Pause2", "Pause")], "Resume", oid=resume, active=False),
            button("Restart", 0, -65, 360, 110, [call(pause, "LevelManagement.Pause2", "OnRestartPressed")], "Restart", oid=restart, active=False),
            button("Levels", 0, -200, 360, 110, [call(pause, "LevelManagement.Pause2", "Pause"), call(loader, "LevelManagement.LevelLoader", "LoadLevel", "Menu")],
                   "Levels", oid=levels, active=False)]},
    ]
    windows = [
        button("SOM", -420, 880, 110, 110, [{"component": "SoundManager", "method": "LigaDesligaSom"}], None, "ui_sound_on"),
        {"id": win1, "name": "MessageWindow", "active": False, "components": [
            image("ui_panel"), rect(0, -1600, 760, 720),
            {"type": "MessageWindow", "fields": {"messageText": {"id": msg}, "buttonText": {"id": btn},
                "goalText": {"id": goal_txt}, "goalImage": {"id": goal_img}, "collectionGoalLayout": {"id": win_row},
                "movesIcon": "ui_round", "timerIcon": "ui_clock", "collectIcon": "collectible", "goalFailedIcon": "ui_lock",
                "winIcon": "ui_star", "loseIcon": "ui_lock", "goalIcon": "ui_star",
                # The loss caption is raised above the goal's place; its icon goes with it.
                "goalImageFollowsCaption": True}},
            {"type": "RectXformMover", "fields": {"startPosition": [0, -1600, 0], "onscreenPosition": [0, 0, 0], "endPosition": [0, 1600, 0], "timeToMove": 0.5}}],
         "children": [label("Message", "", 0, 220, 680, 160, oid=msg, size=48),
            {"id": goal_img, "name": "GoalImage", "components": [image(None, raycastTarget=False), rect(-170, 20, 110, 110)]},
            label("GoalText", "", 60, 20, 360, 110, oid=goal_txt, size=44),
            panel_row("GoalCollection", win_row, 0, -90, 80, win_panels, 80),
            # The same button starts the level and, on the loss window, reloads it.
            button("StartButton", 0, -240, 320, 110, [call(gm, "GameManager", "BeginGame"), call(win1, "RectXformMover", "MoveOff"),
                                                      call(gm, "GameManager", "ReloadScene")], None)]},
        {"id": win2, "name": "WinWindow", "components": [
            image("ui_panel"), rect(0, -1600, 760, 720),
            {"type": "MessageWindow1", "fields": {"messageText": {"id": win_msg}, "winIcon": "ui_star"}},
            {"type": "RectXformMover", "fields": {"startPosition": [0, -1600, 0], "onscreenPosition": [0, 0, 0], "endPosition": [0, 1600, 0], "timeToMove": 0.5}}],
         "children": []},
        {"id": fader, "name": "ScreenFader", "components": [image("ui_white", color="#000000", raycastTarget=False),
            rect(0, 0, 1080, 1920), {"type": "ScreenFader", "fields": {"timeFade": 0.5}}]},
    ]
    # The start window's button caption; the win window's message, its ok control (play again) and
    # the way on: the next level, or the level grid after the last one.
    windows[1]["children"][-1]["children"] = [label("ButtonText", "Start", 0, 0, 320, 110, oid=btn, size=48)]
    onward = f"Level{n + 1}" if n < len(LEVELS) else "Menu"
    windows[2]["children"] = [label("WinMessage", "Level\ncomplete", 0, 200, 680, 200, oid=win_msg, size=56),
        button("OkButton", -180, -240, 300, 110, [call(gm, "GameManager", "ReloadScene")], "ok"),
        button("NextButton", 180, -240, 300, 110, [call(loader, "LevelManagement.LevelLoader", "LoadLevel", onward)],
               "Next" if n < len(LEVELS) else "Levels")]

    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [(width - 1) / 2, (height - 1) / 2, -10],
         "components": [{"type": "Camera", "fields": {"orthographicSize": round(view, 3)}}]},
        {"id": board, "name": "Board", "components": [{"type": "Board", "fields": board_fields},
                                                      {"type": "BoardDeadlock"}, {"type": "BoardShuffler"}]},
        # The goal comes before the game manager on its object; the game manager makes sure the
        # goal's first activation has run before it reads the counter either way.
        {"id": gm, "name": "GameManager", "components": [{"type": "LevelGoal" + kind, "fields": goal_fields}, {"type": "GameManager", "fields": {"hideWhenOver": [{"id": pause_button}]}}]},
        *[{"id": g, "name": f"CollectionGoal{i + 1}", "components": [{"type": "CollectionGoal", "fields": {
            "prefabToCollect": {"template": t}, "numberToCollect": count}}]} for i, (g, (t, count)) in enumerate(zip(goal_objs, collect))],
        {"id": loader, "name": "LevelLoader", "components": [{"type": "LevelManagement.LevelLoader"}]},
        {"name": "ScoreManager", "components": [{"type": "ScoreManager", "fields": {"scoreText": {"id": score_txt}, "highScoreText": {"id": high_txt}}}]},
        {"name": "SoundManager", "components": [{"type": "SoundManager", "fields": {"somLigado": "ui_sound_on", "somDesligado": "ui_sound_off",
            "winClips": ["fx_chime"], "loseClips": ["fx_pop"], "bonusClips": ["fx_chime"]}}]},
        {"name": "ParticleManager", "tag": "ParticleManager", "components": [{"type": "ParticleManager", "fields": {
            "clearFXPrefab": {"template": "ClearFX"}, "breakFXPrefab": {"template": "BreakFX"},
            "doubleBreakFXPrefab": {"template": "DoubleBreakFX"}, "bombFXPrefab": {"template": "BombFX"}}}]},
        {"id": ui, "name": "UIManager", "components": [{"type": "UIManager", "fields": {
            "screenFader": {"id": fader}, "levelNameText": {"id": level_name}, "movesLeftText": {"id": moves_txt},
            "scoreMeter": {"id": meter}, "messageWindow": {"id": win1}, "messageWindow2": {"id": win2},
            "movesCounter": {"id": counter_obj}, "timer": {"id": timer}, "collectionGoalLayout": {"id": hud_row},
            "collectionGoalBaseWidth": 125}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": hud + boosters_ui + windows[:-1] + pause_ui + windows[-1:]},
    ]
    return {"objects": objects}

# The look of a level, applied to the objects level() writes (found by name, so the layout of
# the scene and its look can change apart): camera framing, background, board frame, HUD art,
# score meter with its stars and bursts, windows, the move hint.
HUD_TOP = 530      # canvas units: the board stays below the HUD ...
HUD_BOTTOM = -650  # ... and above the boosters
DARK_TEXT = "#3b1f6e"

def find(objects, name):
    for o in objects:
        if o.get("name") == name: return o
        hit = find(o.get("children", []), name)
        if hit: return hit
    return None

def component(o, kind):
    return next(c for c in o["components"] if c["type"] == kind)

def set_sprite(o, sprite_name, **fields):
    component(o, "Image")["fields"].update({"sprite": sprite_name, **fields})

def text_look(o, color, outline=None):
    fields = component(o, "Text")["fields"]
    fields["color"] = color
    if outline: fields["outlineColor"] = outline

def framing(width, height):
    # The visible height (world units) that fits the board and its frame between the HUD and the
    # boosters, and the camera's offset that centres it there.
    view = max((width + 0.9) * 1920 / 1040, (height + 0.9) * 1920 / (HUD_TOP - HUD_BOTTOM))
    shift = -(HUD_TOP + HUD_BOTTOM) / 2 * view / 1920
    return view, shift

def star_burst(oid, x, y):
    # The score star's burst: the StarFX template's systems placed in the world at the star.
    with open(f"{A}/templates/StarFX.json") as f:
        fx = json.load(f)["objects"][0]
    # The template's own ids (its systems) are moved into a range of their own in the scene.
    fx = json.loads(re.sub(r'"id": (\d+)\b', lambda m: f'"id": {oid + int(m.group(1))}', json.dumps(fx)))
    fx["id"], fx["position"] = oid, [x, y, 0]
    # Over the HUD: world effects of sorting order 1000 and more are drawn after the canvases.
    for child in fx["children"]:
        for c in child["components"]:
            if c["type"] == "ParticleSystem": c["fields"]["sortingOrder"] += 1000
    return fx

def dress(scene, entry):
    width, height = entry["size"]
    objects = scene["objects"]
    view, shift = framing(width, height)
    cx, cy = (width - 1) / 2, (height - 1) / 2
    camera = find(objects, "Main Camera")
    camera["position"] = [cx, round(cy + shift, 3), -10]
    component(camera, "Camera")["fields"].update({"orthographicSize": round(view / 2, 3), "backgroundColor": "#2a1760"})
    world = [
        {"name": "Background", "position": [cx, round(cy + shift, 3), 5], "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "game_background", "sortingOrder": -100,
                                                  "size": [round(view * 9 / 16 + 0.2, 3), round(view + 0.2, 3)]}}]},
    ]
    rows = entry.get("tiles", ["." * width] * height)
    if any("_" in r for r in rows):
        # A board with holes is backed cell by cell, so its frame follows its shape: a light edge
        # under a dark back, each a little larger than a cell so that neighbours merge.
        cells = [(x, height - 1 - r) for r, line in enumerate(rows) for x, t in enumerate(line) if t != "_"]
        backing = [{"name": "BoardFrame", "components": []}]
        for layer, (sprite_name, size) in enumerate((("game_cell_edge", 1.34), ("game_cell_back", 1.1))):
            backing[0].setdefault("children", []).extend(
                {"name": f"Cell{x}_{y}_{layer}", "position": [x, y, 1], "components": [
                    {"type": "SpriteRenderer", "fields": {"sprite": sprite_name, "sortingOrder": -51 + layer, "size": [size, size]}}]}
                for x, y in cells)
        world += backing
    else:
        world.append({"name": "BoardFrame", "position": [cx, cy, 1], "components": [
            {"type": "SpriteRenderer", "fields": {"sprite": "game_board_frame", "sortingOrder": -50,
                                                  "size": [width + 0.8, height + 0.8]}}]})
    canvas = find(objects, "Canvas")
    hud_bar = {"name": "HudBar", "components": [image("hud_panel", raycastTarget=False), rect(0, 700, 1050, 250)]}
    canvas["children"].insert(0, hud_bar)
    text_look(find(objects, "LevelName"), "#ffffff", "#2a1450")
    for name in ("Score", "HighScore"):
        text_look(find(objects, name), DARK_TEXT)
    seconds = find(objects, "Seconds")
    if seconds: text_look(seconds, "#ffffff", "#6b2f00")
    for row in ("CollectionGoals", "GoalCollection"):
        for panel in find(objects, row)["children"]:
            text_look(find(panel["children"], "Count"), DARK_TEXT)
    set_sprite(find(objects, "MovesCounter"), "hud_moves")
    text_look(find(objects, "MovesText"), "#ffffff", "#0d3a6e")
    timer = find(objects, "Timer")
    if timer: set_sprite(timer, "hud_clock")
    meter = find(objects, "ScoreMeter")
    set_sprite(meter, "hud_meter_track")
    set_sprite(find(meter["children"], "Fill"), "hud_meter_fill", color="#ffffff")
    fx_id = 5000
    goals = entry["scores"]
    meter_rect = component(meter, "RectTransform")["fields"]
    meter_w, (meter_x, meter_y) = meter_rect["sizeDelta"][0], meter_rect["anchoredPosition"]
    for i, star in enumerate(o for o in meter["children"] if o["name"].startswith("Star")):
        star["components"].insert(0, image("hud_star_dim", raycastTarget=False))
        component(star, "RectTransform")["fields"]["sizeDelta"] = [84, 84]
        lit = find(star["children"], "Lit")
        set_sprite(lit, "hud_star_lit")
        component(lit, "RectTransform")["fields"]["sizeDelta"] = [84, 84]
        # The star's place on the meter, as the meter will set it, seen in the world.
        x = meter_x + meter_w * goals[i] / goals[-1] - meter_w / 2
        world.append(star_burst(fx_id, round(cx + x * view / 1920, 3), round(cy + shift + meter_y * view / 1920, 3)))
        component(star, "ScoreStar")["fields"].update({"starFX": {"id": fx_id}, "starSound": "game_star"})
        fx_id += 10
    for name, sprite_name in (("BoosterRemove", "hud_booster_remove"), ("BoosterBomb", "hud_booster_bomb"),
                              ("BoosterTime", "hud_booster_time")):
        set_sprite(find(objects, name), sprite_name)
    text_look(find(objects, "Instructions"), "#ffffff", "#2a1450")
    set_sprite(find(objects, "PauseButton"), "hud_pause")
    find(objects, "PauseButton").pop("children", None)
    for name in ("MessageWindow", "WinWindow", "PausePanel"):
        set_sprite(find(objects, name), "hud_window")
    for name in ("Message", "GoalText", "WinMessage", "PauseTitle"):
        text_look(find(objects, name), DARK_TEXT)
    # A badge on the goal and loss window's top edge: the goal target, or a sad face on a loss.
    find(objects, "MessageWindow")["children"].insert(0, {"id": 4980, "name": "MessageIcon", "components": [
        image("hud_goal", raycastTarget=False), rect(0, 372, 150, 150)]})
    window = component(find(objects, "MessageWindow"), "MessageWindow")["fields"]
    window["messageIcon"] = {"id": 4980}
    window.update({"movesIcon": "hud_moves_icon", "timerIcon": "hud_clock_icon", "goalIcon": "hud_goal", "winIcon": "hud_win",
                   "loseIcon": "hud_sad", "goalFailedIcon": "hud_lose", "collectIcon": "hud_collect"})
    component(find(objects, "WinWindow"), "MessageWindow1")["fields"]["winIcon"] = "hud_win"
    for name in ("StartButton", "OkButton", "NextButton", "Resume", "Restart", "Levels"):
        b = find(objects, name)
        set_sprite(b, "hud_button")
        for child in b.get("children", []):
            text_look(child, "#ffffff", "#175c22")
            component(child, "Text")["fields"].update({"bold": True, "fontSize": 50})
    # Sound: effects through the sound manager; the two music loops take turns on the manager's
    # own source, which the "SOM" button mutes.
    sounds = find(objects, "SoundManager")
    sounds["components"].insert(0, {"type": "AudioSource", "fields": {"volume": 0.8}})
    component(sounds, "SoundManager")["fields"].update({"winClips": ["game_win"], "loseClips": ["game_lose"],
        "bonusClips": ["game_bonus"], "clips": ["music_puzzle_a", "music_puzzle_b"], "musicaBG": {"id": 4990}})
    sounds["id"] = 4990
    if timer: component(timer, "Timer")["fields"]["flashBeep"] = "game_beep"
    # Three stars on the win window, between its message and its button: as many lit as were
    # earned, the others dim.
    win_window = find(objects, "WinWindow")
    win_window["children"][1:1] = [
        {"id": 4970 + i, "name": f"WinStar{i + 1}", "components": [image("hud_star_dim", raycastTarget=False), rect(x, y, size, size)]}
        for i, (x, y, size) in enumerate([(-190, -10, 150), (0, 20, 200), (190, -10, 150)])]
    win_window["components"].append({"type": "WinStars", "fields": {
        "stars": [{"id": 4970 + i} for i in range(3)], "litSprite": "hud_win", "dimSprite": "hud_star_dim"}})
    # The fader dims the board under the windows (drawn over them it would hide the result).
    fader = find(objects, "ScreenFader")
    canvas["children"].remove(fader)
    canvas["children"].insert(canvas["children"].index(find(objects, "MessageWindow")), fader)
    component(fader, "ScreenFader")["fields"]["solidAlpha"] = 0.7
    set_sprite(fader, "ui_white", color="#14082e")
    # The hint: after five idle seconds one available move pulses.
    world.append({"name": "MoveHint", "components": [{"type": "MoveHint", "fields": {
        "board": {"id": find(objects, "Board")["id"]}, "sprite": "hud_hint", "delay": 5}}]})
    objects[1:1] = world
    return scene

# The levels, easiest first. Keys: n, size (width, height), goal ("Scored", "Timed" or
# "Collected"), counter ("Moves" or "Timer"; timed goals always count time), moves, time,
# scores (three goals, rising), colours (how many piece colours), timeBonus (pieces that may
# hold bonus seconds), tiles (rows from the top, see TILE_TOKENS), pieces (starting pieces:
# template, x, y), collect (collection goals: template, count), collectibles (template, chance
# per new top-row piece, most on the board at once).
LEVELS = [
    dict(n=1, size=(7, 7), goal="Scored", moves=20, scores=[1000, 2000, 3000], colours=5),
    dict(n=2, size=(6, 6), goal="Timed", time=60, scores=[1500, 2600, 3600], colours=5, timeBonus=True),
    dict(n=3, size=(7, 8), goal="Collected", moves=40, scores=[2000, 3200, 4400], colours=5,
         collect=[("Collectible", 3)], collectibles=dict(template="Collectible", chance=0.45, max=3),
         tiles=[".......",
                ".......",
                ".......",
                "..#.#..",
                ".......",
                ".......",
                ".......",
                "......."]),
    dict(n=4, size=(8, 8), goal="Scored", moves=22, scores=[4000, 5600, 7200], colours=6,
         tiles=["_......_",
                "........",
                "..1111..",
                ".1....1.",
                ".1....1.",
                "..1111..",
                "........",
                "_......_"],
         pieces=[("PieceRed", 3, 3), ("PieceRed", 4, 4), ("PieceBlue", 3, 4), ("PieceBlue", 4, 3)]),
    dict(n=5, size=(8, 8), goal="Collected", counter="Timer", time=34, scores=[4500, 6300, 8100], colours=5,
         timeBonus=True, collect=[("PieceRed", 15), ("PieceBlue", 15)],
         tiles=["__....__",
                "__....__",
                "........",
                "........",
                "........",
                "........",
                "__....__",
                "__....__"]),
    dict(n=6, size=(7, 9), goal="Timed", time=33, scores=[5000, 7000, 9000], colours=6, timeBonus=True,
         tiles=[".......",
                ".1...1.",
                "..2.2..",
                ".......",
                "1.....1",
                ".......",
                "..2.2..",
                ".1...1.",
                "......."],
         pieces=[("RowBombGreen", 3, 4), ("ColumnBombBlue", 1, 2), ("ColumnBombOrange", 5, 6)]),
    dict(n=7, size=(9, 9), goal="Scored", moves=32, scores=[5500, 7700, 9900], colours=6,
         tiles=["___...___",
                "__.....__",
                "_.......1",
                "....#....",
                "...#.#...",
                "....#....",
                "1.......1",
                "__.....__",
                "___...___"],
         pieces=[("ColorBomb", 4, 4), ("AdjacentBombRed", 2, 4), ("AdjacentBombYellow", 6, 4)]),
    dict(n=8, size=(8, 9), goal="Collected", moves=46, scores=[6000, 8400, 10800], colours=6,
         collect=[("CollectibleBombable", 3)], collectibles=dict(template="CollectibleBombable", chance=0.25, max=2),
         tiles=["........",
                "........",
                ".2....2.",
                "..2..2..",
                "...##...",
                "..2..2..",
                ".2....2.",
                "........",
                "........"]),
    dict(n=9, size=(9, 8), goal="Timed", time=60, scores=[6500, 9100, 11700], colours=6, timeBonus=True,
         tiles=[".........",
                "_........",
                "__2...2__",
                "___...___",
                "___...___",
                "__2...2__",
                "_........",
                "........."],
         pieces=[("AdjacentBombGreen", 4, 4), ("RowBombMagenta", 0, 0), ("RowBombBlue", 8, 7)]),
    dict(n=10, size=(9, 9), goal="Collected", counter="Timer", time=95, scores=[7000, 9800, 12600], colours=6,
         timeBonus=True, collect=[("Collectible", 3), ("PieceGreen", 16)],
         collectibles=dict(template="Collectible", chance=0.3, max=3),
         tiles=[".........",
                ".#.....#.",
                ".........",
                "...#.#...",
                "....1....",
                "...#.#...",
                ".........",
                ".#.....#.",
                "........."]),
    dict(n=11, size=(9, 9), goal="Scored", moves=23, scores=[7500, 10500, 13500], colours=6,
         tiles=["_......._",
                ".22...22.",
                ".2.....2.",
                "....1....",
                "...1_1...",
                "....1....",
                ".2.....2.",
                ".22...22.",
                "_......._"],
         pieces=[("ColumnBombRed", 2, 4), ("ColumnBombYellow", 6, 4), ("RowBombOrange", 4, 1)]),
    dict(n=12, size=(9, 9), goal="Collected", moves=35, scores=[8000, 11200, 14400], colours=6,
         collect=[("CollectibleBombable", 4), ("PieceOrange", 15)],
         collectibles=dict(template="CollectibleBombable", chance=0.15, max=2),
         tiles=["__.....__",
                "_.2...2._",
                "..2...2..",
                "....2....",
                "...222...",
                "....2....",
                "..1...1..",
                ".1.....1.",
                "........."]),
]

def menu(count):
    ids = iter(range(1, 1000))
    template = {"objects": [{"id": 1, "name": "LevelButton", "components": [
        {"type": "Image", "fields": {"sprite": "menu_button_blue"}}, rect(0, 0, 200, 200),
        {"type": "Button"}, {"type": "BotaoLevel", "fields": {"levelTxtBTN": {"id": 2}, "cadeado": {"id": 3}}}],
        "children": [label("Number", "", 0, 0, 200, 200, oid=2, size=96),
                     {"id": 3, "name": "Lock", "components": [image("menu_lock", raycastTarget=False), rect(0, 4, 120, 120)]}]}]}
    text_look(template["objects"][0]["children"][0], "#ffffff", "#0d3a6e")
    component(template["objects"][0]["children"][0], "Text")["fields"]["bold"] = True
    dump(f"{A}/templates/LevelButton.json", template)
    cells, grids = [], []
    for i in range(count):
        cell = next(ids)
        cells.append({"id": cell, "name": f"Cell{i + 1}", "components": [rect(-300 + 300 * (i % 3), 450 - 270 * (i // 3), 200, 200)]})
        grids.append({"name": f"LevelGrid{i + 1}", "components": [{"type": "LevelManager", "fields": {
            "botao": {"template": "LevelButton"}, "localBtn": {"id": cell},
            "levelList": [{"levelText": str(i + 1), "habilitado": i == 0, "desbloqueado": 1 if i == 0 else 0, "txtAtivo": i == 0}]}}]})
    loader = next(ids)
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "components": [{"type": "Camera"}]},
        {"id": loader, "name": "LevelLoader", "components": [{"type": "LevelManagement.LevelLoader",
            "fields": {"_loadProgressBarPrefab": {"template": "LoadProgressBar"}}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "Background", "components": [{"type": "Image", "fields": {"sprite": "menu_bg", "raycastTarget": False}}, rect(0, 0, 1080, 1920)]},
            label("Title", "Choose a level", 40, 800, 760, 120, size=64),
            *cells,
            {"name": "BackButton", "components": [{"type": "Image", "fields": {"sprite": "menu_back"}}, rect(-400, 800, 120, 120),
                {"type": "Button", "fields": {"onClick": [{"target": {"id": loader}, "component": "LevelManagement.LevelLoader", "method": "OpenMainMenu"}]}},
                {"type": "BackKeyButton"}]}]},  # the back key does what the button does
        *grids]
    title = find(objects, "Title")
    text_look(title, "#ffffff", "#2a1450")
    component(title, "Text")["fields"]["bold"] = True
    dump(f"{A}/scenes/Menu.json", {"objects": objects})

if __name__ == "__main__":
    art(); templates(); menu(12)
    for entry in LEVELS:
        dump(f"{A}/scenes/Level{entry['n']}.json", dress(level(entry), entry))
