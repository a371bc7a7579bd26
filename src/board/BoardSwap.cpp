// Board: the player's gesture, the swap with its refusals, slide back and bombs, and the
// colour-bomb booster.

#include <cstdlib>

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/Collectible.h"
#include "board/Tile.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"

// The first press wins: until ReleaseTile clears the clicked tile, further presses are ignored.
void Board::ClickTile(Tile* tile) {
    if (!m_clickedTile) {
        m_clickedTile = engine::Ref<Tile>(tile);
        m_pointerLeftClickedTile = false;
    }
}

// The target is the last neighbour of the clicked tile that the pointer entered. Pressing (2,2)
// and dragging over (3,2) to (4,2) keeps (3,2), as (4,2) is no neighbour. Once the pointer has
// left, the flag stays set even if it comes back, so the release no longer counts as a tap.
void Board::DragToTile(Tile* tile) {
    if (m_clickedTile && tile && tile != m_clickedTile.Get()) m_pointerLeftClickedTile = true;
    if (m_clickedTile && tile && IsNextTo(tile, m_clickedTile.Get())) m_targetTile = engine::Ref<Tile>(tile);
}

void Board::ReleaseTile() {
    if (m_clickedTile && m_targetTile) {
        SwitchTiles(m_clickedTile.Get(), m_targetTile.Get());
        // A drag made while a piece is selected takes the selection's place.
        if (tapToSwap) SelectTile(nullptr);
    } else if (tapToSwap && m_clickedTile && !m_pointerLeftClickedTile) {
        TapTile(m_clickedTile.Get());
    }
    m_clickedTile = nullptr;
    m_targetTile = nullptr;
    m_pointerLeftClickedTile = false;
}

// A first tap selects, a tap on the selected tile deselects, a tap on its neighbour swaps, and a
// tap further away moves the selection there. A null tile or a finished game just drops the
// selection.
void Board::TapTile(Tile* tile) {
    if (!tile || GameIsOver()) {
        SelectTile(nullptr);
        return;
    }
    Tile* selected = m_selectedTile.Get();
    if (selected == tile) {
        SelectTile(nullptr);
    } else if (selected && IsNextTo(selected, tile)) {
        // While a swap or a cascade runs the board takes no swap: the selection stays, so one
        // more tap swaps once the board is idle.
        if (!m_playerInputEnabled || isSwiping) return;
        SelectTile(nullptr);
        SwitchTiles(selected, tile);
    } else {
        SelectTile(tile);
    }
}

void Board::SelectTile(Tile* tile) {
    m_selectedTile = engine::Ref<Tile>(tile);
    if (!tile) {
        if (auto* marker = m_selectionMarker.Get()) marker->SetActive(false);
        return;
    }
    // The marker is created on the first selection and then only moved, shown and hidden; it is
    // made anew if its reference has gone empty.
    if (!m_selectionMarker) {
        // Drawn over the pieces and under the move hint and the effects.
        engine::SceneObject* marker = engine::World::Current().CreateObject("Selection", &Object());
        auto* renderer = marker->AddComponent<engine::SpriteRenderer>();
        renderer->sprite = selectionSprite;
        renderer->color = selectionColor;
        renderer->sortingOrder = 14;
        m_selectionMarker = engine::Ref<engine::SceneObject>(marker);
    }
    engine::SceneObject* marker = m_selectionMarker.Get();
    marker->SetPosition(Object().Position() +
                        engine::Vec3(static_cast<float>(tile->xIndex), static_cast<float>(tile->yIndex), 0));
    marker->SetActive(true);
}

// Neighbours share a side: (2,3) and (3,3) qualify, while the diagonal (3,4) and the tile itself
// do not.
bool Board::IsNextTo(const Tile* start, const Tile* end) const {
    if (!start || !end) return false;
    if (std::abs(start->xIndex - end->xIndex) == 1 && start->yIndex == end->yIndex) return true;
    if (std::abs(start->yIndex - end->yIndex) == 1 && start->xIndex == end->xIndex) return true;
    return false;
}

void Board::SwitchTiles(Tile* clickedTile, Tile* targetTile) {
    StartRoutine(SwitchTilesRoutine(engine::Ref<Tile>(clickedTile), engine::Ref<Tile>(targetTile)));
}

bool Board::PiecesMoving(const engine::Ref<GamePiece>& a, const engine::Ref<GamePiece>& b) const {
    // A piece destroyed meanwhile counts as arrived.
    return (a && a->IsMoving()) || (b && b->IsMoving());
}

