#pragma once
// GamePiece: an ordinary coloured piece of the board. It knows its home cell and its colour and
// slides between cells with one of five easing curves, entering itself in the board's grid when
// it arrives. Bomb and Collectible derive from it.

#include <cstdint>

#include "board/BoardEnums.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Enum.h"
#include "engine/render/SpriteRenderer.h"

class Board;
class PieceUnion;

class GamePiece : public engine::Component {
  public:
    using Requires = engine::RequiredComponents<engine::SpriteRenderer>;

    /// The easing of a move.
    enum class InterpType : int32_t { Linear = 0, EaseOut, EaseIn, SmoothStep, SmootherSep };
    friend ENGINE_ENUM(InterpType, Linear, EaseOut, EaseIn, SmoothStep, SmootherSep)

        int xIndex = 0;
    int yIndex = 0;
    InterpType interpolation = InterpType::SmootherSep;
    MatchValue matchValue = MatchValue::Yellow;
    int scoreValue = 20;
    engine::AssetRef<engine::AudioClip> clearSound;

    void Reflect(engine::Reflector& r) override;

    /// Gives the piece to a board (its arrivals enter that board's grid).
    void Init(Board* board);
    /// Sets the recorded home cell.
    void SetCoord(int x, int y);
    /// Slides the piece to the cell over `timeToMove` seconds; dropped while a move runs.
    void Move(int destX, int destY, float timeToMove);
    /// Takes the sprite colour and the colour value of another piece.
    void ChangeColor(GamePiece* pieceToMatch);
    /// A destroyed piece leaves its board's colour plane.
    void OnDestroy() override;
    /// Tells the board's colour plane that this piece's colour or recorded cell changed in place.
    void ColourOrCellChanged();

    /// Whether a move routine runs.
    bool IsMoving() const { return m_isMoving; }
    Board* GetBoard() const { return m_board.Get(); }

    /// The eased value of t (0..1) for an easing curve; unknown values ease linearly.
    static float Ease(InterpType interpolation, float t);

  private:
    friend class PieceUnion;
    friend class PieceScan;

    engine::Routine MoveRoutine(engine::Vec3 destination, float timeToMove);

    engine::Ref<Board> m_board;
    bool m_isMoving = false;
    // Scratch stamps of the board's linear list operations (see PieceList.h).
    uint64_t m_listMark = 0;
    uint64_t m_scanMark = 0;
};
