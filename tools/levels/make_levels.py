#!/usr/bin/env python3
"""Writes the board piece/tile templates, their art, the level grid scene "Menu" and the level
scenes under assets/. Run from the repository root: python3 tools/levels/make_levels.py

Each job has its module beside this one: common (the JSON writer and scene-object builders), art
(sprite descriptions), board_templates (pieces, bombs, collectibles, tiles), level_table (the
levels), level_scene (a level's objects), level_look (a level's look), level_tips (its first-time
tips), grid_scene (the level grid)."""
import sys

sys.dont_write_bytecode = True  # keep the source tree free of compiled caches

from art import art
from board_templates import templates
from common import A, dump
from grid_scene import menu
from level_look import dress
from level_scene import level
from level_table import LEVELS
from level_tips import add_tips

if __name__ == "__main__":
    art(); templates(); menu(12)
    for entry in LEVELS:
        dump(f"{A}/scenes/Level{entry['n']}.json", add_tips(dress(level(entry), entry), entry))
