"""The objects of one level scene, built from its entry in the table: board, goal, managers, HUD,
boosters, windows and pause panel."""
from common import COLOURS, button, call, image, label, rect
from level_table import LEVELS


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
    badges = [(nid(), nid()) for _ in range(3)]

    colours = COLOURS[:entry.get("colours", 6)]
    suffix = "Time" if entry.get("timeBonus") else ""
    collectibles = entry.get("collectibles")
    # Pieces dropping in from above are drawn only once inside the cells (never over the HUD).
    # A tap selects a piece and a tap on its neighbour swaps them, besides the drag.
    board_fields = {"width": width, "height": height, "borderSize": 1, "clipPieces": True,
        "tapToSwap": True, "selectionSprite": "hud_select",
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
    booster_rows = [("BoosterRemove", "ui_round", "drag over game piece to remove", "RemoveOneGamePiece", False),
                     ("BoosterBomb", "ui_star", "drag over game piece to drop a colour bomb", "DropColorBomb", False),
                     ("BoosterTime", "ui_clock", "drag over the board to add 15 seconds" if timed else "extra time helps on timed levels only",
                      "AddTime", not timed)]
    charges = list(entry.get("charges", ()))
    if not timed and len(charges) > 2: charges[2] = None  # locked here: no count to show

    def booster(i, b, name, sp, text, method, locked):
        fields = {"instructionsText": {"id": instructions}, "instructions": text, "isLocked": locked,
                  "boostEvent": [call(b, "Booster", method)]}
        o = {"id": b, "name": name, "components": [image(sp), rect(-250 + 250 * i, -840, 140, 140),
            {"type": "Booster", "fields": fields},
            {"type": "Button", "fields": {"onClick": [call(b, "Booster", "ToggleBooster")]}}]}
        if i < len(charges) and charges[i] is not None:
            # The badge at the icon's top right shows the uses left; it lets taps through to the icon.
            badge, count = badges[i]
            fields.update({"charges": charges[i], "chargesBadge": {"id": badge}, "chargesText": {"id": count}})
            o["children"] = [{"id": badge, "name": name + "Badge", "components": [image("hud_badge", raycastTarget=False),
                                                                                  rect(52, 52, 60, 60)],
                              "children": [label(name + "Charges", str(charges[i]), 0, 0, 60, 60, oid=count, size=38)]}]
        return o

    boosters_ui = [label("Instructions", "", 0, -700, 1000, 80, oid=instructions, size=40)] + [
        booster(i, b, *row) for i, (b, row) in enumerate(zip(boosters, booster_rows))]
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
        {"name": "ScoreManager", "components": [{"type": "ScoreManager", "fields": {"scoreText": {"id": score_txt}, "highScoreText": {"id": high_txt},
                                                                  "levelNumber": n}}]},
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
