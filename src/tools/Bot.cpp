#include "tools/Bot.h"

#include <algorithm>
#include <vector>

#include "board/Board.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Event.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"
#include "presentation/MessageWindowBase.h"
#include "presentation/RectXformMover.h"
#include "tools/BoardWatch.h"
#include "tools/StateDump.h"

namespace {

/// Whether a click of the button calls BeginGame (the level's Start button).
bool StartsTheLevel(const engine::Button& button) {
    for (const engine::EventCall& call : button.onClick.calls)
        if (call.method == "BeginGame") return true;
    return false;
}

}  // namespace

bool Bot::LevelIsOver() {
    // Held across frames: a lookup by type costs a scan of every component in a frame that made
    // or destroyed one (most frames of a cascade); the reference empties when the scene goes.
    if (!manager_) manager_ = engine::Ref<GameManager>(world_.FindObjectOfType<GameManager>());
    return manager_ && manager_->IsGameOver();
}

bool Bot::ResultShown() const {
    for (const MessageWindowBase* window : world_.FindObjectsOfType<MessageWindowBase>()) {
        const auto* mover = window->GetComponent<RectXformMover>();
        if (StateDump::IsShown(window->Object()) && !(mover && mover->IsMoving())) return true;
    }
    return false;
}

bool Bot::Reachable(engine::Vec2 world) const {
    const engine::Vec2 screen = engine::EventSystem::WorldToScreen(world);
    if (screen.x < 0 || screen.y < 0 || screen.x > engine::Screen::Width() ||
        screen.y > engine::Screen::Height())
        return false;
    return !engine::EventSystem::Of(world_).RaycastUI(screen);
}

void Bot::Update() {
    world_.MakeCurrent();
    justSettled_ = false;
    if (!board_) board_ = engine::Ref<Board>(world_.FindObjectOfType<Board>());
    Board* board = board_.Get();
    switch (phase_) {
        case Phase::Starting:
            Start(board);
            break;
        case Phase::Playing:
            if (board) Play(*board);
            break;
        case Phase::Ending:
            // A swap released before the end may still be clearing: it counts once it refills.
            if (board && gestureStep_ == 3) FinishGesture(*board);
            // The result comes once the board has settled and a message window has slid on.
            if (!board || (BoardWatch::IsIdle(*board) && !board->isRefilling)) {
                if (ResultShown() || ++resultWait_ > kResultWaitFrames) phase_ = Phase::Done;
            }
            break;
        case Phase::Done:
            break;
    }
}

void Bot::Start(Board* board) {
    auto& events = engine::EventSystem::Of(world_);
    if (startHeld_) {  // finish the press begun last frame
        events.PointerUp(startPoint_);
        startHeld_ = false;
        startCooldown_ = kStartRetryFrames;
        return;
    }
    if (board && BoardWatch::HasPieces(*board)) {
        phase_ = Phase::Playing;
        startTime_ = engine::Time::TimeSinceStart();
        Play(*board);
        return;
    }
    if (startCooldown_ > 0) {
        --startCooldown_;
        return;
    }
    if (PressStart()) ++startPresses_;
}

bool Bot::PressStart() {
    auto& events = engine::EventSystem::Of(world_);
    for (engine::Button* button : world_.FindObjectsOfType<engine::Button>()) {
        if (!button->interactable || !button->Enabled() || !StartsTheLevel(*button)) continue;
        const auto centre = engine::EventSystem::ScreenCenterOf(button->Object());
        // Only a button on the screen that the pointer reaches (nothing covers it) can be pressed.
        if (!centre || centre->x < 0 || centre->y < 0 || centre->x > engine::Screen::Width() ||
            centre->y > engine::Screen::Height())
            continue;
        engine::Graphic* hit = events.RaycastUI(*centre);
        if (!hit || !hit->Object().IsDescendantOf(&button->Object())) continue;
        // A player waits for a sliding window to come to rest before pressing its button.
        const bool still = centre->x == lastStartCentre_.x && centre->y == lastStartCentre_.y;
        lastStartCentre_ = *centre;
        stillFrames_ = still ? stillFrames_ + 1 : 0;
        if (stillFrames_ < kStillFrames) return false;
        events.PointerDown(*centre);
        startPoint_ = *centre;
        startHeld_ = true;
        return true;
    }
    return false;
}

void Bot::Play(Board& board) {
    if (LevelIsOver()) {
        // A press still held is let go (the board refuses swaps now); a released swap stays
        // watched, since the swap that ends a level is often the one still clearing.
        if (gestureStep_ == 1 || gestureStep_ == 2) {
            engine::EventSystem::Of(world_).PointerUpAtWorld(to_);
            gestureStep_ = 0;
        }
        endTime_ = engine::Time::TimeSinceStart();
        phase_ = Phase::Ending;
        return;
    }
    busyFrames_ = BoardWatch::TakesInput(board) ? 0 : busyFrames_ + 1;
    auto& events = engine::EventSystem::Of(world_);
    switch (gestureStep_) {
        case 1:
            events.PointerMoveAtWorld(to_);
            gestureStep_ = 2;
            return;
        case 2:
            events.PointerUpAtWorld(to_);
            gestureStep_ = 3;
            waited_ = 0;
            answered_ = refilled_ = false;
            return;
        case 3:
            FinishGesture(board);
            if (gestureStep_ != 0) return;
            break;
        default:
            break;
    }
    // Act as soon as the board takes a swap, even while refilled pieces still drop into place;
    // the best swap whose cells the pointer reaches (a window may still cover part of the board).
    if (!BoardWatch::TakesInput(board)) return;
    // While the board stays covered, look again only every few frames.
    if (coveredFrames_ > 0 && coveredFrames_ % kCoveredRecheckFrames != 0) {
        ++coveredFrames_;
        return;
    }
    std::vector<Move> moves = MoveFinder::Moves(BoardView::Of(board));
    std::stable_sort(moves.begin(), moves.end(), MoveFinder::Better);
    const Move* chosen = nullptr;
    for (const Move& m : moves) {
        from_ = BoardWatch::CellPoint(board, m.x1, m.y1);
        to_ = BoardWatch::CellPoint(board, m.x2, m.y2);
        if (Reachable(from_) && Reachable(to_)) {
            chosen = &m;
            break;
        }
    }
    // None: the board shuffles itself after a cascade, or a window covers the board.
    coveredFrames_ = (!chosen && !moves.empty()) ? coveredFrames_ + 1 : 0;
    if (!chosen) return;
    events.PointerDownAtWorld(from_);
    gestureStep_ = 1;
    ++gestures_;
}

void Bot::FinishGesture(Board& board) {
    ++waited_;
    if (board.isSwiping || board.isRefilling) answered_ = true;
    // A swap that makes the board refill has cleared pieces: it counts from then on, so a level
    // that ends during its cascade still counts it.
    if (board.isRefilling && !refilled_) {
        refilled_ = true;
        ++clearingSwaps_;
    }
    if (answered_ ? BoardWatch::TakesInput(board) : waited_ > kAnswerFrames) {
        gestureStep_ = 0;
        justSettled_ = refilled_;
    }
}
