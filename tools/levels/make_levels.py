#!/usr/bin/env python3
"""Writes the board piece/tile templates, their art, the level grid scene "Menu" and the level
scenes under assets/. Run from the repository root: python3 tools/levels/make_levels.py"""
import json, os

A = "assets"
COLOURS = [("Red", "#e84545", "circle"), ("Green", "#4cc35a", "rect"), ("Blue", "#3f7fe8", "star"),
           ("Yellow", "#f5c842", "circle"), ("Magenta", "#c45ad8", "rect"), ("Orange", "#f08a24", "star")]

def dump(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")

def shape(kind, colour):
    if kind == "circle":
        return {"type": "circle", "radius": 40, "fill": colour, "outline": {"color": "#202030", "width": 4}}
    if kind == "rect":
        return {"type": "rect", "rect": [12, 12, 72, 72], "corner": 14, "fill": colour, "outline": {"color": "#202030", "width": 4}}
    return {"type": "star", "radius": 44, "inner": 22, "points": 5, "fill": colour, "outline": {"color": "#202030", "width": 4}}

def art():
    sprites = {}
    for name, colour, kind in COLOURS:
        sprites["piece_" + name.lower()] = {"size": [96, 96], "shapes": [shape(kind, colour)]}
    sprites["tile_normal"] = {"size": [96, 96], "shapes": [{"type": "rect", "rect": [2, 2, 92, 92], "corner": 10, "fill": "#2c3558"}]}
    sprites["tile_breakable1"] = {"size": [96, 96], "shapes": [{"type": "rect", "rect": [2, 2, 92, 92], "corner": 10, "fill": "#8a6a4a"}]}
    sprites["tile_breakable2"] = {"size": [96, 96], "shapes": [{"type": "rect", "rect": [2, 2, 92, 92], "corner": 10, "fill": "#5a3a2a", "outline": {"color": "#d0b090", "width": 6}}]}
    sprites["board_bg"] = {"size": [64, 64], "shapes": [{"type": "rect", "fill": {"from": "#1b2340", "to": "#0d1122", "direction": "vertical"}}]}
    dump(f"{A}/sprites/board.json", sprites)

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
TIME_BONUS = {"bonusValue": 3, "chanceForBonus": 0.12}
GLOW_MATERIALS = ["burst_dot", "burst_spark", "burst_ring", "burst_star", "burst_stars"]

def templates():
    """The board templates: pieces (plain and with bonus seconds), their bombs, the colour bomb,
    the two collectibles and the tiles."""
    for name, _, _ in COLOURS:
        low = name.lower()
        piece = {"type": "GamePiece", "fields": {"matchValue": name, "scoreValue": 20}}
        dump(f"{A}/templates/Piece{name}.json", template("Piece" + name, piece, sprite("piece_" + low)))
        dump(f"{A}/templates/Piece{name}Time.json", template("Piece" + name + "Time", piece, sprite("piece_" + low),
            {"type": "TimeBonus", "fields": {**TIME_BONUS, "bonusGlow": {"id": 2}, "ringGlow": {"id": 3},
                                             "bonusMaterials": GLOW_MATERIALS}},
            children=[glow("BonusGlow", "burst_dot", "#fff2a0ff", 0.25, 12, 2),
                      glow("RingGlow", "burst_ring", "#ffffffaa", 0.9, 2, 3)]))
        for kind, prefix in (("Row", "Row"), ("Column", "Column"), ("Adjacent", "Adjacent")):
            dump(f"{A}/templates/{prefix}Bomb{name}.json", template(f"{prefix}Bomb{name}",
                {"type": "Bomb", "fields": {"matchValue": name, "scoreValue": 20, "bombType": kind}},
                sprite(f"bomb_{kind.lower()}_{low}")))
    dump(f"{A}/templates/ColorBomb.json", template("ColorBomb",
        {"type": "Bomb", "fields": {"matchValue": "None", "bombType": "Color"}}, sprite("bomb_color")))
    # Two collectibles: one that bomb blasts spare, one they take (tinted so players tell them apart).
    dump(f"{A}/templates/Collectible.json", template("Collectible",
        {"type": "Collectible", "fields": {"matchValue": "None", "scoreValue": 20, "clearedByBomb": False, "clearedAtBottom": True}},
        sprite("collectible")))
    dump(f"{A}/templates/CollectibleFragile.json", template("CollectibleFragile",
        {"type": "Collectible", "fields": {"matchValue": "None", "scoreValue": 20, "clearedByBomb": True, "clearedAtBottom": True}},
        sprite("collectible", color="#9fe0ff")))
    dump(f"{A}/templates/TileNormal.json", template("TileNormal",
        {"type": "Tile"}, sprite("tile_normal"), {"type": "BoxCollider2D"}))
    dump(f"{A}/templates/TileObstacle.json", template("TileObstacle",
        {"type": "Tile", "fields": {"tileType": "Obstacle"}}, sprite("tile_obstacle"), {"type": "BoxCollider2D"}))
    # A hole: a cell outside the board's shape, drawn as nothing and never holding a piece.
    dump(f"{A}/templates/TileHole.json", template("TileHole", {"type": "Tile", "fields": {"tileType": "Obstacle"}}))
    for hardness in (1, 2):
        dump(f"{A}/templates/TileBreakable{hardness}.json", template(f"TileBreakable{hardness}",
            {"type": "Tile", "fields": {"tileType": "Breakable", "breakableValue": hardness,
                "breakableSprites": ["tile_normal", "tile_breakable1", "tile_breakable2"], "normalColor": [1, 1, 1, 1]}},
            sprite(f"tile_breakable{hardness}"), {"type": "BoxCollider2D"}))

def rect(x, y, w, h, **extra):
    return {"type": "RectTransform", "fields": {"anchoredPosition": [x, y], "sizeDelta": [w, h], **extra}}

def label(name, text, x, y, w=500, h=80, oid=None, size=None):
    fields = {"text": text, "raycastTarget": False}
    if size: fields["fontSize"] = size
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
                     label("Count", "", 0, -size * 0.45, size, size * 0.35, oid=number, size=34)]}

