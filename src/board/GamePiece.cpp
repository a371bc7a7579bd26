/*
 * Holds a piece's cell and colour and slides it across the board. Move starts a routine that eases
 * the position frame by frame and, on arrival, hands the piece to the board, which Init must have
 * supplied. Changes of colour or cell, and destruction, mark the board's grid stale.
 */
#include "board/GamePiece.h"

#include <algorithm>
#include <cmath>

#include "board/Board.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

void GamePiece::Reflect(engine::Reflector& r) {
    r.Field("interpolation", interpolation);
    r.Field("matchValue", matchValue);
    r.Field("scoreValue", scoreValue);
    r.Field("clearSound", clearSound);
}

void GamePiece::Init(Board* board) {
    m_board = engine::Ref<Board>(board);
}

void GamePiece::SetCoord(int x, int y) {
    xIndex = x;
    yIndex = y;
    ColourOrCellChanged();
}

void GamePiece::OnDestroy() {
    ColourOrCellChanged();
}

void GamePiece::ColourOrCellChanged() {
    if (Board* board = m_board.Get()) board->AllGamePieces().MarkStale();
}

// A call during a running move is dropped, not queued, so callers wait for IsMoving to turn false
// first.
void GamePiece::Move(int destX, int destY, float timeToMove) {
    if (m_isMoving) return;
    StartRoutine(
        MoveRoutine(engine::Vec3(static_cast<float>(destX), static_cast<float>(destY), 0), timeToMove));
}

// Each curve maps 0 to 0 and 1 to 1; at t = 0.5 EaseOut gives about 0.71, EaseIn about 0.29 and
// SmoothStep 0.5.
float GamePiece::Ease(InterpType interpolation, float t) {
    constexpr float kPi = 3.1415927f;
    switch (interpolation) {
        case InterpType::EaseOut:
            return std::sin(t * kPi * 0.5f);
        case InterpType::EaseIn:
            return 1 - std::cos(t * kPi * 0.5f);
        case InterpType::SmoothStep:
            return t * t * (3 - 2 * t);
        case InterpType::SmootherSep:
            return t * t * t * (t * (t * 6 - 15) + 10);
        case InterpType::Linear:
        default:
            return t;
    }
}

engine::Routine GamePiece::MoveRoutine(engine::Vec3 destination, float timeToMove) {
    const engine::Vec3 startPosition = Object().Position();
    float elapsedTime = 0;
    m_isMoving = true;
    while (true) {
        // Arrival is tested before each step, so a piece already at its destination is placed at
        // once, without waiting a frame.
        if (engine::Vec3::Distance(Object().Position(), destination) < 0.01f) {
            if (Board* board = m_board.Get())
                board->PlaceGamePiece(this, static_cast<int>(destination.x), static_cast<int>(destination.y));
            break;
        }
        elapsedTime += engine::Time::DeltaTime();
        // A move of no duration arrives at once instead of dividing by zero.
        float t = timeToMove > 0 ? std::clamp(elapsedTime / timeToMove, 0.0f, 1.0f) : 1.0f;
        t = Ease(interpolation, t);
        Object().SetPosition(startPosition + (destination - startPosition) * t);
        co_await engine::NextFrame{};
    }
    // Lowered only after PlaceGamePiece, so whoever waits for the move to end finds the placement
    // done.
    m_isMoving = false;
}

void GamePiece::ChangeColor(GamePiece* pieceToMatch) {
    if (!pieceToMatch) return;
    auto* theirs = pieceToMatch->GetComponent<engine::SpriteRenderer>();
    auto* mine = GetComponent<engine::SpriteRenderer>();
    if (theirs && mine) mine->color = theirs->color;
    matchValue = pieceToMatch->matchValue;
    ColourOrCellChanged();
}
