"""First-time tips: each level lists a tip for every kind of thing it shows (a timer, a collection
goal, breakable tiles, obstacles, bombs); the game shows each kind once, before Start, on a panel
below the start window."""
from common import button, call, component, find, image, label, rect, text_look


# Stored key, title, text and picture of each kind of tip, in the order a level shows them.
TIPS = [
    ("TipTimer", "Beat the clock", "This level counts seconds, not moves: reach the score goal before the clock runs out.",
     "hud_clock_icon"),
    ("TipCollect", "Collect", "Gather what the goal shows: clear the pieces it asks for and bring collectibles down to the bottom row.",
     "hud_collect"),
    ("TipBreakable", "Ice", "A line cleared on ice cracks it. The pips show the hits it still needs: two-hit ice needs two lines.",
     "tile_breakable1"),
    ("TipObstacle", "Blocks", "Blocks hold no piece and never move: pieces fall past them.", "tile_obstacle"),
    ("TipBomb", "Bombs", "Line a bomb up with its colour to set it off: it clears a row, a column or the cells around it. Swap a colour bomb to clear a colour.",
     "bomb_row_red"),
]


def kinds(entry):
    """The stored keys of the tips for what the level shows."""
    rows = "".join(entry.get("tiles", []))
    timed = entry["goal"] == "Timed" or entry.get("counter") == "Timer"
    shows = {
        "TipTimer": timed,
        "TipCollect": entry["goal"] == "Collected",
        "TipBreakable": "1" in rows or "2" in rows,
        "TipObstacle": "#" in rows,
        "TipBomb": any("Bomb" in t for t, _, _ in entry.get("pieces", [])),
    }
    return [key for key, *_ in TIPS if shows[key]]


def add_tips(scene, entry):
    """Adds the tip panel (when the level has tips) and its FirstTips component; the Start button
    also puts the panel away."""
    keys = kinds(entry)
    if not keys:
        return scene
    objects = scene["objects"]
    canvas = find(objects, "Canvas")
    panel, title, body, icon = 4940, 4941, 4942, 4943
    tips_object = 4944
    tip_panel = {"id": panel, "name": "TipPanel", "active": False, "components": [image("hud_window"), rect(0, -520, 960, 290)],
                 "children": [
        {"id": icon, "name": "TipIcon", "components": [image("hud_clock_icon", raycastTarget=False), rect(-370, 15, 140, 140)]},
        label("TipTitle", "", 75, 90, 730, 64, oid=title, size=46),
        label("TipText", "", 75, 5, 730, 104, oid=body, size=32),
        button("TipClose", 300, -95, 250, 76, [call(tips_object, "FirstTips", "Close")], "Got it", "hud_button")]}
    text_look(find(tip_panel["children"], "TipTitle"), "#3b1f6e")
    component(find(tip_panel["children"], "TipTitle"), "Text")["fields"].update({"bold": True, "alignment": "MiddleLeft"})
    text_look(find(tip_panel["children"], "TipText"), "#3b1f6e")
    component(find(tip_panel["children"], "TipText"), "Text")["fields"].update(
        {"alignment": "MiddleLeft", "bestFit": True, "minFontSize": 22})
    close_label = find(tip_panel["children"], "TipCloseLabel")
    text_look(close_label, "#ffffff", "#175c22")
    component(close_label, "Text")["fields"].update({"bold": True, "fontSize": 40})
    # Over the fader (not dimmed with the board), beside the start window, never over its button.
    canvas["children"].insert(canvas["children"].index(find(objects, "MessageWindow")), tip_panel)
    by_key = {key: (title_text, text, sprite) for key, title_text, text, sprite in TIPS}
    objects.append({"id": tips_object, "name": "FirstTips", "components": [{"type": "FirstTips", "fields": {
        "panel": {"id": panel}, "titleText": {"id": title}, "bodyText": {"id": body}, "iconImage": {"id": icon},
        "tips": [{"key": k, "title": by_key[k][0], "text": by_key[k][1], "icon": by_key[k][2]} for k in keys]}}]})
    start = component(find(objects, "StartButton"), "Button")["fields"]["onClick"]
    start.append(call(tips_object, "FirstTips", "Dismiss"))
    return scene