// Runs one swap from start to end over many frames, so tiles and pieces are held as references
// that are tested again after waiting. A swap that is refused or slides back returns before
// ReportMoveUsed and costs no move.
engine::Routine Board::SwitchTilesRoutine(engine::Ref<Tile> clickedTile, engine::Ref<Tile> targetTile) {
    if (!m_playerInputEnabled || GameIsOver() || isSwiping) co_return;
    if (!clickedTile || !targetTile) co_return;
    // From here on, each way out has to lower the flag again, or the board would refuse every
    // later swap.
    isSwiping = true;
    const int cx = clickedTile->xIndex, cy = clickedTile->yIndex;
    const int tx = targetTile->xIndex, ty = targetTile->yIndex;
    PieceRef clickedPiece(PieceAt(cx, cy));
    PieceRef targetPiece(PieceAt(tx, ty));
    if (!clickedPiece || !targetPiece) {
        isSwiping = false;
        co_return;
    }
    // A piece still dropping into its cell would drop the swap's move and end up in two cells:
    // let both arrive first.
    auto bothArrived = [&] { return !PiecesMoving(clickedPiece, targetPiece); };
    co_await engine::WaitUntil{bothArrived};
    // Either piece may have been destroyed during the wait, and the moves below dereference both.
    if (!clickedPiece || !targetPiece) {
        isSwiping = false;
        co_return;
    }

    clickedPiece->Move(tx, ty, swapTime);
    targetPiece->Move(cx, cy, swapTime);
    co_await engine::WaitForSeconds{swapTime};
    // The match test needs both arrivals entered in the grid, whatever the frame times were.
    co_await engine::WaitUntil{bothArrived};

    // The pieces have changed places by now: the cell (cx, cy) holds the target piece, so
    // clickedPieceMatches is the line formed around the target piece, and the other way round.
    PieceList clickedPieceMatches = FindMatchesAt(cx, cy, 3);
    PieceList targetPieceMatches = FindMatchesAt(tx, ty, 3);
    // A colour bomb in the swap takes every piece of its partner's colour (every piece when both
    // are colour bombs), collectibles included.
    const PieceList colorMatches = ProcessColorBombs(clickedPiece.Get(), targetPiece.Get(), true);

    if (clickedPieceMatches.empty() && targetPieceMatches.empty() && colorMatches.empty()) {
        // Each piece goes back to the cell it came from. The flag stays up until both have
        // arrived, so no new swap can start on a half-restored grid.
        if (clickedPiece) clickedPiece->Move(cx, cy, swapTime);
        if (targetPiece) targetPiece->Move(tx, ty, swapTime);
        co_await engine::WaitForSeconds{swapTime};
        co_await engine::WaitUntil{bothArrived};
        isSwiping = false;
        co_return;
    }

    co_await engine::WaitForSeconds{swapTime};
    // A swap from (2,3) to (3,3) gives (1, 0). DropBomb reads only x: non-zero picks a row bomb,
    // zero a column bomb.
    const engine::Vec2 swapDirection(static_cast<float>(tx - cx), static_cast<float>(ty - cy));
    m_clickedTileBomb =
        engine::Ref<engine::SceneObject>(DropBomb(cx, cy, swapDirection, clickedPieceMatches));
    m_targetTileBomb = engine::Ref<engine::SceneObject>(DropBomb(tx, ty, swapDirection, targetPieceMatches));
    // The bomb dropped at the clicked cell replaces the target piece, which has just arrived
    // there, so it takes that piece's colour. A colour bomb is left as it is, since giving it a
    // partner's colour is the job of ProcessColorBombs.
    if (m_clickedTileBomb && targetPiece) {
        GamePiece* bomb = m_clickedTileBomb->GetComponent<GamePiece>();
        if (bomb && !IsColorBomb(bomb)) bomb->ChangeColor(targetPiece.Get());
    }
    if (m_targetTileBomb && clickedPiece) {
        GamePiece* bomb = m_targetTileBomb->GetComponent<GamePiece>();
        if (bomb && !IsColorBomb(bomb)) bomb->ChangeColor(clickedPiece.Get());
    }

    // Waiting for the whole cascade keeps isSwiping up until the board has settled, and the move
    // is reported only after that.
    co_await ClearAndRefillBoardRoutine(Union(clickedPieceMatches, targetPieceMatches, colorMatches));
    isSwiping = false;
    ReportMoveUsed();
}