def panel_row(name, oid, x, y, width, ids, size):
    # Panels sit side by side; the user-interface manager sizes the row to the goal count.
    panels = []
    for i, (panel, icon, number) in enumerate(ids):
        p = collection_panel(f"{name}Panel{i + 1}", panel, icon, number, size)
        p["components"][0] = rect(width * (i - (len(ids) - 1) / 2), 0, size, size)
        panels.append(p)
    return {"id": oid, "name": name, "components": [rect(x, y, width * len(ids), size)], "children": panels}

def level(spec):
    n, (width, height) = spec["n"], spec["size"]
    kind, counter = spec["goal"], spec.get("counter", "Timer" if spec["goal"] == "Timed" else "Moves")
    timed = counter == "Timer"
    ids = iter(range(1, 1000))
    nid = lambda: next(ids)
    board, gm, ui, win1, win2, fader = nid(), nid(), nid(), nid(), nid(), nid()
    moves_txt, counter_obj, timer, timer_txt, meter, score_txt, high_txt, fill = (nid() for _ in range(8))
    stars = [nid() for _ in range(3)]
    lit = [nid() for _ in range(3)]
    msg, btn, goal_txt, goal_img, level_name, pause, pause_panel, instructions = (nid() for _ in range(8))
    boosters = [nid() for _ in range(3)]
    resume, restart, levels, loader, win_msg = nid(), nid(), nid(), nid(), nid()
    collect = spec.get("collect", [])
    goal_objs = [nid() for _ in collect]
    hud_row, win_row = nid(), nid()
    hud_panels = [(nid(), nid(), nid()) for _ in range(max(1, len(collect)))]
    win_panels = [(nid(), nid(), nid()) for _ in range(max(1, len(collect)))]

    colours = COLOURS[:spec.get("colours", 6)]
    suffix = "Time" if spec.get("timeBonus") else ""
    collectibles = spec.get("collectibles")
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
        "startingTiles": starting_tiles(spec["tiles"]) if "tiles" in spec else [],
        "startingGamePieces": [{"prefab": {"template": t}, "x": x, "y": y} for t, x, y in spec.get("pieces", [])]}

    goal_fields = {"scoreGoals": spec["scores"], "movesLeft": spec.get("moves", 0), "timeLeft": spec.get("time", 0),
                   "levelCounter": counter}
    if kind == "Collected": goal_fields["collectionGoals"] = [{"id": g} for g in goal_objs]
    view = max(width, height) * 0.95
    hud = [
        label("LevelName", f"Level {n}", 0, 880, 600, 90, oid=level_name, size=52),
        {"id": counter_obj, "name": "MovesCounter", "components": [image("ui_round", raycastTarget=False), rect(-400, 740, 170, 170)], "children": [
            label("MovesText", str(spec.get("moves", 0)), 0, 0, 170, 120, oid=moves_txt, size=64)]},
        {"id": timer, "name": "Timer", "components": [image("ui_clock", type="Filled", raycastTarget=False), rect(-400, 740, 170, 170),
            {"type": "Timer", "fields": {"clockImage": {"id": timer}, "timeLeftText": {"id": timer_txt}, "flashTimeLimit": 10,
                                         "flashBeep": "fx_pop"}}],
         "children": [label("Seconds", str(spec.get("time", 0)), 0, 0, 170, 120, oid=timer_txt, size=60)]},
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
    # shown); Resume toggles it back, so it works however the level was started.
    pause_ui = [
        button("PauseButton", 420, 880, 110, 110, [call(pause, "LevelManagement.Pause2", "Pause")], "II", "ui_round"),
        {"id": pause, "name": "Pause2", "components": [rect(0, 0, 0, 0),
            {"type": "LevelManagement.Pause2", "fields": {"buttons": [{"id": resume}, {"id": restart}, {"id": levels}], "img": {"id": pause_panel}}}],
         "children": [
            {"id": pause_panel, "name": "PausePanel", "active": False, "components": [image("ui_panel"), rect(0, 0, 700, 560)],
             "children": [label("PauseTitle", "Paused", 0, 180, 600, 100, size=64)]},
            button("Resume", 0, 20, 360, 110, [call(pause, "LevelManagement.Pause2", "Pause")], "Resume", oid=resume, active=False),
            button("Restart", 0, -110, 360, 110, [call(pause, "LevelManagement.Pause2", "OnRestartPressed")], "Restart", oid=restart, active=False),
            button("Levels", 0, -240, 360, 110, [call(pause, "LevelManagement.Pause2", "Pause"), call(loader, "LevelManagement.LevelLoader", "LoadLevel", "Menu")],
                   "Levels", oid=levels, active=False)]},
    ]
    windows = [
        button("SOM", -420, 880, 110, 110, [{"component": "SoundManager", "method": "LigaDesligaSom"}], None, "ui_sound_on"),
        {"id": win1, "name": "MessageWindow", "active": False, "components": [
            image("ui_panel"), rect(0, -1600, 760, 720),
            {"type": "MessageWindow", "fields": {"messageText": {"id": msg}, "buttonText": {"id": btn},
                "goalText": {"id": goal_txt}, "goalImage": {"id": goal_img}, "collectionGoalLayout": {"id": win_row},
                "movesIcon": "ui_round", "timerIcon": "ui_clock", "collectIcon": "collectible", "goalFailedIcon": "ui_lock",
                "winIcon": "ui_star", "loseIcon": "ui_lock", "goalIcon": "ui_star"}},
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
    # The start window's button caption and the win window's message and ok control.
    windows[1]["children"][-1]["children"] = [label("ButtonText", "Start", 0, 0, 320, 110, oid=btn, size=48)]
    windows[2]["children"] = [label("WinMessage", "Level\ncomplete", 0, 200, 680, 200, oid=win_msg, size=56),
        button("OkButton", 0, -240, 320, 110, [call(gm, "GameManager", "ReloadScene")], "ok")]

    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [(width - 1) / 2, (height - 1) / 2, -10],
         "components": [{"type": "Camera", "fields": {"orthographicSize": round(view, 3)}}]},
        {"id": board, "name": "Board", "components": [{"type": "Board", "fields": board_fields},
                                                      {"type": "BoardDeadlock"}, {"type": "BoardShuffler"}]},
        # The goal comes before the game manager on its object; the game manager makes sure the
        # goal's first activation has run before it reads the counter either way.
        {"id": gm, "name": "GameManager", "components": [{"type": "LevelGoal" + kind, "fields": goal_fields}, {"type": "GameManager"}]},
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

# The levels, easiest first. Keys: n, size (width, height), goal ("Scored", "Timed" or
# "Collected"), counter ("Moves" or "Timer"; timed goals always count time), moves, time,
# scores (three goals, rising), colours (how many piece colours), timeBonus (pieces that may
# hold bonus seconds), tiles (rows from the top, see TILE_TOKENS), pieces (starting pieces:
# template, x, y), collect (collection goals: template, count), collectibles (template, chance
# per new top-row piece, most on the board at once).
LEVELS = [
    dict(n=1, size=(7, 7), goal="Scored", moves=20, scores=[1000, 2000, 3000], colours=5),
]

def menu(count):
    ids = iter(range(1, 1000))
    template = {"objects": [{"id": 1, "name": "LevelButton", "components": [
        {"type": "Image", "fields": {"sprite": "menu_button_blue"}}, rect(0, 0, 200, 200),
        {"type": "Button"}, {"type": "BotaoLevel", "fields": {"levelTxtBTN": {"id": 2}}}],
        "children": [label("Number", "", 0, 0, 200, 200, oid=2)]}]}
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
            label("Title", "Choose a level", 0, 800, 900, 120),
            *cells,
            {"name": "BackButton", "components": [{"type": "Image", "fields": {"sprite": "menu_back"}}, rect(-400, 800, 120, 120),
                {"type": "Button", "fields": {"onClick": [{"target": {"id": loader}, "component": "LevelManagement.LevelLoader", "method": "OpenMainMenu"}]}}]}]},
        *grids]
    dump(f"{A}/scenes/Menu.json", {"objects": objects})

if __name__ == "__main__":
    art(); templates(); menu(12)
    for spec in LEVELS:
        dump(f"{A}/scenes/Level{spec['n']}.json", level(spec))
