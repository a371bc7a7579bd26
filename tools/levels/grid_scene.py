"""The level grid scene "Menu" and its button template."""
from common import A, component, dump, find, image, label, rect, text_look


def menu(count):
    ids = iter(range(1, 1000))
    template = {"objects": [{"id": 1, "name": "LevelButton", "components": [
        {"type": "Image", "fields": {"sprite": "menu_button_blue"}}, rect(0, 0, 200, 200),
        {"type": "Button"}, {"type": "BotaoLevel", "fields": {"levelTxtBTN": {"id": 2}, "cadeado": {"id": 3},
            "stars": [{"id": 4 + i} for i in range(3)], "litStar": "hud_star_lit", "dimStar": "hud_star_dim"}}],
        # The number a little above the middle; under it the level's best stars (shown once unlocked).
        "children": [label("Number", "", 0, 14, 200, 150, oid=2, size=96),
                     {"id": 3, "name": "Lock", "components": [image("menu_lock", raycastTarget=False), rect(0, 4, 120, 120)]}] +
                    [{"id": 4 + i, "name": f"Star{i + 1}", "components": [image("hud_star_dim", raycastTarget=False),
                                                                           rect(-52 + 52 * i, -62, 50, 50)]} for i in range(3)]}]}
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
