/*
 * Places, tests and queries flat box and circle shapes in the world's x-y plane. A shape's centre
 * and extents are worked out afresh from its object's position and scale on demand, so nothing
 * here needs updating when an object moves. Enabling a collider registers it with the world's
 * PhysicsSystem, whose list the point and ray queries walk, skipping inactive entries. Pair tests
 * go from cheap bounding boxes to exact circle tests, while a ray asks each candidate for its
 * entry distance and keeps the nearest.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void Collider2D::OnEnable() {
    PhysicsSystem::Of(GetWorld()).Add(this);
}

void Collider2D::OnDisable() {
    PhysicsSystem::Of(GetWorld()).Remove(this);
}

// The offset is in the object's local units and is scaled per axis: position x 10, offset 2 and
// scale 3 give 16. Rotation plays no part, which is why boxes can be treated as axis-aligned
// throughout.
Vec2 Collider2D::Center() const {
    const Vec3 p = Object().Position();
    const Vec3 s = Object().WorldScale();
    return {p.x + offset.x * s.x, p.y + offset.y * s.y};
}

bool Collider2D::Overlaps(const Collider2D& other) const {
    float a[4], b[4];
    Bounds(a);
    other.Bounds(b);
    // The comparisons are strict, so shapes whose edges just touch still count as overlapping.
    if (a[2] < b[0] || b[2] < a[0] || a[3] < b[1] || b[3] < a[1]) return false;
    auto* ca = dynamic_cast<const CircleCollider2D*>(this);
    auto* cb = dynamic_cast<const CircleCollider2D*>(&other);
    // Bounding boxes can overlap where circles do not: radius 1 at (0,0) and at (1.5,1.5) pass the
    // box test, but the squared distance 4.5 exceeds 4.
    if (ca && cb) {
        const Vec2 d = ca->Center() - cb->Center();
        const float r = ca->WorldRadius() + cb->WorldRadius();
        return d.x * d.x + d.y * d.y <= r * r;
    }
    if (ca || cb) {
        const CircleCollider2D* c = ca ? ca : cb;
        const Collider2D* box = ca ? &other : this;
        float bb[4];
        box->Bounds(bb);
        const Vec2 cc = c->Center();
        // Clamping the centre into the box gives the box point nearest to the circle, or the
        // centre itself when it is inside. For a box corner at (1,1) and a circle of radius 1.2 at
        // (2,2), the squared distance 2 exceeds 1.44, so they miss.
        const float nx = std::clamp(cc.x, bb[0], bb[2]), ny = std::clamp(cc.y, bb[1], bb[3]);
        const float dx = cc.x - nx, dy = cc.y - ny, r = c->WorldRadius();
        return dx * dx + dy * dy <= r * r;
    }
    // Without a circle in the pair the bounds test is the whole answer, so a new non-circular
    // shape would collide as its bounding box until it gets a case here.
    return true;
}

bool BoxCollider2D::OverlapPoint(Vec2 p) const {
    float b[4];
    Bounds(b);
    return p.x >= b[0] && p.x <= b[2] && p.y >= b[1] && p.y <= b[3];
}

void BoxCollider2D::Bounds(float out[4]) const {
    const Vec2 c = Center();
    const Vec3 s = Object().WorldScale();
    // The absolute value keeps min below max under a negative (mirroring) scale; Overlaps clamps
    // against these bounds and needs them in order.
    const float hw = std::fabs(size.x * s.x) * 0.5f, hh = std::fabs(size.y * s.y) * 0.5f;
    out[0] = c.x - hw;
    out[1] = c.y - hh;
    out[2] = c.x + hw;
    out[3] = c.y + hh;
}

// A circle stays a circle under uneven scale by following the larger axis: radius 0.5 at scale
// (2,3) becomes 1.5.
float CircleCollider2D::WorldRadius() const {
    const Vec3 s = Object().WorldScale();
    return radius * std::max(std::fabs(s.x), std::fabs(s.y));
}

bool CircleCollider2D::OverlapPoint(Vec2 p) const {
    const Vec2 d = p - Center();
    const float r = WorldRadius();
    return d.x * d.x + d.y * d.y <= r * r;
}

void CircleCollider2D::Bounds(float out[4]) const {
    const Vec2 c = Center();
    const float r = WorldRadius();
    out[0] = c.x - r;
    out[1] = c.y - r;
    out[2] = c.x + r;
    out[3] = c.y + r;
}

namespace Physics2D {

std::vector<Collider2D*> OverlapPointAll(Vec2 world) {
    std::vector<Collider2D*> hits;
    for (Collider2D* c : PhysicsSystem::Of(World::Current()).Colliders())
        if (c->IsActiveAndEnabled() && c->OverlapPoint(world)) hits.push_back(c);
    // Front-most first: higher z, then later creation.
    std::stable_sort(hits.begin(), hits.end(), [](Collider2D* a, Collider2D* b) {
        const float za = a->Object().Position().z, zb = b->Object().Position().z;
        if (za != zb) return za > zb;
        return a->CreationOrder() > b->CreationOrder();
    });
    return hits;
}

Collider2D* OverlapPoint(Vec2 world) {
    auto hits = OverlapPointAll(world);
    return hits.empty() ? nullptr : hits.front();
}

namespace {
// Distance along a unit ray to where it enters the collider, or a negative number for a miss.
float EntryDistance(const Collider2D& c, Vec2 o, Vec2 d) {
    // A ray starting inside hits at distance 0, so the code below deals with origins outside the
    // shape.
    if (c.OverlapPoint(o)) return 0;
    if (auto* circle = dynamic_cast<const CircleCollider2D*>(&c)) {
        const Vec2 m = o - circle->Center();
        const float r = circle->WorldRadius();
        const float b = m.x * d.x + m.y * d.y, cc = m.x * m.x + m.y * m.y - r * r;
        // Solves |m + t*d| = r for t; d must have length 1, which leaves the squared term without
        // a factor. From x = -5 towards a circle of radius 2 at 0, b is -5, cc is 21 and disc is
        // 4, so the entry is at 5 - 2 = 3.
        const float disc = b * b - cc;
        if (disc < 0) return -1;
        const float t = -b - std::sqrt(disc);
        // A negative root means the circle lies behind the origin.
        return t >= 0 ? t : -1;
    }
    float b[4];
    c.Bounds(b);
    // Intersects the ray's spans inside the x and y extents. Starting tMin at 0 rejects boxes
    // behind the origin: a span of -4 to -2 leaves tMax below tMin.
    float tMin = 0, tMax = 1e30f;
    const float origin[2] = {o.x, o.y}, dir[2] = {d.x, d.y};
    for (int axis = 0; axis < 2; ++axis) {
        const float lo = b[axis], hi = b[axis + 2];
        // A ray parallel to this axis's edges cannot be divided by its direction; it misses unless
        // the origin already lies between them.
        if (std::fabs(dir[axis]) < 1e-12f) {
            if (origin[axis] < lo || origin[axis] > hi) return -1;
            continue;
        }
        float t1 = (lo - origin[axis]) / dir[axis], t2 = (hi - origin[axis]) / dir[axis];
        if (t1 > t2) std::swap(t1, t2);
        tMin = std::max(tMin, t1);
        tMax = std::min(tMax, t2);
        if (tMin > tMax) return -1;
    }
    return tMin;
}
}  // namespace

RaycastHit2D Raycast(Vec2 origin, Vec2 direction, float distance) {
    RaycastHit2D hit;
    const float len = direction.Length();
    // A direction too short to normalise becomes a point query; the distance limit is not
    // consulted and hit.distance stays 0.
    if (len < 1e-9f) {
        hit.collider = OverlapPoint(origin);
        hit.point = origin;
        return hit;
    }
    const Vec2 d = direction * (1.0f / len);
    float best = distance;
    for (Collider2D* c : PhysicsSystem::Of(World::Current()).Colliders()) {
        if (!c->IsActiveAndEnabled()) continue;
        const float t = EntryDistance(*c, origin, d);
        if (t < 0 || t > best) continue;
        // Larger distances were skipped above, so the z and creation-order clauses decide exact
        // ties. Colliders containing the origin tie at 0 and are thus ranked as in
        // OverlapPointAll. The empty-hit clause admits a first hit lying exactly at the distance
        // limit.
        const bool better = !hit.collider || t < best ||
                            c->Object().Position().z > hit.collider->Object().Position().z ||
                            (c->Object().Position().z == hit.collider->Object().Position().z &&
                             c->CreationOrder() > hit.collider->CreationOrder());
        if (!better) continue;
        best = t;
        hit.collider = c;
        hit.distance = t;
        hit.point = origin + d * t;
    }
    return hit;
}

}  // namespace Physics2D

void Collider2D::Reflect(Reflector& r) {
    r.Field("isTrigger", isTrigger);
    r.Field("offset", offset);
}

void BoxCollider2D::Reflect(Reflector& r) {
    // The base call adds isTrigger and offset; without it a box would reflect its size alone.
    Collider2D::Reflect(r);
    r.Field("size", size);
}

void CircleCollider2D::Reflect(Reflector& r) {
    Collider2D::Reflect(r);
    r.Field("radius", radius);
}

}  // namespace engine
