/*
 * Copies object trees in two passes inside one world batch. CloneTree makes the objects and
 * components and records in remap which copy stands for which original; CopyFields then fills the
 * copies through that record. Fields wait for the first pass because a reference may point to an
 * object cloned later. InstantiateAll shares one record among its trees, so references between
 * them lead to the copies too.
 */
#include "engine/scene/Instantiate.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

namespace {

struct Pair {
    const Component* source;
    Component* copy;
};

SceneObject* CloneTree(World& world, const SceneObject& src, SceneObject* parent,
                       std::vector<CopyContext::Entry>& remap, std::vector<Pair>& pairs) {
    SceneObject* copy = world.CreateObject(src.Name(), parent);
    copy->SetTag(src.Tag());
    copy->SetLocalPosition(src.LocalPosition());
    copy->SetLocalScale(src.LocalScale());
    if (!src.ActiveSelf()) copy->SetActive(false);
    remap.push_back({src.Life(), {copy, nullptr}});
    for (auto& c : src.Components()) {
        // Components and children already marked for destruction are left out, so they get no
        // remap entry either.
        if (c->DestroyRequested()) continue;
        const TypeInfo* type = c->Type();
        if (!type || !type->create) {
            Log::Error("Instantiate: " + c->TypeName() + " on '" + src.Name() + "' is not a registered type");
            continue;
        }
        Component* made = copy->AddComponentInstance(type->create(), type);
        made->SetEnabled(c->Enabled());
        remap.push_back({c->Life(), {copy, made}});
        pairs.push_back({c.get(), made});
    }
    for (SceneObject* child : src.Children())
        if (!child->DestroyRequested()) CloneTree(world, *child, copy, remap, pairs);
    return copy;
}

SceneObject* Clone(const SceneObject& original, SceneObject* parent, const Vec3* position) {
    World& world = original.GetWorld();
    std::vector<CopyContext::Entry> remap;
    std::vector<Pair> pairs;
    world.BeginBatch();
    SceneObject* copy = CloneTree(world, original, nullptr, remap, pairs);
    // Sorted after the last entry is added and before CopyFields first uses the record.
    CopyContext::SortRemap(remap);
    CopyContext ctx{&remap};
    for (const Pair& p : pairs) CopyFields(*p.copy, *p.source, ctx);
    // The parent comes before the position: SetPosition takes a world position, which would shift
    // if the copy were moved under its parent afterwards.
    if (parent) copy->SetParent(parent, false);
    if (position) copy->SetPosition(*position);
    world.EndBatch();
    return copy;
}

}  // namespace

SceneObject* Instantiate(const SceneObject& original, Vec3 position, SceneObject* parent) {
    return Clone(original, parent, &position);
}

SceneObject* Instantiate(const SceneObject& original, SceneObject* parent) {
    return Clone(original, parent, nullptr);
}

std::vector<SceneObject*> InstantiateAll(std::span<SceneObject* const> originals) {
    std::vector<SceneObject*> copies;
    if (originals.empty()) return copies;
    World& world = originals.front()->GetWorld();
    std::vector<CopyContext::Entry> remap;
    std::vector<Pair> pairs;
    world.BeginBatch();
    copies.reserve(originals.size());
    for (SceneObject* original : originals)
        copies.push_back(CloneTree(world, *original, nullptr, remap, pairs));
    CopyContext::SortRemap(remap);
    CopyContext ctx{&remap};
    for (const Pair& p : pairs) CopyFields(*p.copy, *p.source, ctx);
    world.EndBatch();
    return copies;
}

}  // namespace engine
