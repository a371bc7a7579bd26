"""Shared by the level tools: the assets folder, the piece colours, the JSON writer and small
builders of scene objects and components (templates, sprites, rectangles, labels, buttons,
calls), and lookups of objects in a written scene."""
import json, os


A = "assets"

A = "assets"
COLOURS = [("Red", "#e84545", "circle"), ("Green", "#4cc35a", "rect"), ("Blue", "#3f7fe8", "star"),
           ("Yellow", "#f5c842", "circle"), ("Magenta", "#c45ad8", "rect"), ("Orange", "#f08a24", "star")]


# The rectangular boards' frame: FRAME_MARGIN cells of rim round the cells, drawn at FRAME_PPU
# pixels a cell (its shapes leave the rim's inner line 16 pixels outside the cells).
FRAME_MARGIN = 0.5
FRAME_PPU = 64


def frame_sprite(width, height):
    return f"game_board_frame_{width}x{height}"


def has_holes(entry):
    return any("_" in r for r in entry.get("tiles", []))


def dump(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def template(name, *components, children=None):
    o = {"name": name, "components": list(components)}
    if children: o["children"] = children
    return {"objects": [o]}


def sprite(name, **fields):
    return {"type": "SpriteRenderer", "fields": {"sprite": name, **fields}}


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
