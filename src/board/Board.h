#pragma once
// Board: the match-3 playing field of a game scene. It owns a grid of tiles and a grid of pieces
// and carries the whole board play: set-up and random fill, match finding, the player's swaps
// and the bombs they leave, the clearing cascade with collapse and refill, and the deadlock
// shuffle (with its BoardDeadlock and BoardShuffler companions).

#include <string>
#include <vector>

#include "board/BoardDeadlock.h"
#include "board/BoardEnums.h"
#include "board/BoardShuffler.h"
#include "board/PieceList.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

class GamePiece;
class Tile;
class ParticleManager;
class ClearFeedback;

class Board : public engine::Component {
  public:
    using Requires = engine::RequiredComponents<BoardDeadlock, BoardShuffler>;

    /// A tile or piece that a level places before the random fill.
    struct StartingObject {
        engine::Ref<engine::SceneObject> prefab;
        int x = 0;
        int y = 0;
        int z = 0;  // depth of a starting tile; ignored for starting pieces
        void Reflect(engine::Reflector& r);
    };

    /// The largest width and height (the shipped levels are at most 9 x 9). A board outside
    /// 1 .. kMaxSide is refused with an error at its first activation and stays empty.
    static constexpr int kMaxSide = 128;

    // Scene-set fields, in declared order. ------------------------------------------------------
    int width = 0;
    int height = 0;
    int borderSize = 0;
    engine::Ref<engine::SceneObject> tileNormalPrefab;
    engine::Ref<engine::SceneObject> tileObstaclePrefab;
    std::vector<engine::Ref<engine::SceneObject>> gamePiecePrefabs;
    std::vector<engine::Ref<engine::SceneObject>> adjacentBombPrefabs;
    std::vector<engine::Ref<engine::SceneObject>> columnBombPrefabs;
    std::vector<engine::Ref<engine::SceneObject>> rowBombPrefabs;
    engine::Ref<engine::SceneObject> colorBombPrefab;
    int maxCollectibles = 3;
    int collectibleCount = 0;
    float chanceForCollectible = 0.1f;
    std::vector<engine::Ref<engine::SceneObject>> collectiblePrefabs;
    float swapTime = 0.3f;
    std::vector<StartingObject> startingTiles;
    std::vector<StartingObject> startingGamePieces;
    int fillYOffset = 10;
    float fillMoveTime = 0.5f;
    /// When set, the pieces and bombs the board makes are drawn only inside its cells, so pieces
    /// dropping in from above never show over what lies around the board.
    bool clipPieces = false;
    /// When set, a tap (press and release on one tile) selects its piece, drawn with
    /// `selectionSprite`; a tap on a neighbour of the selected piece swaps the two, a tap on the
    /// same piece clears the selection and a tap on any other moves it there; a tap on the neighbour
    /// while a swap or cascade runs keeps the selection. Drags are unchanged.
    bool tapToSwap = false;
    engine::AssetRef<engine::Sprite> selectionSprite;
    engine::Color selectionColor{1, 1, 1, 1};
    /// True while the clear-and-refill cascade runs (read by the game manager and boosters).
    bool isRefilling = false;
    /// True while a swap is in progress.
    bool isSwiping = false;

    void Reflect(engine::Reflector& r) override;
    /// First activation: allocates the grids and finds the collaborators.
    void OnStart() override;

    // Set-up (grid and fill). -------------------------------------------------------------------
    /// Makes the tiles, places the starting pieces and fills the board; once per level.
    void SetupBoard();
    /// Enters a piece in the grid at (x, y) and puts it there on screen.
    void PlaceGamePiece(GamePiece* gamePiece, int x, int y);
    /// Frames the board with the main camera (no operation calls it).
    void SetupCamera();
    /// With `clipPieces` set: cuts the drawing of the object's sprites to the board's cells.
    void ClipToCells(engine::SceneObject* object) const;
    bool IsWithinBounds(int x, int y) const;
    void SetupTiles();
    void SetupGamePieces();
    void MakeTile(const engine::SceneObject* prefab, int x, int y, int z = 0);
    void MakeGamePiece(engine::SceneObject* prefab, int x, int y, int falseYOffset = 0,
                       float moveTime = 0.1f);
    engine::SceneObject* GetRandomObject(const std::vector<engine::Ref<engine::SceneObject>>& objectArray);
    engine::SceneObject* GetRandomGamePiece();
    engine::SceneObject* GetRandomCollectible();
    GamePiece* FillRandomGamePieceAt(int x, int y, int falseYOffset = 0, float moveTime = 0.1f);
    GamePiece* FillRandomCollectibleAt(int x, int y, int falseYOffset = 0, float moveTime = 0.1f);
    void FillBoard(int falseYOffset = 0, float moveTime = 0.1f);
    bool HasMatchOnFill(int x, int y, int minLength = 3);
    bool CanAddCollectible();
    PieceList FindCollectiblesAt(int row, bool clearedAtBottomOnly = false);
    PieceList FindAllCollectibles(bool clearedAtBottomOnly = false);
    /// Empties the cell and destroys its piece: no score, no effect.
    void ClearPieceAt(int x, int y);

