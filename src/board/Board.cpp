// Board: first activation, set-up, the random fill and the camera framing.

#include "board/Board.h"

#include <set>
#include <string>

#include "board/Collectible.h"
#include "board/GamePiece.h"
#include "board/Tile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Instantiate.h"
#include "engine/scene/SceneManager.h"

// Turns a board's scene settings into tiles and pieces, and answers basic questions about its
// cells. Activation makes the two grids once; set-up then places tiles, starting pieces and random
// pieces in that order, since the fill skips cells that already hold a piece or an obstacle tile.
// MakeGamePiece enters a new piece in the grid at its final cell at once and lets the picture drop
// in afterwards, so the grid runs ahead of the screen. The collectible count is shared with the
// clearing code, which lowers it.
void Board::Reflect(engine::Reflector& r) {
    r.Field("width", width);
    r.Field("height", height);
    r.Field("borderSize", borderSize);
    r.Field("tileNormalPrefab", tileNormalPrefab);
    r.Field("tileObstaclePrefab", tileObstaclePrefab);
    r.Field("gamePiecePrefabs", gamePiecePrefabs);
    r.Field("adjacentBombPrefabs", adjacentBombPrefabs);
    r.Field("columnBombPrefabs", columnBombPrefabs);
    r.Field("rowBombPrefabs", rowBombPrefabs);
    r.Field("colorBombPrefab", colorBombPrefab);
    r.Field("maxCollectibles", maxCollectibles);
    r.Field("chanceForCollectible", chanceForCollectible);
    r.Field("collectiblePrefabs", collectiblePrefabs);
    r.Field("swapTime", swapTime);
    r.Field("startingTiles", startingTiles);
    r.Field("startingGamePieces", startingGamePieces);
    r.Field("fillYOffset", fillYOffset);
    r.Field("fillMoveTime", fillMoveTime);
    r.Field("clipPieces", clipPieces);
    r.Field("tapToSwap", tapToSwap);
    r.Field("selectionSprite", selectionSprite);
    r.Field("selectionColor", selectionColor);
    r.Method("SetupBoard", &Board::SetupBoard);
    r.Method("TestDeadlock", &Board::TestDeadlock);
    r.Method("ShuffleBoard", &Board::ShuffleBoard);
}

void Board::OnStart() {
    FirstActivation();
}

void Board::FirstActivation() {
    // OnStart and SetupBoard both come here; a second run would replace the filled grids with new
    // empty ones.
    if (m_activated) return;
    m_activated = true;
    // Must run before the grids are made, because a refused size is set to 0 x 0 here.
    CheckSettings();
    m_allTiles = TileGrid(width, height);
    m_allGamePieces = PieceGrid(width, height);
    FindParticleManager();
    m_boardDeadlock = engine::Ref<BoardDeadlock>(GetComponent<BoardDeadlock>());
    m_boardShuffler = engine::Ref<BoardShuffler>(GetComponent<BoardShuffler>());
}

// Only a bad size changes the board; the other findings are logged and the settings stay as they
// are.
void Board::CheckSettings() {
    const engine::Scene scene = engine::SceneManager::ActiveScene();
    const std::string where =
        "BOARD: " + (scene.file.empty() ? "the running scene" : "'" + scene.file + "'") + ", object '" +
        Object().Name() + "': ";
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) {
        engine::Log::Error(where + "the board is " + std::to_string(width) + " x " + std::to_string(height) +
                           "; 'width' and 'height' must be from 1 to " + std::to_string(kMaxSide) +
                           ", so the board stays empty");
        width = height = 0;  // every loop over the cells ends at once
        return;
    }
    std::string notPieces;
    std::set<MatchValue> colours;
    for (size_t i = 0; i < gamePiecePrefabs.size(); ++i) {
        const engine::SceneObject* prefab = gamePiecePrefabs[i].Get();
        const GamePiece* piece = prefab ? prefab->GetComponent<GamePiece>() : nullptr;
        // Builds the log's list of bad slots: with a non-piece called Rock in slot 1 and nothing
        // in slot 3 it reads "[1] 'Rock', [3] (none)".
        if (!piece)
            notPieces += (notPieces.empty() ? "" : ", ") + std::string("[") + std::to_string(i) + "] " +
                         (prefab ? "'" + prefab->Name() + "'" : "(none)");
        else
            colours.insert(piece->matchValue);
    }
    if (gamePiecePrefabs.empty()) {
        engine::Log::Error(
            where + "'gamePiecePrefabs' is empty: there are no piece templates, so the board never fills");
    } else if (colours.empty()) {
        engine::Log::Error(where + "no entry of 'gamePiecePrefabs' is a piece (" + notPieces +
                           " have no GamePiece component), so the board never fills");
    } else {
        if (!notPieces.empty())
            engine::Log::Error(where + "entries " + notPieces +
                               " of 'gamePiecePrefabs' are not pieces (no GamePiece component); cells given "
                               "them stay empty");
        // Pieces of colour None never match: a board of them alone fills and settles.
        if (colours.size() == 1 && *colours.begin() != MatchValue::None)
            engine::Log::Warning(
                where + "every piece template of 'gamePiecePrefabs' is " +
                engine::EnumName(*colours.begin()) +
                ": every fill makes matches, so the clearing never stops and the level never ends");
    }
}

