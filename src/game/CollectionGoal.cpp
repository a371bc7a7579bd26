/*
 * Counts down the pieces still wanted as matching ones are cleared. OnStart takes the template's
 * sprite renderer, and CollectPiece ignores every piece while that renderer or the template is
 * absent.
 */
#include "game/CollectionGoal.h"

#include <algorithm>

#include "board/GamePiece.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

using namespace engine;

void CollectionGoal::Reflect(Reflector& r) {
    r.Field("prefabToCollect", prefabToCollect);
    r.Field("numberToCollect", numberToCollect);
}

void CollectionGoal::OnStart() {
    if (GamePiece* prefab = prefabToCollect.Get())
        m_spriteRenderer = Ref<SpriteRenderer>(prefab->Object().GetComponent<SpriteRenderer>());
}

void CollectionGoal::CollectPiece(GamePiece* piece) {
    SpriteRenderer* wanted = m_spriteRenderer.Get();
    GamePiece* prefab = prefabToCollect.Get();
    if (!piece || !wanted || !prefab) return;
    SpriteRenderer* shown = piece->Object().GetComponent<SpriteRenderer>();
    if (!shown || shown->sprite != wanted->sprite || piece->matchValue != prefab->matchValue) return;
    // Stopping at 0 matters because LevelGoalCollected::AreGoalsComplete tests for exactly 0.
    numberToCollect = std::max(numberToCollect - 1, 0);
}