    // Match finding (read the grid only). --------------------------------------------------------
    /// The run of one colour from a cell in one direction, or an empty list when shorter than
    /// minLength.
    PieceList FindMatches(int startX, int startY, engine::Vec2 searchDirection, int minLength = 3);
    PieceList FindVerticalMatches(int startX, int startY, int minLength = 3);
    PieceList FindHorizontalMatches(int startX, int startY, int minLength = 3);
    /// The horizontal then the vertical line through (x, y), each when at least minLength long.
    PieceList FindMatchesAt(int x, int y, int minLength = 3);
    /// The union of the lines through the recorded cells of the listed pieces.
    PieceList FindMatchesAt(const PieceList& gamePieces, int minLength = 3);
    /// Every piece that lies in a line of three or more, x outer, y inner.
    PieceList FindAllMatches();
    bool IsCornerMatch(const PieceList& gamePieces) const;
    MatchValue FindMatchValue(const PieceList& gamePieces) const;
    PieceList FindAllMatchValue(MatchValue mValue) const;
    bool IsColorBomb(const GamePiece* gamePiece) const;
    engine::SceneObject* FindGamePieceByMatchValue(
        const std::vector<engine::Ref<engine::SceneObject>>& gamePiecePrefabs, MatchValue matchValue) const;
    // Debug tints of the tiles under matched pieces (no flow of the game uses them).
    void HighlightTileOff(int x, int y);
    void HighlightTileOn(int x, int y, engine::Color col);
    void HighlightMatchesAt(int x, int y);
    void HighlightMatches();
    void HighlightPieces(const PieceList& gamePieces);

    // Gestures, swaps and bombs. ----------------------------------------------------------------
    /// A press on a tile: it becomes the held tile unless one is held.
    void ClickTile(Tile* tile);
    /// Entering a tile while pressed: a neighbour of the held tile becomes the target.
    void DragToTile(Tile* tile);
    /// The release: swaps the held tile and the target when both are set; with `tapToSwap`, a
    /// release on the pressed tile alone is a tap on it.
    void ReleaseTile();
    /// The pointer pressed on a tile is let go away from it: the release is no tap.
    void PointerLeftPressedTile() {
        if (m_clickedTile) m_pointerLeftClickedTile = true;
    }
    /// A tap on a tile with `tapToSwap`: selects, swaps with the selection, moves or clears it.
    void TapTile(Tile* tile);
    /// Drops the tap selection and hides its marker (the level is over).
    void ClearSelection() { SelectTile(nullptr); }
    bool IsNextTo(const Tile* start, const Tile* end) const;
    void SwitchTiles(Tile* clickedTile, Tile* targetTile);
    engine::SceneObject* DropBomb(int x, int y, engine::Vec2 swapDirection, const PieceList& gamePieces);
    engine::SceneObject* MakeBomb(const engine::SceneObject* prefab, int x, int y);
    /// Replaces the piece at (x, y) with a colour bomb at once (the colour-bomb booster).
    void MakeColorBombBooster(int x, int y);
    /// The pieces a colour bomb in the swapped pair takes: every piece of its partner's colour
    /// (the bomb takes that colour), every piece when both are colour bombs, none without one.
    /// Unless `clearNonBlockers`, collectibles are left out, and nothing is taken when the
    /// partner is one.
    PieceList ProcessColorBombs(GamePiece* clickedPiece, GamePiece* targetPiece,
                                bool clearNonBlockers = false);

    // Clearing, collapse and refill. ------------------------------------------------------------
    /// Clears the piece at (x, y) and runs the whole cascade (the remove-one-piece booster).
    void ClearAndRefillBoard(int x, int y);
    void ClearAndRefillBoard(const PieceList& gamePieces);
    void ActivateBomb(engine::SceneObject* bomb);
    void ClearPieceAt(const PieceList& gamePieces, const PieceList& bombedPieces);
    void ClearBoard();
    void BreakTileAt(int x, int y);
    void BreakTileAt(const PieceList& gamePieces);
    PieceList GetRowPieces(int row) const;
    PieceList GetColumnPieces(int column) const;
    PieceList GetAdjacentPieces(int x, int y, int offset = 1) const;
    PieceList GetBombedPieces(const PieceList& gamePieces);
    PieceList RemoveCollectibles(const PieceList& bombedPieces);
    PieceList CollapseColumn(int column, float collapseTime = 0.1f);
    PieceList CollapseColumn(const PieceList& gamePieces);
    PieceList CollapseColumn(const std::vector<int>& columnsToCollapse);
    std::vector<int> GetColumns(const PieceList& gamePieces) const;
    bool IsCollapsed(const PieceList& gamePieces) const;

