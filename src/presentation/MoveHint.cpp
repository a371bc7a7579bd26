#include "presentation/MoveHint.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "board/Board.h"
#include "board/GamePiece.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/EventSystem.h"
#include "game/GameManager.h"

using namespace engine;

void MoveHint::Reflect(Reflector& r) {
    r.Field("board", board);
    r.Field("delay", delay);
    r.Field("pulsePeriod", pulsePeriod);
    r.Field("sprite", sprite);
    r.Field("color", color);
    r.Field("drawInterval", drawInterval);
    r.Field("sortingOrder", sortingOrder);
}

void MoveHint::OnStart() {
    for (size_t i = 0; i < m_glows.size(); ++i) {
        SceneObject* glow = World::Current().CreateObject("HintGlow" + std::to_string(i + 1), &Object());
        auto* renderer = glow->AddComponent<SpriteRenderer>();
        renderer->sprite = sprite;
        renderer->sortingOrder = sortingOrder;
        renderer->pacedByOwner = true;  // the pulse asks for its own wake-ups
        glow->SetActive(false);
        m_glows[i] = Ref<SpriteRenderer>(renderer);
    }
}

Board* MoveHint::WatchedBoard() {
    if (!board) board = Ref<Board>(World::Current().FindObjectOfType<Board>());
    return board.Get();
}

// Play is idle while the board takes swaps, nothing is pressed (on it, or a booster dragged over
// it) and the level goes on.
bool MoveHint::Idle(Board& b) const {
    if (!b.PlayerInputEnabled() || b.isSwiping || b.isRefilling || b.ClickedTile()) return false;
    if (EventSystem::Of(World::Current()).PointerHeld()) return false;
    const GameManager* game = World::Current().FindObjectOfType<GameManager>();
    return !(game && game->IsGameOver());
}

void MoveHint::OnUpdate() {
    Board* b = WatchedBoard();
    if (!b || !Idle(*b)) {
        m_idle = 0;
        Hide();
        return;
    }
    m_idle += Time::DeltaTime();
    if (m_idle < delay) {
        // Nothing changes on screen until the hint shows: a resting window sleeps until then.
        if (Time::TimeScale() > 0) World::Current().WakeUpWithin((delay - m_idle) / Time::TimeScale());
        return;
    }
    if (!m_shown) {
        const std::optional<Move> move = FindMove(*b);
        if (!move) {
            m_idle = 0;  // nothing to show (an empty board before the level starts, a deadlock)
            return;
        }
        m_phase = 0;
        Show(*b, *move);
    }
    // A slow swell of light and size, starting from nothing.
    m_phase += Time::DeltaTime();
    const float period = pulsePeriod > 0 ? pulsePeriod : 1.0f;
    const float wave = 0.5f - 0.5f * std::cos(2 * std::numbers::pi_v<float> * m_phase / period);
    for (const auto& glow : m_glows)
        if (SpriteRenderer* r = glow.Get()) {
            r->color = Color(color.r, color.g, color.b, color.a * (0.25f + 0.75f * wave));
            const float size = 1.0f + 0.15f * wave;
            r->size = Vec2(size, size);
        }
    // The glows change with game time: a window that otherwise rests wakes to draw the next step.
    if (Time::TimeScale() > 0) World::Current().WakeUpWithin(drawInterval > 0 ? drawInterval : 1.0f / 30);
}

void MoveHint::Show(const Board& b, const Move& move) {
    const Vec3 origin = b.Object().Position();
    for (size_t i = 0; i < m_glows.size(); ++i)
        if (SpriteRenderer* r = m_glows[i].Get()) {
            r->Object().SetPosition(origin +
                                    Vec3(static_cast<float>(move[i].x), static_cast<float>(move[i].y), 0));
            r->Object().SetActive(true);
        }
    m_shown = move;
}

void MoveHint::Hide() {
    if (!m_shown) return;
    for (const auto& glow : m_glows)
        if (SpriteRenderer* r = glow.Get()) r->Object().SetActive(false);
    m_shown.reset();
}

namespace {

constexpr int kNoColour = -1;
constexpr int kColorBomb = -2;

// Whether the cell lies in a line of three or more of its colour.
bool InLine(const std::vector<int>& grid, int w, int h, int x, int y) {
    const int c = grid[static_cast<size_t>(x * h + y)];
    if (c < 0) return false;
    auto at = [&](int cx, int cy) {
        return cx >= 0 && cy >= 0 && cx < w && cy < h && grid[static_cast<size_t>(cx * h + cy)] == c;
    };
    int run = 1;
    for (int i = x - 1; at(i, y); --i) ++run;
    for (int i = x + 1; at(i, y); ++i) ++run;
    if (run >= 3) return true;
    run = 1;
    for (int i = y - 1; at(x, i); --i) ++run;
    for (int i = y + 1; at(x, i); ++i) ++run;
    return run >= 3;
}

}  // namespace

std::optional<MoveHint::Move> MoveHint::FindMove(const Board& b) {
    const int w = b.width, h = b.height;
    if (w <= 0 || h <= 0) return std::nullopt;
    // One flat copy of the colours, column by column; the swaps are tried on the copy.
    std::vector<int> grid(static_cast<size_t>(w * h), kNoColour);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            const GamePiece* p = b.PieceAt(x, y);
            if (!p) continue;
            if (b.IsColorBomb(p))
                grid[static_cast<size_t>(x * h + y)] = kColorBomb;
            else if (p->matchValue != MatchValue::None)
                grid[static_cast<size_t>(x * h + y)] = static_cast<int>(p->matchValue);
            else
                grid[static_cast<size_t>(x * h + y)] = kNoColour - 10;  // a piece that matches nothing
        }
    auto present = [&](int x, int y) { return grid[static_cast<size_t>(x * h + y)] != kNoColour; };
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (!present(x, y)) continue;
            const Cell neighbours[] = {{x + 1, y}, {x, y + 1}};
            for (const Cell& n : neighbours) {
                if (n.x >= w || n.y >= h || !present(n.x, n.y)) continue;
                int& a = grid[static_cast<size_t>(x * h + y)];
                int& c = grid[static_cast<size_t>(n.x * h + n.y)];
                if (a == kColorBomb || c == kColorBomb) return Move{Cell{x, y}, n};
                std::swap(a, c);
                const bool lines = InLine(grid, w, h, x, y) || InLine(grid, w, h, n.x, n.y);
                std::swap(a, c);
                if (lines) return Move{Cell{x, y}, n};
            }
        }
    return std::nullopt;
}