GamePiece* Board::PieceAt(int x, int y) const {
    return m_allGamePieces.Contains(x, y) ? Grid().At(x, y).Get() : nullptr;
}

Tile* Board::TileAt(int x, int y) const {
    return m_allTiles.Contains(x, y) ? m_allTiles.At(x, y).Get() : nullptr;
}

bool Board::IsWithinBounds(int x, int y) const {
    // The grids keep the size they were made with; a later change of width or height must not
    // reach outside them.
    return x >= 0 && y >= 0 && x < width && y < height && m_allGamePieces.Contains(x, y);
}

// Set-up ----------------------------------------------------------------------------------------

void Board::SetupBoard() {
    FirstActivation();  // a set-up before the first frame still finds its grids
    // Tiles come first because FillBoard reads them to leave obstacle cells empty.
    SetupTiles();
    SetupGamePieces();
    // Counted after the starting pieces, so collectibles placed by the level use up part of
    // maxCollectibles: with one placed and a limit of 3, the fill can add two more.
    collectibleCount = static_cast<int>(FindAllCollectibles(false).size());
    FillBoard(fillYOffset, fillMoveTime);
}

void Board::SetupTiles() {
    for (const StartingObject& entry : startingTiles)
        if (entry.prefab) MakeTile(entry.prefab.Get(), entry.x, entry.y, entry.z);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y)
            if (IsWithinBounds(x, y) && !m_allTiles.At(x, y)) MakeTile(tileNormalPrefab.Get(), x, y, 0);
}

void Board::MakeTile(const engine::SceneObject* prefab, int x, int y, int z) {
    if (!prefab || !IsWithinBounds(x, y)) return;
    engine::SceneObject* copy = engine::Instantiate(
        *prefab, engine::Vec3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)));
    copy->SetName("Tile (" + std::to_string(x) + "," + std::to_string(y) + ")");
    Tile* tile = copy->GetComponent<Tile>();
    m_allTiles.At(x, y) = engine::Ref<Tile>(tile);
    copy->SetParent(&Object(), true);
    if (tile) tile->Init(x, y, this);
}

void Board::SetupGamePieces() {
    for (const StartingObject& entry : startingGamePieces) {
        if (!entry.prefab) continue;
        engine::SceneObject* copy = engine::Instantiate(
            *entry.prefab, engine::Vec3(static_cast<float>(entry.x), static_cast<float>(entry.y), 0));
        MakeGamePiece(copy, entry.x, entry.y, fillYOffset, fillMoveTime);
    }
}

// Despite its name, prefab is an object already in the scene and not a template: it is moved,
// clipped and entered in the grid itself.
void Board::MakeGamePiece(engine::SceneObject* prefab, int x, int y, int falseYOffset, float moveTime) {
    if (!prefab || !IsWithinBounds(x, y)) return;
    GamePiece* piece = prefab->GetComponent<GamePiece>();
    if (!piece) {
        engine::Log::Warning("BOARD:  '" + prefab->Name() + "' has no GamePiece component");
        return;
    }
    piece->Init(this);
    ClipToCells(prefab);
    PlaceGamePiece(piece, x, y);
    // The piece already stands at its cell; this lifts it and lets it fall back. With y = 2 and an
    // offset of 10 it starts at height 12 and moves to 2 in moveTime. An offset of 0 makes it
    // appear in place.
    if (falseYOffset != 0) {
        prefab->SetPosition(engine::Vec3(static_cast<float>(x), static_cast<float>(y + falseYOffset), 0));
        piece->Move(x, y, moveTime);
    }
    prefab->SetParent(&Object(), true);
}

