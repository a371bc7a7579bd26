/*
 * Lets the player arm an icon, drag it over the board and drop it on a tile to fire an effect.
 * EnableBooster keeps the armed flag, the shared ActiveBooster slot, the icon's colour and the
 * shared label in step. The drag handlers act only while CanDrag holds: OnDrag records the tile
 * under the pointer and OnEndDrag invokes boostEvent. The effect called by that event reads the
 * recorded tile and reports through m_effectApplied whether a charge is to be spent.
 */
#include "game/Booster.h"

#include <string>

#include "board/Board.h"
#include "board/Tile.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"

using namespace engine;

void Booster::Reflect(Reflector& r) {
    r.Field("instructionsText", instructionsText);
    r.Field("instructions", instructions);
    r.Field("isEnabled", isEnabled);
    r.Field("isDraggable", isDraggable);
    r.Field("isLocked", isLocked);
    r.Field("canvasGroups", canvasGroups);
    r.Field("boostEvent", boostEvent);
    r.Field("boostTime", boostTime);
    r.Field("charges", charges);
    r.Field("chargesBadge", chargesBadge);
    r.Field("chargesText", chargesText);
    r.Method("EnableBooster", &Booster::EnableBooster);
    r.Method("ToggleBooster", &Booster::ToggleBooster);
    r.Method("RemoveOneGamePiece", &Booster::RemoveOneGamePiece);
    r.Method("DropColorBomb", &Booster::DropColorBomb);
    r.Method("AddTime", &Booster::AddTime);
}

void Booster::OnCreate() {
    m_image = Ref<Image>(Object().GetComponent<Image>());
    m_rectXform = Ref<RectTransform>(Object().Rect());
    m_board = Ref<Board>(World::Current().FindObjectOfType<Board>());
}

void Booster::OnStart() {
    // Going through EnableBooster, not just the flag, also greys the icon, and it overrides an
    // isEnabled value set in the scene.
    EnableBooster(false);
    RefreshBadge();
}

void Booster::EnableBooster(bool state) {
    if (IsUsedUp()) state = false;
    isEnabled = state;
    Ref<SceneObject>& active = ActiveBooster.Get();
    if (state) {
        // Each other booster re-enters EnableBooster with false, a path that never comes back
        // here, so the recursion is one level deep.
        DisableOtherBoosters();
        active = Ref<SceneObject>(&Object());
        if (Image* image = m_image.Get()) image->color = Color{1, 1, 1, 1};
    } else {
        // Only the holder empties the slot, so disarming an idle booster leaves the armed one in
        // place.
        if (active.Get() == &Object()) active = nullptr;
        // Used up: dimmer and half see-through, so it reads as spent rather than just disarmed.
        if (Image* image = m_image.Get())
            image->color = IsUsedUp() ? Color{0.35f, 0.35f, 0.35f, 0.5f} : Color{0.5f, 0.5f, 0.5f, 1};
    }
    if (Text* label = instructionsText.Get()) {
        // Visibility follows the slot, not state: if A is armed and B is disarmed, the label stays
        // up with A's text.
        label->Object().SetActive(static_cast<bool>(active));
        if (active.Get() == &Object()) label->text = instructions;
    }
}

void Booster::ToggleBooster() {
    EnableBooster(!isEnabled);
}

void Booster::DisableOtherBoosters() {
    for (Booster* other : World::Current().FindObjectsOfType<Booster>())
        if (other != this) other->EnableBooster(false);
}

void Booster::EnableCanvasGroups(bool state) {
    for (const Ref<CanvasGroup>& group : canvasGroups)
        if (group) group->blocksRaycasts = state;
}

void Booster::OnBeginDrag(const PointerEvent&) {
    if (!CanDrag()) return;
    RectTransform* rect = m_rectXform.Get();
    m_startPosition = rect ? rect->WorldPosition() : Object().Position();
    EnableCanvasGroups(false);
}