    // Deadlock and shuffle. ---------------------------------------------------------------------
    /// Runs the deadlock test (its only visible effect is the log line). A scene control.
    void TestDeadlock();
    /// Shuffles the board when input is enabled. A scene control.
    void ShuffleBoard();
    void FillBoardFromList(const PieceList& gamePieces);

    // Routines (started by the operations above; public so tests can await them). -------------
    engine::Routine SwitchTilesRoutine(engine::Ref<Tile> clickedTile, engine::Ref<Tile> targetTile);
    engine::Routine ClearAndRefillBoardRoutine(PieceList gamePieces);
    engine::Routine ClearAndCollapseRoutine(PieceList gamePieces);
    engine::Routine RefillRoutine();
    engine::Routine ShuffleBoardRoutine();

    // State, read-only. -------------------------------------------------------------------------
    const PieceGrid& AllGamePieces() const { return m_allGamePieces; }
    PieceGrid& AllGamePieces() { return m_allGamePieces; }
    const TileGrid& AllTiles() const { return m_allTiles; }
    /// The piece entered at (x, y), or nullptr (also outside the grid).
    GamePiece* PieceAt(int x, int y) const;
    Tile* TileAt(int x, int y) const;
    bool PlayerInputEnabled() const { return m_playerInputEnabled; }
    int ScoreMultiplier() const { return m_scoreMultiplier; }
    Tile* ClickedTile() const { return m_clickedTile.Get(); }
    Tile* TargetTile() const { return m_targetTile.Get(); }
    /// The tile a tap selected (with `tapToSwap`), or nullptr.
    Tile* SelectedTile() const { return m_selectedTile.Get(); }
    /// The marker drawn over the selected piece, or nullptr before the first selection.
    engine::SceneObject* SelectionMarker() const { return m_selectionMarker.Get(); }
    engine::SceneObject* ClickedTileBomb() const { return m_clickedTileBomb.Get(); }
    engine::SceneObject* TargetTileBomb() const { return m_targetTileBomb.Get(); }
    ParticleManager* GetParticleManager() const;

  private:
    /// The grid for reading: no writable access, so the colour plane stays as it is.
    const PieceGrid& Grid() const { return m_allGamePieces; }
    void FirstActivation();
    /// Logs one error (or warning) for each setting that leaves the board unable to fill or the
    /// level unable to end, naming the scene file; a size past the limits empties the board.
    void CheckSettings();
    /// Appends the lines through (x, y) to a union being built (the fast single-cell query).
    void AppendMatchesAt(int x, int y, int minLength, PieceUnion& out);
    bool PiecesMoving(const engine::Ref<GamePiece>& a, const engine::Ref<GamePiece>& b) const;
    bool ColumnsMoving(const std::vector<int>& columns) const;
    bool AnyMoving(const PieceList& pieces) const;
    void CollapseColumnInto(int column, float collapseTime, PieceUnion& moved);

    // Reports to the level's managers and effects (each skipped when its receiver is absent).
    bool GameIsOver() const;
    void ReportMoveUsed();
    void ReportCleared(GamePiece* piece, int bonus);
    void PlayBonusSound();
    void ClearPieceFX(int x, int y);
    void BombFX(int x, int y);
    void BreakTileFX(int breakableValue, int x, int y);
    /// Tells the scene's clear feedback (when it has one) what one clearing pass took.
    void ReportPass(const PieceList& cleared, int bonus, bool bombWentOff);
    void FindParticleManager();

    engine::Ref<engine::SceneObject> m_clickedTileBomb;
    engine::Ref<engine::SceneObject> m_targetTileBomb;
    TileGrid m_allTiles;
    PieceGrid m_allGamePieces;
    engine::Ref<Tile> m_clickedTile;
    engine::Ref<Tile> m_targetTile;
    // Tap to swap: the selected tile and its marker; whether the pointer has entered another tile
    // since the press (then the release is no tap).
    engine::Ref<Tile> m_selectedTile;
    engine::Ref<engine::SceneObject> m_selectionMarker;
    bool m_pointerLeftClickedTile = false;
    void SelectTile(Tile* tile);
    bool m_playerInputEnabled = true;
    engine::Ref<ParticleManager> m_particleManager;
    engine::Ref<ClearFeedback> m_clearFeedback;
    int m_scoreMultiplier = 0;
    // Cascades running now: the shuffle starts one beside the cascade that ran it, and input
    // comes back only when the last of them ends.
    int m_cascadesRunning = 0;
    engine::Ref<BoardDeadlock> m_boardDeadlock;
    engine::Ref<BoardShuffler> m_boardShuffler;
    bool m_activated = false;

    // Scratch of the fast whole-board query, reused between calls so it allocates nothing but
    // its result: the cells taken, in order. Boards up to kMaskBits on a side keep one mask word
    // per row and per column.
    static constexpr int kMaskBits = 64;
    std::vector<int> m_order;
};