void Board::ClipToCells(engine::SceneObject* object) const {
    if (!clipPieces || !object) return;
    // Cell (x, y) is centred on world point (x, y): the cells cover -0.5 to width - 0.5.
    const engine::Vec2 min{-0.5f, -0.5f}, max{width - 0.5f, height - 0.5f};
    // Sprites on child objects are cut too. For a 7 x 9 board the rectangle runs from (-0.5, -0.5)
    // to (6.5, 8.5).
    for (engine::SpriteRenderer* sprite : object->GetComponentsInChildren<engine::SpriteRenderer>(true))
        sprite->ClipTo(min, max);
}

// Keeps three records in step: the object's position, the grid cell and the piece's own
// coordinates. Outside the board the grid is left alone while the other two are still set. A piece
// already entered in the cell is overwritten, not destroyed, so the cell should be empty
// beforehand.
void Board::PlaceGamePiece(GamePiece* gamePiece, int x, int y) {
    if (!gamePiece) {
        engine::Log::Warning("BOARD:  Invalid GamePiece!");
        return;
    }
    gamePiece->Object().SetPosition(engine::Vec3(static_cast<float>(x), static_cast<float>(y), 0));
    if (IsWithinBounds(x, y)) m_allGamePieces.At(x, y) = PieceRef(gamePiece);
    gamePiece->SetCoord(x, y);
}

engine::SceneObject* Board::GetRandomObject(
    const std::vector<engine::Ref<engine::SceneObject>>& objectArray) {
    if (objectArray.empty()) {
        engine::Log::Warning("BOARD:  GetRandomObject was given no templates");
        return nullptr;
    }
    // The index is valid only if Range leaves out its upper bound: five templates need 0 to 4.
    const int i = engine::Random::Range(0, static_cast<int>(objectArray.size()));
    engine::SceneObject* chosen = objectArray[static_cast<size_t>(i)].Get();
    if (!chosen)
        engine::Log::Warning("ERROR:  BOARD.GetRandomObject at index " + std::to_string(i) +
                             "does not contain a valid SceneEntity!");
    return chosen;
}

engine::SceneObject* Board::GetRandomGamePiece() {
    return GetRandomObject(gamePiecePrefabs);
}

engine::SceneObject* Board::GetRandomCollectible() {
    return GetRandomObject(collectiblePrefabs);
}

GamePiece* Board::FillRandomGamePieceAt(int x, int y, int falseYOffset, float moveTime) {
    if (!IsWithinBounds(x, y)) return nullptr;
    const engine::SceneObject* chosen = GetRandomObject(gamePiecePrefabs);
    if (!chosen) return nullptr;  // an empty template slot leaves the cell empty
    engine::SceneObject* copy = engine::Instantiate(*chosen, engine::Vec3(0, 0, 0));
    MakeGamePiece(copy, x, y, falseYOffset, moveTime);
    // Null when the template has no GamePiece component; MakeGamePiece has then logged a warning
    // and left the cell empty.
    return copy->GetComponent<GamePiece>();
}

GamePiece* Board::FillRandomCollectibleAt(int x, int y, int falseYOffset, float moveTime) {
    if (!IsWithinBounds(x, y)) return nullptr;
    const engine::SceneObject* chosen = GetRandomObject(collectiblePrefabs);
    if (!chosen) return nullptr;
    engine::SceneObject* copy = engine::Instantiate(*chosen, engine::Vec3(0, 0, 0));
    MakeGamePiece(copy, x, y, falseYOffset, moveTime);
    return copy->GetComponent<GamePiece>();
}

