"""The look of a level scene, applied to the objects level_scene writes."""
import json, re
from common import A, FRAME_MARGIN, component, find, frame_sprite, has_holes, image, label, rect, set_sprite, text_look


# The look of a level, applied to the objects level() writes (found by name, so the layout of
# the scene and its look can change apart): camera framing, background, board frame, HUD art,
# score meter with its stars and bursts, windows, the move hint.
HUD_TOP = 530      # canvas units: the board stays below the HUD ...

HUD_TOP = 530      # canvas units: the board stays below the HUD ...
HUD_BOTTOM = -650  # ... and above the boosters

HUD_BOTTOM = -650  # ... and above the boosters
DARK_TEXT = "#3b1f6e"


def framing(width, height, pad):
    # The visible height (world units) that fits the board and its frame (`pad` cells wider and
    # taller than the board) between the HUD and the boosters, and the camera's offset that
    # centres it there.
    view = max((width + pad) * 1920 / 1040, (height + pad) * 1920 / (HUD_TOP - HUD_BOTTOM))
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
    # A rectangular board's frame is 2 * FRAME_MARGIN wider than its cells; a board with holes is
    # edged cell by cell, well inside 0.9.
    view, shift = framing(width, height, 0.9 if has_holes(entry) else 2 * FRAME_MARGIN + 0.2)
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
    if has_holes(entry):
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
            {"type": "SpriteRenderer", "fields": {"sprite": frame_sprite(width, height), "sortingOrder": -50,
                                                  "size": [width + 2 * FRAME_MARGIN, height + 2 * FRAME_MARGIN]}}]})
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
        count = find(objects, name + "Charges")
        if count:
            text_look(count, "#ffffff", "#5c0b0b")
            component(count, "Text")["fields"]["bold"] = True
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
    # Below them the final score; on the window's top edge a ribbon saying "New best!" when the
    # score beat the level's best. Once the window slides on, the earned stars light one after
    # another, each with the star sound, and then the ribbon shows.
    score_label = label("WinScore", "", 0, -130, 600, 70, oid=4960, size=46)
    text_look(score_label, DARK_TEXT)
    ribbon_text = label("NewBestText", "New best!", 0, 0, 380, 90, size=48)
    text_look(ribbon_text, "#ffffff", "#8a3b00")
    component(ribbon_text, "Text")["fields"]["bold"] = True
    win_window["children"].insert(1 + 3, score_label)
    win_window["children"].append({"id": 4961, "name": "NewBest", "components": [
        image("hud_ribbon", raycastTarget=False), rect(0, 372, 420, 110)], "children": [ribbon_text]})
    win_window["components"].append({"type": "WinStars", "fields": {
        "stars": [{"id": 4970 + i} for i in range(3)], "litSprite": "hud_win", "dimSprite": "hud_star_dim",
        "lightInterval": 0.45, "starSound": "game_star", "scoreText": {"id": 4960}, "newBest": {"id": 4961}}})
    # The fader dims the board under the windows (drawn over them it would hide the result).
    fader = find(objects, "ScreenFader")
    canvas["children"].remove(fader)
    canvas["children"].insert(canvas["children"].index(find(objects, "MessageWindow")), fader)
    component(fader, "ScreenFader")["fields"]["solidAlpha"] = 0.7
    set_sprite(fader, "ui_white", color="#14082e")
    # The hint: after five idle seconds one available move pulses.
    world.append({"name": "MoveHint", "components": [{"type": "MoveHint", "fields": {
        "board": {"id": find(objects, "Board")["id"]}, "sprite": "hud_hint", "delay": 5}}]})
    # Feedback on clears: score pop-ups and cascade callouts on a layer over the board (under the
    # fader and the windows), and a short shake of the camera on a bomb's blast.
    canvas["children"].insert(canvas["children"].index(fader), {"id": 4950, "name": "FeedbackLayer", "components": [
        rect(0, 0, 1080, 1920)]})
    world.append({"name": "ClearFeedback", "components": [{"type": "ClearFeedback", "fields": {"layer": {"id": 4950}}}]})
    objects[1:1] = world
    return scene
