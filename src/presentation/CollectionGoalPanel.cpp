/*
 * Copies a goal's sprite, tint and count into the panel's widgets. SetupPanel does all of it on
 * start, while UpdatePanel rewrites only the number and has to be called when the count changes.
 */
#include "presentation/CollectionGoalPanel.h"

#include <string>

#include "board/GamePiece.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteRenderer.h"
#include "game/CollectionGoal.h"

using namespace engine;

void CollectionGoalPanel::Reflect(Reflector& r) {
    r.Field("collectionGoal", collectionGoal);
    r.Field("numberLeftText", numberLeftText);
    r.Field("prefabImage", prefabImage);
    r.Method("SetupPanel", &CollectionGoalPanel::SetupPanel);
    r.Method("UpdatePanel", &CollectionGoalPanel::UpdatePanel);
}

void CollectionGoalPanel::OnStart() {
    SetupPanel();
}

void CollectionGoalPanel::SetupPanel() {
    CollectionGoal* goal = collectionGoal.Get();
    Text* number = numberLeftText.Get();
    Image* image = prefabImage.Get();
    // All three references are needed; with one missing, the panel keeps what the scene gave it.
    if (!goal || !number || !image) return;
    // A goal without a template shows only its number (the picture stays as the scene has it).
    GamePiece* piece = goal->prefabToCollect.Get();
    if (auto* renderer = piece ? piece->Object().GetComponent<SpriteRenderer>() : nullptr) {
        image->sprite = renderer->sprite;
        // The tint goes with the sprite, so a template coloured through its renderer keeps that
        // colour here.
        image->color = renderer->color;
    }
    number->text = std::to_string(goal->numberToCollect);
}

void CollectionGoalPanel::UpdatePanel() {
    CollectionGoal* goal = collectionGoal.Get();
    Text* number = numberLeftText.Get();
    if (goal && number) number->text = std::to_string(goal->numberToCollect);
}
