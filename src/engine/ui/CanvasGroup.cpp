/*
 * Answers, for an object, how the enabled groups at and above it combine: alphas multiply, while
 * one group with a flag off is enough to refuse. The static queries walk the parents each time;
 * Chain keeps the groups it found and gathers them again when the structure or the number of live
 * groups changes. OnCreate and OnDestroy keep that number, which lets queries return early at
 * zero.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/ClassField.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
// Groups alive in the world: with none, the walks up the hierarchy below are skipped (buttons ask
// every frame).
ClassField<int> g_groups(0);
}  // namespace

void CanvasGroup::OnCreate() {
    ++g_groups.Get();
}

void CanvasGroup::OnDestroy() {
    --g_groups.Get();
}

float CanvasGroup::AlphaOf(const SceneObject& object) {
    float a = 1;
    if (g_groups.Get() <= 0) return 1;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled()) a *= g->alpha;
    return a;
}

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    if (g_groups.Get() <= 0) return true;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->interactable)
            return false;
    return true;
}

void CanvasGroup::Chain::Refresh(const SceneObject& object) {
    groups_.clear();
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        const size_t start = groups_.size();
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) groups_.push_back(g);
        if (groups_.size() > start) groups_.push_back(nullptr);
    }
    generation_ = object.GetWorld().StructureGeneration();
    groupsAlive_ = g_groups.Get();
}

// The chain does not remember which object its groups were gathered for, so it must be asked about
// the same object each time.
bool CanvasGroup::Chain::AllowsInteraction(const SceneObject& object) {
    if (g_groups.Get() <= 0) return true;
    if (generation_ != object.GetWorld().StructureGeneration() || groupsAlive_ != g_groups.Get())
        Refresh(object);
    // Per object the first group not on its way out counts, as a lookup by type would find it.
    bool taken = false;
    for (CanvasGroup* g : groups_) {
        if (!g) {
            taken = false;
            continue;
        }
        if (taken || g->DestroyRequested()) continue;
        // Marked before the enabled test: a disabled first group still hides a second one on the
        // same object, just as GetComponent does in the static query.
        taken = true;
        if (g->Enabled() && !g->interactable) return false;
    }
    return true;
}

bool CanvasGroup::BlocksRaycasts(const SceneObject& object) {
    if (g_groups.Get() <= 0) return true;
    for (const SceneObject* o = &object; o; o = o->Parent())
        if (CanvasGroup* g = o->GetComponent<CanvasGroup>(); g && g->Enabled() && !g->blocksRaycasts)
            return false;
    return true;
}

void CanvasGroup::Reflect(Reflector& r) {
    r.Field("alpha", alpha);
    r.Field("interactable", interactable);
    r.Field("blocksRaycasts", blocksRaycasts);
}

}  // namespace engine