void Booster::OnDrag(const PointerEvent& e) {
    Camera* camera = Camera::Main();
    RectTransform* rect = m_rectXform.Get();
    if (!CanDrag() || !camera) return;
    Vec3 world = camera->ScreenToWorldPoint(e.screenPosition);
    // With a rectangle, world is replaced by the point on the rectangle's plane; the plain camera
    // conversion serves an icon without one.
    if (rect)
        RectTransformUtility::ScreenPointToWorldPointInRectangle(*rect, e.screenPosition, camera, world);
    MoveIconTo(world);
    Collider2D* hit = Physics2D::OverlapPoint(world.XY());
    // Every drag event replaces the target, so moving off a tile empties it and a drop there does
    // nothing.
    m_tileTarget = Ref<Tile>(hit ? hit->Object().GetComponent<Tile>() : nullptr);
}

void Booster::OnEndDrag(const PointerEvent&) {
    if (!CanDrag()) return;
    // The icon returns and the groups catch the pointer again before the checks below, so a
    // refused drop is tidied up too.
    MoveIconTo(m_startPosition);
    EnableCanvasGroups(true);
    // A refill or a swap under way holds the pieces it moves: a drop then would remove or
    // replace one of them and break the board's grids, so it is refused (and uses no charge).
    if (m_board && (m_board->isRefilling || m_board->isSwiping)) return;
    if (!m_tileTarget) return;
    // Cleared right before the event, so an effect from an earlier drop cannot cost a charge now.
    m_effectApplied = false;
    boostEvent.Invoke();
    // Unlimited charges (-1) fail the test and stay -1. A last charge goes from 1 to 0 before
    // EnableBooster runs below, so the icon takes its used-up look at once.
    if (m_effectApplied && charges > 0) {
        --charges;
        RefreshBadge();
    }
    EnableBooster(false);
    m_tileTarget = nullptr;
    ActiveBooster.Get() = nullptr;
}

void Booster::MoveIconTo(Vec3 world) {
    if (RectTransform* rect = m_rectXform.Get()) {
        rect->SetWorldPosition(world);
    } else {
        Object().SetPosition(world);
    }
}

void Booster::RefreshBadge() {
    // Zero counts as limited, so a spent booster still shows its badge with "0".
    const bool limited = charges >= 0;
    if (SceneObject* badge = chargesBadge.Get()) badge->SetActive(limited);
    if (Text* label = chargesText.Get()) {
        label->Object().SetActive(limited);
        if (limited) label->text = std::to_string(charges);
    }
}

void Booster::RemoveOneGamePiece() {
    Board* board = m_board.Get();
    Tile* tile = m_tileTarget.Get();
    if (!board || !tile) return;
    // The piece is looked up before the board call, which may empty or refill the cell. An empty
    // tile costs no charge.
    if (board->PieceAt(tile->xIndex, tile->yIndex)) m_effectApplied = true;
    board->ClearAndRefillBoard(tile->xIndex, tile->yIndex);
}

void Booster::DropColorBomb() {
    Board* board = m_board.Get();
    Tile* tile = m_tileTarget.Get();
    if (!board || !tile) return;
    // Tested before the bomb changes the cell, as in RemoveOneGamePiece.
    if (board->PieceAt(tile->xIndex, tile->yIndex)) m_effectApplied = true;
    board->MakeColorBombBooster(tile->xIndex, tile->yIndex);
}

void Booster::AddTime() {
    GameManager* game = GameManager::Instance();
    if (!game) return;
    // Only a level that counts time gains anything, so only there does the drop use a charge.
    const int before = game->LevelGoal() ? game->LevelGoal()->timeLeft : 0;
    game->AddTime(boostTime);
    // The goal caps its time, so with 60 of 60 seconds left a boost of 15 changes nothing and is
    // free; at 50 it gives 60 and uses a charge.
    if (game->LevelGoal() && game->LevelGoal()->timeLeft != before) m_effectApplied = true;
}
