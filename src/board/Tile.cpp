/*
 * Forwards pointer events to the board as steps of one gesture (press, drag, release) and wears
 * down breakable tiles. Init must run before gestures have any effect, since the handlers do
 * nothing without a board. Breaking runs as a routine that lowers the hardness at once and changes
 * the look after a delay.
 */
#include "board/Tile.h"

#include <algorithm>

#include "board/Board.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"

void Tile::Reflect(engine::Reflector& r) {
    r.Field("tileType", tileType);
    r.Field("breakableValue", breakableValue);
    r.Field("breakableSprites", breakableSprites);
    r.Field("normalColor", normalColor);
}

void Tile::OnCreate() {
    m_spriteRenderer = engine::Ref<engine::SpriteRenderer>(GetComponent<engine::SpriteRenderer>());
}

// tileType and breakableValue must already be set here, as they decide the first sprite.
void Tile::Init(int x, int y, Board* board) {
    xIndex = x;
    yIndex = y;
    m_board = engine::Ref<Board>(board);
    if (tileType == TileType::Breakable) ShowBreakableSprite();
}

void Tile::ShowBreakableSprite() {
    // A missing entry (or a hardness beyond the list) leaves the current sprite in place.
    if (breakableValue < 0 || breakableValue >= static_cast<int>(breakableSprites.size())) return;
    const auto& sprite = breakableSprites[static_cast<size_t>(breakableValue)];
    if (!sprite) return;
    if (auto* renderer = m_spriteRenderer.Get()) renderer->sprite = sprite;
}

void Tile::OnPointerDown(const engine::PointerEvent&) {
    if (Board* board = m_board.Get()) board->ClickTile(this);
}

void Tile::OnPointerEnter(const engine::PointerEvent&) {
    if (Board* board = m_board.Get()) board->DragToTile(this);
}

void Tile::OnPointerUp(const engine::PointerEvent& e) {
    Board* board = m_board.Get();
    if (!board) return;
    // Let go away from this tile (dragged off the board, where no tile takes the pointer): a drag
    // that went nowhere, not a tap.
    const engine::Collider2D* over = engine::Physics2D::OverlapPoint(e.worldPosition);
    // Finding no collider also counts as away. The board must hear of this before ReleaseTile,
    // which ends the gesture either way.
    if (!over || &over->Object() != &Object()) board->PointerLeftPressedTile();
    board->ReleaseTile();
}

void Tile::BreakTile() {
    if (tileType == TileType::Breakable) StartRoutine(BreakTileRoutine());
}

engine::Routine Tile::BreakTileRoutine() {
    breakableValue = std::max(breakableValue - 1, 0);
    co_await engine::WaitForSeconds{0.25f};
    ShowBreakableSprite();
    // Read after the wait, so it reflects breaks made meanwhile. From hardness 1 the value drops
    // to 0 at once, but the tile stays Breakable for 0.25 seconds; the floor of 0 absorbs further
    // breaks in that time.
    if (breakableValue == 0) {
        tileType = TileType::Normal;
        if (auto* renderer = m_spriteRenderer.Get()) renderer->color = normalColor;
    }
}