// The size and shape of the match choose the bomb: 4 pieces give a row or column bomb, 5 or more
// give an adjacent bomb for a corner and a colour bomb otherwise. Three pieces, a match without a
// common colour or a missing prefab give null, which callers must expect.
engine::SceneObject* Board::DropBomb(int x, int y, engine::Vec2 swapDirection, const PieceList& gamePieces) {
    const MatchValue colour = FindMatchValue(gamePieces);
    const size_t count = gamePieces.size();
    if (colour != MatchValue::None && count >= 5) {
        if (IsCornerMatch(gamePieces)) {
            if (const engine::SceneObject* prefab = FindGamePieceByMatchValue(adjacentBombPrefabs, colour))
                return MakeBomb(prefab, x, y);
        } else if (colorBombPrefab) {
            return MakeBomb(colorBombPrefab.Get(), x, y);
        }
    } else if (colour != MatchValue::None && count == 4) {
        const auto& prefabs = swapDirection.x != 0 ? rowBombPrefabs : columnBombPrefabs;
        if (const engine::SceneObject* prefab = FindGamePieceByMatchValue(prefabs, colour))
            return MakeBomb(prefab, x, y);
    }
    return nullptr;
}

engine::SceneObject* Board::MakeBomb(const engine::SceneObject* prefab, int x, int y) {
    if (!prefab || !IsWithinBounds(x, y)) return nullptr;
    engine::SceneObject* copy =
        engine::Instantiate(*prefab, engine::Vec3(static_cast<float>(x), static_cast<float>(y), 0));
    if (Bomb* bomb = copy->GetComponent<Bomb>()) {
        // Init goes first because SetCoord marks the grid stale through the board that Init
        // stores.
        bomb->Init(this);
        bomb->SetCoord(x, y);
    }
    ClipToCells(copy);
    copy->SetParent(&Object(), true);
    return copy;
}

void Board::MakeColorBombBooster(int x, int y) {
    // The booster replaces an existing piece, so an empty cell is refused. The old piece is
    // cleared before the bomb is made for the same cell.
    if (!IsWithinBounds(x, y) || !PieceAt(x, y)) return;
    ClearPieceAt(x, y);
    if (engine::SceneObject* bomb = MakeBomb(colorBombPrefab.Get(), x, y)) ActivateBomb(bomb);
}

// Returns what a colour bomb in the swap takes; with no colour bomb or with a null piece the list
// is empty, and the swap then depends on its lines alone. With clearNonBlockers false, pieces
// collected at the bottom are filtered out, and such a partner makes the whole result empty.
PieceList Board::ProcessColorBombs(GamePiece* clickedPiece, GamePiece* targetPiece, bool clearNonBlockers) {
    PieceList colorMatches;
    GamePiece* partner = nullptr;
    if (!clickedPiece || !targetPiece) return colorMatches;
    const bool clickedIsColorBomb = IsColorBomb(clickedPiece);
    const bool targetIsColorBomb = IsColorBomb(targetPiece);
    if (clickedIsColorBomb && !targetIsColorBomb) {
        // The bomb takes its partner's colour before the search, so the search for that colour can
        // find the bomb itself along with the others. The grid is marked stale first because the
        // change affects matching.
        clickedPiece->matchValue = targetPiece->matchValue;
        clickedPiece->ColourOrCellChanged();
        colorMatches = FindAllMatchValue(clickedPiece->matchValue);
        partner = targetPiece;
    } else if (!clickedIsColorBomb && targetIsColorBomb) {
        targetPiece->matchValue = clickedPiece->matchValue;
        targetPiece->ColourOrCellChanged();
        colorMatches = FindAllMatchValue(targetPiece->matchValue);
        partner = clickedPiece;
    } else if (clickedIsColorBomb && targetIsColorBomb) {
        PieceUnion every;
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < height; ++y)
                if (IsWithinBounds(x, y)) every.Add(Grid().At(x, y));
        colorMatches = every.Take();
    }
    if (clearNonBlockers) return colorMatches;
    auto collectedAtBottom = [](const GamePiece* piece) {
        const Collectible* c = piece ? piece->Object().GetComponent<Collectible>() : nullptr;
        return c && c->clearedAtBottom;
    };
    if (partner && collectedAtBottom(partner)) return {};
    PieceList kept;
    for (const PieceRef& entry : colorMatches)
        if (!collectedAtBottom(entry.Get())) kept.push_back(entry);
    return kept;
}
