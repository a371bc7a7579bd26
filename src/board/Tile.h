#pragma once
// Tile: one cell of the board. It passes the player's pointer gestures to the board and, when it
// is breakable, loses one level of hardness each time a piece on it is cleared until it turns
// into a normal tile.

#include <vector>

#include "board/BoardEnums.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class Board;

class Tile : public engine::Component {
  public:
    using Requires = engine::RequiredComponents<engine::SpriteRenderer>;

    int xIndex = 0;
    int yIndex = 0;
    TileType tileType = TileType::Normal;
    int breakableValue = 0;
    std::vector<engine::AssetRef<engine::Sprite>> breakableSprites;
    engine::Color normalColor{0, 0, 0, 0};

    void Reflect(engine::Reflector& r) override;
    /// On creation: takes the tile's own sprite renderer.
    void OnCreate() override;

    /// Records the cell and the owning board; a breakable tile shows the sprite of its hardness.
    void Init(int x, int y, Board* board);
    /// A press on the tile starts a gesture on the board.
    void OnPointerDown(const engine::PointerEvent&) override;
    /// Entering the tile while pressed makes it the gesture's target when it is a neighbour.
    void OnPointerEnter(const engine::PointerEvent&) override;
    /// The release after a press that began on the tile ends the gesture.
    void OnPointerUp(const engine::PointerEvent&) override;
    /// Breaks one level of a breakable tile (after 0.25 seconds); other tiles ignore it.
    void BreakTile();

    Board* GetBoard() const { return m_board.Get(); }
    engine::SpriteRenderer* Renderer() const { return m_spriteRenderer.Get(); }

  private:
    engine::Routine BreakTileRoutine();
    void ShowBreakableSprite();

    engine::Ref<Board> m_board;
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
};
