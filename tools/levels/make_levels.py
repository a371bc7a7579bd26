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

def templates():
    for name, _, _ in COLOURS:
        dump(f"{A}/templates/Piece{name}.json", {"objects": [{"name": "Piece" + name, "components": [
            {"type": "GamePiece", "fields": {"matchValue": name, "scoreValue": 20}},
            {"type": "SpriteRenderer", "fields": {"sprite": "piece_" + name.lower()}}]}]})
    dump(f"{A}/templates/TileNormal.json", {"objects": [{"name": "TileNormal", "components": [
        {"type": "Tile"}, {"type": "SpriteRenderer", "fields": {"sprite": "tile_normal"}}, {"type": "BoxCollider2D"}]}]})
    dump(f"{A}/templates/ColorBomb.json", {"objects": [{"name": "ColorBomb", "components": [
        {"type": "Bomb", "fields": {"matchValue": "None", "bombType": "Color"}},
        {"type": "SpriteRenderer", "fields": {"sprite": "ui_star"}}]}]})

def rect(x, y, w, h):
    return {"type": "RectTransform", "fields": {"anchoredPosition": [x, y], "sizeDelta": [w, h]}}

def label(name, text, x, y, w=500, h=80, oid=None):
    o = {"name": name, "components": [{"type": "Text", "fields": {"text": text, "raycastTarget": False}}, rect(x, y, w, h)]}
    if oid: o["id"] = oid
    return o

