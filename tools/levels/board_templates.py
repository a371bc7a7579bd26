"""The board templates: pieces (plain and with bonus seconds), their bombs, the colour bomb, the
two collectibles and the tiles (assets/templates)."""
from common import A, COLOURS, dump, sprite, template


def glow(name, material, colour, size, rate, oid):
    # A looping particle ring around a piece that holds bonus seconds; hidden unless it does.
    return {"id": oid, "name": name, "active": False, "components": [{"type": "ParticleSystem", "fields": {
        "looping": True, "playOnAwake": True, "duration": 1, "startLifetime": 0.8, "startSpeed": 0.3,
        "startSize": size, "endSize": size * 0.4, "startColor": colour, "endColor": colour[:7] + "00",
        "rateOverTime": rate, "spread": 360, "shapeRadius": 0.35, "material": material, "sortingOrder": 5}}]}


# Bonus seconds a time-bonus piece keeps, and the chance that a new one keeps them.
TIME_BONUS = {"bonusValue": 2, "chanceForBonus": 0.05}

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
