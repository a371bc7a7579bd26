#pragma once
// MoveHint: after a while without a swap during play, a glow pulses gently over the two pieces of
// one available move; it goes as soon as the player touches the board. It draws an overlay of its
// own: it never moves a piece and never draws from the game's random numbers.

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

class Board;

class MoveHint : public engine::Component {
  public:
    /// A board cell.
    struct Cell {
        int x = 0;
        int y = 0;
        bool operator==(const Cell&) const = default;
    };
    using Move = std::array<Cell, 2>;

    /// The board to watch; the scene's board when not set.
    engine::Ref<Board> board;
    /// Seconds of play without a swap before the hint shows.
    float delay = 5;
    /// Seconds of one pulse.
    float pulsePeriod = 1.2f;
    /// The glow drawn over each of the two pieces.
    engine::AssetRef<engine::Sprite> sprite;
    engine::Color color{1, 1, 1, 0.85f};
    /// Real seconds between two drawings of the pulse while nothing else on screen moves (a
    /// resting window wakes this often to draw it).
    float drawInterval = 1.0f / 30;
    /// Drawn above the pieces and below the effects.
    int sortingOrder = 15;

    void Reflect(engine::Reflector& r) override;
    /// First activation: makes the two hidden glows.
    void OnStart() override;
    /// Counts idle play time and shows, pulses or hides the glows.
    void OnUpdate() override;

    /// Whether the glows show.
    bool Showing() const { return m_shown.has_value(); }
    /// The move the glows show, if any.
    const std::optional<Move>& Shown() const { return m_shown; }
    /// The first swap (columns from the left, rows from the bottom; right before up) that lines
    /// up three of a colour or moves a colour bomb; none when the board offers no swap.
    static std::optional<Move> FindMove(const Board& board);

  private:
    Board* WatchedBoard();
    bool Idle(Board& b) const;
    void Hide();
    void Show(const Board& b, const Move& move);

    std::array<engine::Ref<engine::SpriteRenderer>, 2> m_glows;
    std::optional<Move> m_shown;
    float m_idle = 0;
    float m_phase = 0;
};