def level(n, width, height, moves, goals):
    ids = iter(range(1, 1000))
    board, gm, ui, win1, win2, fader, moves_txt, counter, meter, score_txt = (next(ids) for _ in range(10))
    stars = [next(ids) for _ in range(3)]
    lit = [next(ids) for _ in range(3)]
    msg, btn, goal_txt, goal_img, level_name, pause, instructions = (next(ids) for _ in range(7))
    boosters = [next(ids) for _ in range(3)]
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [(width - 1) / 2, (height - 1) / 2, -10],
         "components": [{"type": "Camera", "fields": {"orthographicSize": max(width, height) * 0.95}}]},
        {"id": board, "name": "Board", "components": [
            {"type": "Board", "fields": {"width": width, "height": height, "borderSize": 1,
                "tileNormalPrefab": {"template": "TileNormal"},
                "gamePiecePrefabs": [{"template": "Piece" + c[0]} for c in COLOURS],
                "colorBombPrefab": {"template": "ColorBomb"}, "chanceForCollectible": 0}},
            {"type": "BoardDeadlock"}, {"type": "BoardShuffler"}]},
        {"id": gm, "name": "GameManager", "components": [
            {"type": "LevelGoalScored", "fields": {"scoreGoals": goals, "movesLeft": moves}},
            {"type": "GameManager"}]},
        {"name": "ScoreManager", "components": [{"type": "ScoreManager", "fields": {"scoreText": {"id": score_txt}}}]},
        {"name": "SoundManager", "components": [{"type": "SoundManager", "fields": {"somLigado": "ui_sound_on", "somDesligado": "ui_sound_off"}}]},
        {"name": "ParticleManager", "tag": "ParticleManager", "components": [{"type": "ParticleManager"}]},
        {"id": ui, "name": "UIManager", "components": [{"type": "UIManager", "fields": {
            "screenFader": {"id": fader}, "levelNameText": {"id": level_name}, "movesLeftText": {"id": moves_txt},
            "scoreMeter": {"id": meter}, "messageWindow": {"id": win1}, "messageWindow2": {"id": win2},
            "movesCounter": {"id": counter}}}]},
        {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            label("LevelName", f"Level {n}", 0, 880, oid=level_name),
            {"id": counter, "name": "MovesCounter", "components": [rect(-380, 760, 200, 120)], "children": [
                label("MovesText", str(moves), 0, 0, 200, 100, oid=moves_txt)]},
            label("Score", "0", 300, 760, 300, 100, oid=score_txt),
            {"id": meter, "name": "ScoreMeter", "components": [{"type": "Slider"}, rect(0, 660, 600, 40),
                {"type": "ScoreMeter", "fields": {"scoreStars": [{"id": s} for s in stars]}}],
             "children": [{"id": s, "name": f"Star{i}", "components": [rect(-200 + 200 * i, 0, 60, 60),
                {"type": "ScoreStar", "fields": {"star": {"id": l}}}],
                "children": [{"id": l, "name": "Lit", "components": [{"type": "Image", "fields": {"sprite": "ui_star"}}, rect(0, 0, 60, 60)]}]}
                for i, (s, l) in enumerate(zip(stars, lit))]},
            {"id": pause, "name": "Pause2", "active": False, "components": [{"type": "Image", "fields": {"sprite": "ui_panel"}}, rect(0, 0, 600, 400)],
             "children": [label("PauseTitle", "Paused", 0, 100),
                {"name": "Resume", "components": [{"type": "Image", "fields": {"sprite": "ui_button"}}, rect(0, -80, 300, 100),
                    {"type": "Button", "fields": {"onClick": [{"target": {"id": pause}, "component": "SceneObject", "method": "SetActive", "arg": False}]}}],
                 "children": [label("ResumeLabel", "Resume", 0, 0, 300, 100)]}]},
            {"name": "PauseButton", "components": [{"type": "Image", "fields": {"sprite": "ui_round"}}, rect(400, 880, 100, 100),
                {"type": "Button", "fields": {"onClick": [{"target": {"id": pause}, "component": "SceneObject", "method": "SetActive", "arg": True}]}}]},
            label("Instructions", "", 0, -700, 900, 80, oid=instructions),
            *[{"id": b, "name": name, "components": [{"type": "Image", "fields": {"sprite": sprite}}, rect(-250 + 250 * i, -840, 140, 140),
                {"type": "Booster", "fields": {"instructionsText": {"id": instructions}, "instructions": text,
                    "boostEvent": [{"target": {"id": b}, "component": "Booster", "method": method}]}},
                {"type": "Button", "fields": {"onClick": [{"target": {"id": b}, "component": "Booster", "method": "ToggleBooster"}]}}]}
              for i, (b, name, sprite, text, method) in enumerate(zip(boosters,
                ["BoosterRemove", "BoosterBomb", "BoosterTime"], ["ui_round", "ui_star", "ui_clock"],
                ["drag over game piece to remove", "drag over game piece to drop a colour bomb", "drag over the board to add 15 seconds"],
                ["RemoveOneGamePiece", "DropColorBomb", "AddTime"]))],
            {"name": "SOM", "components": [{"type": "Image", "fields": {"sprite": "ui_sound_on"}}, rect(-420, 880, 100, 100),
                {"type": "Button", "fields": {"onClick": [{"component": "SoundManager", "method": "LigaDesligaSom"}]}}]},
            {"id": win1, "name": "MessageWindow", "active": False, "components": [
                {"type": "Image", "fields": {"sprite": "ui_panel"}}, rect(0, 0, 700, 600),
                {"type": "MessageWindow", "fields": {"messageText": {"id": msg}, "buttonText": {"id": btn},
                    "goalText": {"id": goal_txt}, "goalImage": {"id": goal_img},
                    "movesIcon": "ui_round", "timerIcon": "ui_clock", "goalFailedIcon": "ui_lock", "winIcon": "ui_star", "loseIcon": "ui_lock"}},
                {"type": "RectXformMover", "fields": {"startPosition": [0, -1200, 0], "endPosition": [0, 1200, 0]}}],
             "children": [label("Message", "", 0, 150, 600, 100, oid=msg),
                {"id": goal_img, "name": "GoalImage", "components": [{"type": "Image"}, rect(-150, 0, 100, 100)]},
                label("GoalText", "", 50, 0, 300, 100, oid=goal_txt),
                {"name": "StartButton", "components": [{"type": "Image", "fields": {"sprite": "ui_button"}}, rect(0, -200, 300, 100),
                    {"type": "Button", "fields": {"onClick": [{"target": {"id": gm}, "component": "GameManager", "method": "BeginGame"}]}}],
                 "children": [label("ButtonText", "Start", 0, 0, 300, 100, oid=btn)]}]},
            {"id": win2, "name": "WinWindow", "components": [
                {"type": "Image", "fields": {"sprite": "ui_panel"}}, rect(0, -1200, 700, 600),
                {"type": "MessageWindow1"}, {"type": "RectXformMover", "fields": {"startPosition": [0, -1200, 0]}}],
             "children": [{"name": "OkButton", "components": [{"type": "Image", "fields": {"sprite": "ui_button"}}, rect(0, -200, 300, 100),
                    {"type": "Button", "fields": {"onClick": [{"target": {"id": gm}, "component": "GameManager", "method": "ReloadScene"}]}}],
                 "children": [label("OkLabel", "ok", 0, 0, 300, 100)]}]},
            {"id": fader, "name": "ScreenFader", "components": [{"type": "Image", "fields": {"sprite": "ui_white", "color": "#000000", "raycastTarget": False}},
                rect(0, 0, 1080, 1920), {"type": "ScreenFader"}]}]}]
    return {"objects": objects}

LEVELS = [(1, 7, 7, 20, [1000, 2000, 3000])]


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
    for n, w, h, m, g in LEVELS:
        dump(f"{A}/scenes/Level{n}.json", level(n, w, h, m, g))
