#pragma once
// BoardPicture: a small picture of a level's own board, drawn from its scene file for the mission
// card: the cells in the board's shape, obstacles, breakable tiles by their hits, the starting
// pieces, and the collectibles the level drops in from above. The scene is read through the
// reflection of its fields (never loaded), so the menus do not reach the puzzle's code.

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/platform/JsonFwd.h"
#include "engine/render/Sprite.h"

namespace LevelManagement::Missions {

/// What the picture shows of one board, as its scene sets it up.
struct BoardLayout {
    enum class Cell { Normal, Hole, Obstacle, Breakable1, Breakable2 };
    enum class Piece { Plain, Bomb, Collectible };
    struct StartingPiece {
        int x = 0, y = 0;
        Piece kind = Piece::Plain;
        std::string colour;  // the piece's colour name ("Red", ...), "None" for colourless pieces
    };
    int width = 0, height = 0;
    /// Row by row from the bottom (index y * width + x).
    std::vector<Cell> cells;
    std::vector<StartingPiece> pieces;
    /// The board drops collectibles in from its top row.
    bool dropsCollectibles = false;

    Cell At(int x, int y) const { return cells[static_cast<size_t>(y * width + x)]; }
};

class BoardPicture {
  public:
    /// Pixels of the picture (4 : 3, the card's preview shape); the board keeps clear of its foot,
    /// where the card shows the level's record.
    static constexpr int kWidth = 360;
    static constexpr int kHeight = 270;

    /// The board of the scene, or none when the scene cannot be read or holds no board.
    static std::optional<BoardLayout> LayoutOf(const std::string& sceneName);
    /// Where the cell (x, y) stands in the picture: its left, top and size in pixels.
    struct CellRect {
        float x, y, size;
    };
    static CellRect CellAt(const BoardLayout& layout, int x, int y);
    /// The picture as a sprite description (see the sprite art format).
    static engine::Json Description(const BoardLayout& layout);
    /// A sprite of the picture (rasterised on first use), or nullptr when the scene has no board.
    static engine::AssetRef<engine::Sprite> Of(const std::string& sceneName);
};

}  // namespace LevelManagement::Missions