// Goes through the columns from left to right and up each one from the bottom, so on a fresh board
// a cell's left and lower neighbours are settled before it.
void Board::FillBoard(int falseYOffset, float moveTime) {
    constexpr int kMaxRetries = 100;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            // Skipping filled cells lets the same method serve set-up, where starting pieces
            // stand, and the refill after a clear.
            if (!IsWithinBounds(x, y) || Grid().At(x, y)) continue;
            const Tile* tile = m_allTiles.At(x, y).Get();
            if (tile && tile->tileType == TileType::Obstacle) continue;
            // Collectibles enter in the top row only. The row test comes first, so
            // CanAddCollectible makes its random draw just for top-row cells.
            if (y == height - 1 && CanAddCollectible()) {
                FillRandomCollectibleAt(x, y, falseYOffset, moveTime);
                ++collectibleCount;
                continue;
            }
            FillRandomGamePieceAt(x, y, falseYOffset, moveTime);
            // Replaces the new piece with another random one while it completes a line. After 100
            // redraws the last one stays even if it matches, so templates that cannot avoid a line
            // do not hang the fill.
            for (int retries = 0; retries < kMaxRetries && HasMatchOnFill(x, y, 3); ++retries) {
                ClearPieceAt(x, y);
                FillRandomGamePieceAt(x, y, falseYOffset, moveTime);
            }
        }
    }
}

// Looks left and down only, matching the order of FillBoard. Each direction is a separate run from
// (x, y): with minLength 3, a new piece at x = 4 matches when x = 3 and x = 2 share its colour,
// but not when just x = 3 and x = 5 do. Lines closed that way during a refill are left for the
// cascade's search of the whole board.
bool Board::HasMatchOnFill(int x, int y, int minLength) {
    return !FindMatches(x, y, engine::Vec2(-1, 0), minLength).empty() ||
           !FindMatches(x, y, engine::Vec2(0, -1), minLength).empty();
}

// The random number is drawn on each call, even when the other two tests then fail. A chance of
// 0.1 passes about one time in ten while the count is under its limit.
bool Board::CanAddCollectible() {
    const float r = engine::Random::Range(0.0f, 1.0f);
    return r <= chanceForCollectible && !collectiblePrefabs.empty() && collectibleCount < maxCollectibles;
}

// Goes by the grid's own size and not by width and height; a row outside it gives an empty list.
PieceList Board::FindCollectiblesAt(int row, bool clearedAtBottomOnly) {
    PieceList found;
    if (row < 0 || row >= m_allGamePieces.Height()) return found;
    for (int x = 0; x < m_allGamePieces.Width(); ++x) {
        const PieceRef& cell = m_allGamePieces.At(x, row);
        GamePiece* piece = cell.Get();
        if (!piece) continue;
        const auto* collectible = piece->Object().GetComponent<Collectible>();
        if (collectible && (!clearedAtBottomOnly || collectible->clearedAtBottom)) found.push_back(cell);
    }
    return found;
}

PieceList Board::FindAllCollectibles(bool clearedAtBottomOnly) {
    PieceUnion all;
    for (int row = 0; row < m_allGamePieces.Height(); ++row)
        all.AddAll(FindCollectiblesAt(row, clearedAtBottomOnly));
    return all.Take();
}

void Board::ClearPieceAt(int x, int y) {
    if (!IsWithinBounds(x, y)) return;
    PieceRef& cell = m_allGamePieces.At(x, y);
    // Taken before the cell is emptied, because cell refers to the grid entry itself.
    GamePiece* piece = cell.Get();
    cell = nullptr;
    if (piece) engine::Destroy(&piece->Object());
}

void Board::SetupCamera() {
    engine::Camera* camera = engine::Camera::Main();
    if (!camera) return;
    camera->Object().SetPosition(engine::Vec3((width - 1) * 0.5f, (height - 1) * 0.5f, -10));
    const int screenHeight = engine::Screen::Height();
    const float aspect = screenHeight > 0 ? static_cast<float>(engine::Screen::Width()) / screenHeight : 1.0f;
    const float verticalSize = height * 0.5f + borderSize;
    const float horizontalSize = (width * 0.5f + borderSize) / aspect;
    // The size is half the visible height, so the needed width is turned into a height through the
    // aspect and the larger need wins. For a 7 x 9 board with a border of 1 and an aspect of 0.5,
    // vertical is 4.5 + 1 = 5.5 and horizontal (3.5 + 1) / 0.5 = 9, so 9 is used.
    camera->orthographicSize = verticalSize > horizontalSize ? verticalSize : horizontalSize;
}

void Board::StartingObject::Reflect(engine::Reflector& r) {
    r.Field("prefab", prefab);
    r.Field("x", x);
    r.Field("y", y);
    r.Field("z", z);
}
