#pragma once
// 2D colliders: boxes and circles in the world's x-y plane. They receive pointer events, answer
// point queries and, when one of them is a trigger, report the other entering it.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Collider2D : public Component {
  public:
    bool isTrigger = false;
    Vec2 offset{0, 0};

    void Reflect(Reflector& r) override;
    /// Colliders join the physics step while active and enabled (subclasses that override these
    /// call them).
    void OnEnable() override;
    void OnDisable() override;
    /// Whether the world point lies inside the collider.
    virtual bool OverlapPoint(Vec2 world) const = 0;
    /// Whether two colliders overlap.
    bool Overlaps(const Collider2D& other) const;
    /// Bounding box in world units: min x, min y, max x, max y.
    virtual void Bounds(float out[4]) const = 0;
    Vec2 Center() const;
};

class BoxCollider2D : public Collider2D {
  public:
    Vec2 size{1, 1};
    void Reflect(Reflector& r) override;
    bool OverlapPoint(Vec2 world) const override;
    void Bounds(float out[4]) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;
    void Reflect(Reflector& r) override;
    bool OverlapPoint(Vec2 world) const override;
    void Bounds(float out[4]) const override;
    float WorldRadius() const;
};

/// What a ray query found: the collider, the point where the ray meets it and how far that is.
struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Vec2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

/// Point and ray queries over the active colliders of the current world.
namespace Physics2D {
/// The first active, enabled collider containing the point (the front-most: highest z, then the
/// latest created), or nullptr. A ray cast with a zero direction is this query.
Collider2D* OverlapPoint(Vec2 world);
std::vector<Collider2D*> OverlapPointAll(Vec2 world);
/// The first collider along a ray (the nearest; ties go to the front-most). With a zero direction
/// this is OverlapPoint at the origin.
RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance = 1e30f);
}  // namespace Physics2D

}  // namespace engine
