#pragma once
// StateDump: the game's state as JSON, section by section ("board", "game", "ui", "menus",
// "prefs", "save", "log", "time"), for the scenario runner's dumps and for tests and tools that
// compare runs. Reading a section never changes the game.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/platform/JsonFwd.h"

namespace engine {
class SceneObject;
class World;
}  // namespace engine
class Board;
class GamePiece;
class Tile;

class StateDump {
  public:
    /// The section names, in the order the runner documents them.
    static const std::vector<std::string>& SectionNames();
    static bool IsSection(const std::string& name);

    explicit StateDump(engine::World& world) : world_(world) {}

    /// One section by name (see SectionNames); null for an unknown name.
    engine::OrderedJson Section(const std::string& name);

    /// Time scale, scaled and real time since start, frame count.
    engine::OrderedJson Time() const;
    /// The log lines written since the last call (each with its level).
    engine::OrderedJson Log();
    /// Every stored setting, by key.
    engine::OrderedJson Prefs() const;
    /// The save file's text, or null when there is none.
    engine::OrderedJson Save() const;
    /// The menu stack, bottom first, by class name, and the menus that are showing.
    engine::OrderedJson Menus() const;
    /// The board's pieces and tiles as rows of tokens, top row first, and its flags; null when
    /// the scene has no board.
    engine::OrderedJson BoardState() const;
    /// Scene, score (and the number shown), moves, time, counter, stars, the verdicts and the
    /// collection goals' numbers; null when the scene has no game manager, goal or score.
    engine::OrderedJson Game() const;
    /// Every active text label by object name, the message windows on screen, the timer's fill.
    engine::OrderedJson Ui() const;

    /// Whether a user-interface element is on screen: its centre lies inside its canvas.
    static bool IsShown(const engine::SceneObject& object);
    /// A piece as one token: the colour's first letter (N for None), then r, c or a for a row,
    /// column or adjacent bomb; * for a colour bomb, @ for a collectible, . for no piece.
    static std::string PieceToken(const GamePiece* piece);
    /// A tile as one token: . normal, # obstacle, the hardness for a breakable tile.
    static std::string TileToken(const Tile* tile);
    /// The board's pieces (or tiles) as rows from y = height - 1 down to 0, tokens joined by one
    /// space.
    static std::vector<std::string> PieceRows(const Board& board);
    static std::vector<std::string> TileRows(const Board& board);

  private:
    engine::World& world_;
    size_t logCursor_ = 0;
};

/// A float as the shortest decimal that reads back to it (0.1f is 0.1, not 0.100000001).
engine::OrderedJson ShortFloat(float value);
