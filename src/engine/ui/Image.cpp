/*
 * Works out which part of the unit square an image covers, as a point test (FillContains) or as a
 * polygon (FillPolygon). Both clamp the fill amount to 0..1 and take the centre, start angle and
 * sweep of a radial fill from RadialOf. They repeat the same geometry in two forms, so a change to
 * one has to be matched in the other.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/reflect/Reflect.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct Radial {
    Vec2 center;
    float start;  // degrees, the direction the fill starts from
    float sweep;  // degrees covered at fill amount 1
};

// Centre and start direction of a radial fill, for a clockwise fill (y up, angles counter-clockwise).
Radial RadialOf(Image::FillMethod method, int origin) {
    // Wraps any origin into 0..3 as a table index, negatives included: -1 % 4 is -1 in C++, and
    // adding 4 gives 3.
    origin = ((origin % 4) + 4) % 4;
    switch (method) {
        case Image::FillMethod::Radial90: {
            static const Radial r[] = {
                {{0, 0}, 90, 90}, {{0, 1}, 0, 90}, {{1, 1}, -90, 90}, {{1, 0}, 180, 90}};
            return r[origin];
        }
        case Image::FillMethod::Radial180: {
            static const Radial r[] = {
                {{0.5f, 0}, 180, 180}, {{0, 0.5f}, 90, 180}, {{0.5f, 1}, 0, 180}, {{1, 0.5f}, -90, 180}};
            return r[origin];
        }
        default: {
            static const Radial r[] = {{{0.5f, 0.5f}, -90, 360},
                                       {{0.5f, 0.5f}, 0, 360},
                                       {{0.5f, 0.5f}, 90, 360},
                                       {{0.5f, 0.5f}, 180, 360}};
            return r[origin];
        }
    }
}

// Where a ray from `c` at `degrees` leaves the unit square.
Vec2 SquareExit(Vec2 c, float degrees) {
    const float a = degrees * kPi / 180;
    const float dx = std::cos(a), dy = std::sin(a);
    // The nearest side that the ray heads for is its exit. Components close to zero are skipped,
    // since dividing by them would blow up. From (0.5, 0.5) at 45 degrees both sides lie about
    // 0.707 away, so the exit is the corner (1, 1).
    float t = 1e30f;
    if (dx > 1e-6f) t = std::min(t, (1 - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, -c.x / dx);
    if (dy > 1e-6f) t = std::min(t, (1 - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, -c.y / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

void Image::Reflect(Reflector& r) {
    Graphic::Reflect(r);
    r.Field("sprite", sprite);
    r.Field("type", type);
    r.Field("fillMethod", fillMethod);
    r.Field("fillOrigin", fillOrigin);
    r.Field("fillAmount", fillAmount);
    r.Field("fillClockwise", fillClockwise);
    r.Field("preserveAspect", preserveAspect);
}

bool Image::FillContains(Vec2 p) const {
    if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) return false;
    if (type != Type::Filled) return true;
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return false;
    switch (fillMethod) {
        case FillMethod::Horizontal:
            return fillOrigin == 1 ? p.x >= 1 - amount : p.x <= amount;
        case FillMethod::Vertical:
            return fillOrigin == 1 ? p.y >= 1 - amount : p.y <= amount;
        default: {
            const Radial r = RadialOf(fillMethod, fillOrigin);
            const Vec2 d = p - r.center;
            // The centre has no direction to measure, so it counts as drawn for any amount above
            // zero.
            if (d.Length() < 1e-6f) return true;
            const float angle = std::atan2(d.y, d.x) * 180 / kPi;
            // Degrees travelled from the start in the fill's direction.
            // Degrees from the start in the fill's direction; a counter-clockwise fill starts from
            // the other end of the sweep (the same place for a full circle).
            float travelled = fillClockwise ? r.start - angle : angle - (r.start - r.sweep);
            // Brings the angle into 0..360, as atan2 gives -180..180 and the difference may be
            // negative. For Radial90 with origin 0, clockwise, the point (0.5, 0.5) lies at 45
            // degrees and has travelled 90 - 45 = 45, so it is drawn from amount 0.5 upwards.
            travelled = std::fmod(std::fmod(travelled, 360.0f) + 360.0f, 360.0f);
            if (amount >= 1 && r.sweep >= 360) return true;
            // The small margin keeps points on the fill's edge inside despite rounding.
            return travelled <= r.sweep * amount + 1e-3f;
        }
    }
}

std::vector<Vec2> Image::FillPolygon() const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Tested before the amount, so an image of another type gives the whole square even with
    // fillAmount 0.
    if (type != Type::Filled) return {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    if (amount <= 0) return {};
    switch (fillMethod) {
        case FillMethod::Horizontal:
            // With amount 0.3 the strip spans x from 0.7 to 1 here, and from 0 to 0.3 for other
            // origins.
            if (fillOrigin == 1) return {{1 - amount, 0}, {1, 0}, {1, 1}, {1 - amount, 1}};
            return {{0, 0}, {amount, 0}, {amount, 1}, {0, 1}};
        case FillMethod::Vertical:
            if (fillOrigin == 1) return {{0, 1 - amount}, {1, 1 - amount}, {1, 1}, {0, 1}};
            return {{0, 0}, {1, 0}, {1, amount}, {0, amount}};
        default: {
            const Radial r = RadialOf(fillMethod, fillOrigin);
            // Angles grow counter-clockwise, so a clockwise fill steps downwards. Its rim points
            // then also run clockwise, while the rectangles above list their corners
            // counter-clockwise.
            float from = r.start, sign = -1;
            if (!fillClockwise) {
                sign = 1;
                // A partial sweep starts from its other end, so both directions cover the same
                // sector at amount 1: Radial90 with origin 0 runs from 90 down to 0, or from 0 up
                // to 90.
                from = r.sweep >= 360 ? r.start : r.start - r.sweep;
            }
            const float total = r.sweep * amount;
            std::vector<Vec2> fan{r.center};
            // Places a rim point at most 2 degrees from the next: a 90-degree fill gets 46 points,
            // a full circle 181. The minimum of two keeps the divisor steps - 1 above zero.
            const int steps = std::max(2, static_cast<int>(std::ceil(total / 2.0f)) + 1);
            for (int i = 0; i < steps; ++i) {
                const float t = total * static_cast<float>(i) / static_cast<float>(steps - 1);
                fan.push_back(SquareExit(r.center, from + sign * t));
            }
            return fan;
        }
    }
}

}  // namespace engine
