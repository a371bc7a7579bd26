/*
 * Turns JSON descriptions of shapes into sprite pixels, and registers the loaders that hand out
 * sprites, materials and fonts by name. LoadText passes each description to AddDescription, which
 * checks it and keeps it as shared, constant JSON; MakeSprite returns a sprite whose callbacks
 * rasterise that JSON on demand. RasteriseAt parses the shapes again, turns signed distances into
 * coverage and blends the shapes in list order. ParseShape serves both ends, so checking and
 * drawing judge a shape by the same rules. Shapes are given in the description's pixels, with y
 * growing downwards; only RasteriseAt deals in output pixels.
 */
#include "engine/render/SpriteArt.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/platform/ArtFolder.h"
#include "engine/platform/Json.h"
#include "engine/render/RasterCache.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;

struct P {
    float x, y;
};

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

bool ReadVec(const Json& v, P& out) {
    if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) return false;
    out = {v[0].get<float>(), v[1].get<float>()};
    return true;
}

// Projects p onto the segment as t, from 0 at a to 1 at b; clamping t makes the nearest point an
// end when p lies beyond it. A segment of no length keeps t = 0 and measures to a, which avoids a
// division by zero.
float SegmentDistance(P p, P a, P b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len2 = dx * dx + dy * dy;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = Clamp01(t);
    const float ex = p.x - (a.x + dx * t), ey = p.y - (a.y + dy * t);
    return std::sqrt(ex * ex + ey * ey);
}

// Signed distance to a closed polygon: negative inside.
float PolygonDistance(P p, const std::vector<P>& pts) {
    // `pts` must not be empty, or size() - 1 would wrap; the polygons that ParseShape builds have
    // at least three points.
    float d = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        d = std::min(d, SegmentDistance(p, pts[j], pts[i]));
        // An edge counts when it spans p's height and crosses it to the right of p. An odd number
        // of crossings means inside, so an outline that overlaps itself can leave holes. The first
        // test also rules out horizontal edges, which would make the divisor below zero.
        if (((pts[i].y > p.y) != (pts[j].y > p.y)) &&
            (p.x < (pts[j].x - pts[i].x) * (p.y - pts[i].y) / (pts[j].y - pts[i].y) + pts[i].x))
            inside = !inside;
    }
    return inside ? -d : d;
}

// One shape, parsed into what the rasteriser needs.
struct Shape {
    enum Kind { Circle, Ellipse, Rect, Polygon, Ring, Line } kind = Circle;
    P center{0, 0};
    // `width` is the stroke width of rings and lines; a rect keeps its size in `w` and `h`.
    float radius = 0, rx = 0, ry = 0, corner = 0, width = 1;
    float x = 0, y = 0, w = 0, h = 0;
    P from{0, 0}, to{0, 0};
    std::vector<P> points;
    // Fill: a colour, or a gradient between two colours.
    Color fill{1, 1, 1, 1};
    bool hasFill = true;
    enum Gradient { None, Vertical, Horizontal, Radial } gradient = None;
    Color fillTo{1, 1, 1, 1};
    Color outline{0, 0, 0, 1};
    float outlineWidth = 0;
    float soft = 0;
    float opacity = 1;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;  // bounds, for gradients

    // Gives the signed distance in description pixels: negative inside, 0 on the edge, positive
    // outside. RasteriseAt relies on that sign and scale for its antialiasing, outlines and soft
    // edges, so a new kind must keep to them.
    float Distance(P p) const {
        switch (kind) {
            case Circle:
                return std::hypot(p.x - center.x, p.y - center.y) - radius;
            case Ellipse: {
                // An approximation that is exact on the edge itself. With radii 20 and 10, a point
                // 30 to the right of the centre gives (1.5 - 1) * 10 = 5, although the edge is 10
                // away. ParseShape keeps both radii above zero for the divisions.
                const float nx = (p.x - center.x) / rx, ny = (p.y - center.y) / ry;
                return (std::sqrt(nx * nx + ny * ny) - 1) * std::min(rx, ry);
            }
            case Rect: {
                // Measures to the rect shrunk by the corner radius r, then takes r off again,
                // which rounds the corners. For a 100 x 40 rect at the origin with corner 10, the
                // point (105, 20) gives qx = 55 - 40 = 15 and qy = -10, so the distance is 15 - 10
                // = 5. The corner is held to half the shorter side, so that the shrunk rect never
                // turns inside out.
                const float cx = x + w * 0.5f, cy = y + h * 0.5f;
                const float r = std::min(corner, std::min(w, h) * 0.5f);
                const float qx = std::fabs(p.x - cx) - (w * 0.5f - r),
                            qy = std::fabs(p.y - cy) - (h * 0.5f - r);
                const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
                return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
            }
            case Polygon:
                return PolygonDistance(p, points);
            case Ring:
                // The stroke is centred on the radius: with radius 40 and width 4 the distance is
                // 0 at 38 and at 42.
                return std::fabs(std::hypot(p.x - center.x, p.y - center.y) - radius) - width * 0.5f;
            case Line:
                return SegmentDistance(p, from, to) - width * 0.5f;
        }
        return 1e30f;
    }

    Color FillAt(P p) const {
        if (gradient == None) return fill;
        float t = 0;
        // The lower limit keeps a flat shape, such as a horizontal line with a vertical gradient,
        // from dividing by zero.
        const float bw = std::max(maxX - minX, 1e-3f), bh = std::max(maxY - minY, 1e-3f);
        if (gradient == Vertical) t = (p.y - minY) / bh;
        if (gradient == Horizontal) t = (p.x - minX) / bw;
        if (gradient == Radial) {
            const float cx = (minX + maxX) * 0.5f, cy = (minY + maxY) * 0.5f;
            // Reaches 1 at half the longer side of the bounds. In bounds of 100 x 40, a point 25
            // from the centre gets 25 / 50 = 0.5; the corners of a square lie beyond 1 and are
            // clamped to `fillTo`.
            t = std::hypot(p.x - cx, p.y - cy) / (0.5f * std::max(bw, bh));
        }
        return Color::Lerp(fill, fillTo, Clamp01(t));
    }
};

// The -90 puts the first point straight above the centre, as y grows downwards, and the others
// follow clockwise. Four sides give angles -90, 0, 90 and 180: top, right, bottom, left.
std::vector<P> RegularPoints(P c, float radius, int sides, float rotation) {
    std::vector<P> pts;
    for (int i = 0; i < sides; ++i) {
        const float a =
            (rotation - 90 + 360.0f * static_cast<float>(i) / static_cast<float>(sides)) * kPi / 180;
        pts.push_back({c.x + std::cos(a) * radius, c.y + std::sin(a) * radius});
    }
    return pts;
}

// Makes two vertices for each point of the star, outer and inner in turn, beginning with an outer
// one at the top. Five points give ten vertices, 36 degrees apart; the drawing limit counts all
// ten.
std::vector<P> StarPoints(P c, float outer, float inner, int points, float rotation) {
    std::vector<P> pts;
    for (int i = 0; i < points * 2; ++i) {
        const float r = (i % 2 == 0) ? outer : inner;
        const float a =
            (rotation - 90 + 180.0f * static_cast<float>(i) / static_cast<float>(points)) * kPi / 180;
        pts.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
    }
    return pts;
}

// Parses one shape; on a mistake returns false with `error` naming the field.
bool ParseShape(const Json& j, int width, int height, Shape& s, std::string& error) {
    // Missing fields fall back to defaults that depend on the sprite's size, so the same JSON can
    // give different shapes for different sizes. When this returns false, `s` may be partly filled
    // and must not be used.
    if (!j.is_object()) {
        error = "a shape must be an object";
        return false;
    }
    if (j.contains("type") && !j["type"].is_string()) {
        error = "'type' must be a string";
        return false;
    }
    // A missing type becomes an empty string and is reported by the last branch of the chain
    // below.
    const std::string type = j.value("type", "");
    const P middle{width * 0.5f, height * 0.5f};
    // These helpers report mistakes by throwing, which leaves the whole chain at once; the
    // handlers at the end turn that into `error` and false.
    auto num = [&](const char* key, float def) -> float {
        if (!j.contains(key)) return def;
        if (!j[key].is_number()) throw std::runtime_error(std::string("'") + key + "' must be a number");
        return j[key].get<float>();
    };
    // A whole number from lo to hi; the range is checked on the float, before it is converted.
    auto whole = [&](const char* key, int def, int lo, int hi) -> int {
        const float v = num(key, static_cast<float>(def));
        // Written as a negated test so that NaN fails it as well. The upper limit is hi + 1
        // because the fraction is cut off: with hi = 64, 64.9 becomes 64 and 65 is refused.
        if (!(v >= static_cast<float>(lo) && v < static_cast<float>(hi) + 1))
            throw std::runtime_error(std::string("'") + key + "' must be from " + std::to_string(lo) +
                                     " to " + std::to_string(hi));
        return static_cast<int>(v);
    };
    auto vec = [&](const char* key, P def) -> P {
        if (!j.contains(key)) return def;
        P out;
        if (!ReadVec(j[key], out)) throw std::runtime_error(std::string("'") + key + "' must be [x, y]");
        return out;
    };
    try {
        // Read for every type, so a malformed 'center' rejects even a rect or a line, which do not
        // use it.
        s.center = vec("center", middle);
        if (type == "circle") {
            s.kind = Shape::Circle;
            s.radius = num("radius", std::min(width, height) * 0.5f);
        } else if (type == "ellipse") {
            s.kind = Shape::Ellipse;
            P radii = vec("radii", {width * 0.5f, height * 0.5f});
            // Distance divides by both radii, so zero and negative values are raised to a small
            // positive one.
            s.rx = std::max(radii.x, 0.01f);
            s.ry = std::max(radii.y, 0.01f);
        } else if (type == "rect") {
            s.kind = Shape::Rect;
            s.x = 0;
            s.y = 0;
            s.w = static_cast<float>(width);
            s.h = static_cast<float>(height);
            if (j.contains("rect")) {
                const Json& r = j["rect"];
                if (!r.is_array() || r.size() != 4)
                    throw std::runtime_error("'rect' must be [x, y, width, height]");
                for (const auto& v : r)
                    if (!v.is_number()) throw std::runtime_error("'rect' must be [x, y, width, height]");
                s.x = r[0].get<float>();
                s.y = r[1].get<float>();
                s.w = r[2].get<float>();
                s.h = r[3].get<float>();
            }
            s.corner = num("corner", 0);
        } else if (type == "polygon") {
            s.kind = Shape::Polygon;
            if (!j.contains("points") || !j["points"].is_array() || j["points"].size() < 3)
                throw std::runtime_error("'points' must list at least three [x, y] points");
            // Distance visits every edge of a polygon for each pixel it is asked about, so the
            // number of points directly sets the cost of drawing.
            if (j["points"].size() > SpriteArt::kMaxPolygonPoints)
                throw std::runtime_error("'points' lists " + std::to_string(j["points"].size()) +
                                         " points; at most " + std::to_string(SpriteArt::kMaxPolygonPoints));
            for (const auto& v : j["points"]) {
                P p;
                if (!ReadVec(v, p)) throw std::runtime_error("'points' must list [x, y] points");
                s.points.push_back(p);
            }
        } else if (type == "regular") {
            s.kind = Shape::Polygon;
            const int sides = whole("sides", 6, 3, 64);
            s.points = RegularPoints(s.center, num("radius", std::min(width, height) * 0.5f), sides,
                                     num("rotation", 0));
        } else if (type == "star") {
            s.kind = Shape::Polygon;
            const int points = whole("points", 5, 2, 64);
            const float outer = num("radius", std::min(width, height) * 0.5f);
            // The default inner radius follows the outer one, whether that was given or is itself
            // a default: an outer radius of 40 gives 18.
            s.points = StarPoints(s.center, outer, num("inner", outer * 0.45f), points, num("rotation", 0));
        } else if (type == "ring") {
            s.kind = Shape::Ring;
            s.radius = num("radius", std::min(width, height) * 0.4f);
            s.width = num("width", 4);
        } else if (type == "line") {
            s.kind = Shape::Line;
            s.from = vec("from", {0, 0});
            s.to = vec("to", {static_cast<float>(width), static_cast<float>(height)});
            s.width = num("width", 4);
        } else {
            error = type.empty() ? "a shape needs a 'type'" : "unknown shape type '" + type + "'";
            return false;
        }
        s.soft = std::max(0.0f, num("soft", 0));
        s.opacity = Clamp01(num("opacity", 1));
        // Without 'fill' the shape stays opaque white. An explicit null means no fill at all,
        // which leaves only the outline to be drawn, if there is one.
        if (j.contains("fill")) {
            const Json& f = j["fill"];
            if (f.is_null()) {
                s.hasFill = false;
            } else if (f.is_object()) {
                const std::string dir = f.value("direction", "vertical");
                // None stands here for an unknown direction and is refused just below, so a
                // gradient object never ends up as a plain fill.
                s.gradient = dir == "vertical"     ? Shape::Vertical
                             : dir == "horizontal" ? Shape::Horizontal
                             : dir == "radial"     ? Shape::Radial
                                                   : Shape::None;
                if (s.gradient == Shape::None)
                    throw std::runtime_error("unknown gradient direction '" + dir + "'");
                if (!f.contains("from") || !SpriteArt::ParseColor(f["from"], s.fill) || !f.contains("to") ||
                    !SpriteArt::ParseColor(f["to"], s.fillTo))
                    throw std::runtime_error("a gradient needs colours 'from' and 'to'");
            } else if (!SpriteArt::ParseColor(f, s.fill)) {
                throw std::runtime_error("'fill' is not a colour");
            }
        }
        if (j.contains("outline")) {
            const Json& o = j["outline"];
            // The colour is required but the width is not: an outline with only a colour is 2
            // pixels wide. Without 'outline' the width stays 0, which RasteriseAt takes as no
            // outline.
            if (!o.is_object() || !o.contains("color") || !SpriteArt::ParseColor(o["color"], s.outline))
                throw std::runtime_error("'outline' must be {\"color\": ..., \"width\": ...}");
            s.outlineWidth = o.value("width", 2.0f);
        }
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    } catch (...) {
        error = "malformed shape";
        return false;
    }
    // Bounds for gradients.
    switch (s.kind) {
        case Shape::Circle:
        case Shape::Ring:
            s.minX = s.center.x - s.radius;
            s.maxX = s.center.x + s.radius;
            s.minY = s.center.y - s.radius;
            s.maxY = s.center.y + s.radius;
            break;
        case Shape::Ellipse:
            s.minX = s.center.x - s.rx;
            s.maxX = s.center.x + s.rx;
            s.minY = s.center.y - s.ry;
            s.maxY = s.center.y + s.ry;
            break;
        case Shape::Rect:
            s.minX = s.x;
            s.maxX = s.x + s.w;
            s.minY = s.y;
            s.maxY = s.y + s.h;
            break;
        case Shape::Polygon:
            // Starts with the bounds inside out, so that the first point replaces all four values.
            s.minX = s.minY = 1e30f;
            s.maxX = s.maxY = -1e30f;
            for (P p : s.points) {
                s.minX = std::min(s.minX, p.x);
                s.maxX = std::max(s.maxX, p.x);
                s.minY = std::min(s.minY, p.y);
                s.maxY = std::max(s.maxY, p.y);
            }
            break;
        case Shape::Line:
            s.minX = std::min(s.from.x, s.to.x);
            s.maxX = std::max(s.from.x, s.to.x);
            s.minY = std::min(s.from.y, s.to.y);
            s.maxY = std::max(s.from.y, s.to.y);
            break;
    }
    return true;
}

/// A float pixel position as an index from 0 to `size`; out-of-range values (and NaN) are
/// clamped before the conversion.
int Within(float v, int size) {
    // NaN fails every comparison, so the negated form sends it to 0 here. The result may equal
    // `size`, as it serves as the exclusive end of a range as well as its start.
    if (!(v > 0)) return 0;
    if (!(v < static_cast<float>(size))) return size;
    return static_cast<int>(v);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

// Accepts "#rgb", "#rrggbb", "#rrggbbaa", or an array of three or four numbers; alpha is 1 when it
// is not given. `out` is written only on success, so a caller's default survives a bad value.
bool SpriteArt::ParseColor(const Json& v, Color& out) {
    if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (s.empty() || s[0] != '#') return false;
        std::vector<int> d;
        for (size_t i = 1; i < s.size(); ++i) {
            const int h = HexDigit(s[i]);
            if (h < 0) return false;
            d.push_back(h);
        }
        auto byte = [&](size_t i) { return static_cast<float>(d[i] * 16 + d[i + 1]) / 255.0f; };
        if (d.size() == 3) {
            // One digit over 15 equals the digit doubled over 255: for "#f80" the green is 8 / 15,
            // the same as 0x88 / 255 = 136 / 255.
            out = {d[0] / 15.0f, d[1] / 15.0f, d[2] / 15.0f, 1};
        } else if (d.size() == 6 || d.size() == 8) {
            out = {byte(0), byte(2), byte(4), d.size() == 8 ? byte(6) : 1.0f};
        } else {
            return false;
        }
        return true;
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float c[4] = {1, 1, 1, 1};
        for (size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) return false;
            // Numbers outside 0 to 1 are clamped, not refused, so an array such as [255, 0, 0] is
            // read as plain full red.
            c[i] = Clamp01(v[i].get<float>());
        }
        out = {c[0], c[1], c[2], c[3]};
        return true;
    }
    return false;
}

void SpriteArt::LoadFolder(const std::string& folder) {
    LoadArtFolder(folder, "sprites",
                  [this](const std::string& text, const std::string& source) { LoadText(text, source); });
}

void SpriteArt::LoadText(const std::string& text, const std::string& source) {
    Json doc;
    try {
        // A file that cannot be parsed is logged and loses only its own sprites; the library keeps
        // what other files gave it.
        doc = ParseJson(text, source);
    } catch (const JsonError& e) {
        Log::Error("Sprites: " + std::string(e.what()) + "; its sprites are missing");
        return;
    }
    if (!doc.is_object()) {
        Log::Error("Sprites: " + source + " must be an object of sprite names; its sprites are missing");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) AddDescription(it.key(), it.value(), source);
}

bool SpriteArt::AddDescription(const std::string& name, const Json& d, const std::string& source) {
    const std::string where = "Sprites: '" + name + "' in " + source;
    // Sprites and materials share one set of names. The material loader looks for a material first
    // and then for a sprite of that name, so a name in both would hide one of them. As the first
    // definition wins, the order of loading matters.
    if (sprites_.count(name) || materials_.count(name)) {
        const auto& first = sprites_.count(name) ? sprites_.at(name) : materials_.at(name);
        Log::Warning(where + " is defined again (first in " + first.source + "); the first is kept");
        return false;
    }
    if (!d.is_object()) {
        Log::Error(where + ": a description must be an object");
        return false;
    }
    if (d.contains("material")) {
        const Json& m = d["material"];
        Color c;
        // The colour is parsed only to check it; the material loader parses it again. The
        // texture's name is not looked up here, so it may belong to a sprite that is defined
        // later.
        if (!m.is_object() || (m.contains("color") && !ParseColor(m["color"], c)) ||
            (m.contains("texture") && !m["texture"].is_string())) {
            Log::Error(where +
                       ": 'material' must be {\"texture\": name, \"color\": colour, \"additive\": bool}");
            return false;
        }
        materials_[name] = {std::make_shared<const Json>(m), source};
        return true;
    }
    if (!d.contains("size") || !d["size"].is_array() || d["size"].size() != 2 ||
        !d["size"][0].is_number_integer() || !d["size"][1].is_number_integer()) {
        Log::Error(where + ": 'size' must be [width, height] in whole pixels");
        return false;
    }
    const int w = d["size"][0].get<int>(), h = d["size"][1].get<int>();
    if (w < 1 || h < 1 || w > 2048 || h > 2048) {
        Log::Error(where + ": 'size' must be from 1 to 2048 pixels each way");
        return false;
    }
    // A copy, because `d` is constant and the list of shapes may be replaced by a shorter one.
    Json checked = d;
    if (d.contains("shapes")) {
        if (!d["shapes"].is_array()) {
            Log::Error(where + ": 'shapes' must be a list");
            return false;
        }
        // Shapes with mistakes are reported and left out; the others are drawn.
        // So are shapes past the drawing budget: every shape costs the sprite's area once, a
        // polygon once for each point.
        Json good = Json::array();
        // Counted as double, so that area times points cannot overflow an integer. A 100 x 100
        // sprite with a circle and a six-sided polygon costs 10000 + 60000 = 70000.
        double work = 0;
        for (size_t i = 0; i < d["shapes"].size(); ++i) {
            Shape s;
            std::string error;
            // Parsed only to check the shape and count its points. What is kept is the JSON,
            // because RasteriseAt parses it again for each drawing.
            if (ParseShape(d["shapes"][i], w, h, s, error)) {
                const double cost =
                    static_cast<double>(w) * h * static_cast<double>(std::max<size_t>(1, s.points.size()));
                if (work + cost <= kMaxDrawWork) {
                    work += cost;
                    good.push_back(d["shapes"][i]);
                    continue;
                }
                const size_t rest = d["shapes"].size() - i - 1;
                Log::Error(where + ", shapes[" + std::to_string(i) +
                           "]: the shapes pass the drawing limit (width x height for each shape, a polygon's "
                           "for each point, at most " +
                           std::to_string(static_cast<long long>(kMaxDrawWork)) + "); it" +
                           (rest ? " and the " + std::to_string(rest) + " after it are" : " is") +
                           " left out");
                // Ends the list even if a later, cheaper shape would still fit, as the message
                // says; a shape with a mistake is left out alone.
                break;
            }
            Log::Error(where + ", shapes[" + std::to_string(i) + "]: " + error + "; the shape is left out");
        }
        checked["shapes"] = good;
    }
    for (const char* key : {"pixelsPerUnit"})
        if (d.contains(key) && (!d[key].is_number() || d[key].get<float>() <= 0)) {
            Log::Error(where + ": '" + key + "' must be a positive number");
            return false;
        }
    if (d.contains("border") && (!d["border"].is_number() || d["border"].get<float>() < 0)) {
        Log::Error(where + ": 'border' must be a number of pixels");
        return false;
    }
    if (d.contains("pivot") && !(d["pivot"].is_array() && d["pivot"].size() == 2 &&
                                 d["pivot"][0].is_number() && d["pivot"][1].is_number())) {
        Log::Error(where + ": 'pivot' must be [x, y]");
        return false;
    }
    // Reached only when every check has passed. MakeSprite and RasteriseAt read the pivot, the
    // numbers and the size without checking them all again, so a new field needs its check above.
    sprites_[name] = {std::make_shared<const Json>(std::move(checked)), source, w, h};
    return true;
}

// Makes a new sprite at each call, without pixels; an unknown name gives nullptr. The callbacks
// share ownership of the description, so the sprite can still be rasterised after this library is
// gone.
std::shared_ptr<Sprite> SpriteArt::MakeSprite(const std::string& name) const {
    auto it = sprites_.find(name);
    if (it == sprites_.end()) return nullptr;
    auto sprite = std::make_shared<Sprite>();
    sprite->name = name;
    sprite->width = it->second.width;
    sprite->height = it->second.height;
    const Json& d = *it->second.description;
    sprite->pixelsPerUnit = d.value("pixelsPerUnit", 100.0f);
    if (d.contains("pivot")) sprite->pivot = {d["pivot"][0].get<float>(), d["pivot"][1].get<float>()};
    std::shared_ptr<const Json> copy = it->second.description;
    // Fills `pixels` at the sprite's own size, directly and without the cache.
    sprite->rasterise = [copy](Sprite& s) { Rasterise(*copy, s); };
    const int w = it->second.width, h = it->second.height;
    sprite->rasteriseAt = [copy, w, h](int ow, int oh, std::vector<uint32_t>& out) {
        // Asked for at each drawing, not when the sprite is made, so a cache set or removed later
        // takes effect on sprites that already exist. The cache itself calls
        // SpriteArt::RasteriseAt, not this callback, so the two do not call each other in a
        // circle.
        if (const std::shared_ptr<RasterCache> cache = RasterCache::Current())
            cache->RasteriseAt(*copy, w, h, ow, oh, out);  // read from the cache file when there
        else
            RasteriseAt(*copy, w, h, ow, oh, out);
    };
    return sprite;
}

std::vector<std::string> SpriteArt::SpriteNames() const {
    std::vector<std::string> names;
    for (const auto& [name, e] : sprites_) names.push_back(name);
    return names;
}

// The pointer is borrowed from the library's entry and must not be kept beyond it; nullptr means
// that there is no such material.
const Json* SpriteArt::MaterialDescription(const std::string& name) const {
    auto it = materials_.find(name);
    return it == materials_.end() ? nullptr : it->second.description.get();
}

void SpriteArt::Rasterise(const Json& d, Sprite& sprite) {
    RasteriseAt(d, sprite.width, sprite.height, sprite.width, sprite.height, sprite.pixels);
}

void SpriteArt::RasteriseAt(const Json& d, int w, int h, int ow, int oh, std::vector<uint32_t>& out) {
    std::vector<Shape> shapes;
    double weight = 0;  // the drawing work of one output pixel
    if (d.contains("shapes"))
        for (const auto& j : d["shapes"]) {
            Shape s;
            std::string error;
            // Parsed against the description's own size, not the output size, because the defaults
            // depend on it. A bad shape is skipped without a message, as AddDescription reports
            // those.
            if (ParseShape(j, w, h, s, error)) {
                weight += static_cast<double>(std::max<size_t>(1, s.points.size()));
                shapes.push_back(std::move(s));
            }
        }
    // Keeps the divisions by the output size below valid. RasterCache applies the same limit when
    // it checks the number of pixels.
    ow = std::max(ow, 1);
    oh = std::max(oh, 1);
    // The second condition also ends the recursion: the call below asks for exactly w x h, which
    // is not larger than itself.
    if (static_cast<double>(ow) * oh * weight > kMaxDrawWork &&
        static_cast<double>(ow) * oh > static_cast<double>(w) * h) {
        // Drawn larger than the drawing limit allows: made at its own size (within the limit,
        // as every description is) and scaled to the nearest pixel.
        std::vector<uint32_t> own;
        RasteriseAt(d, w, h, w, h, own);
        out.resize(static_cast<size_t>(ow) * oh);
        // Whole-number division picks the source row and column: from a height of 2 to 4, row 3
        // reads 3 * 2 / 4 = 1, so each source row appears twice.
        for (int y = 0; y < oh; ++y)
            for (int x = 0; x < ow; ++x)
                out[static_cast<size_t>(y) * ow + x] =
                    own[static_cast<size_t>(y) * h / oh * w + static_cast<size_t>(x) * w / ow];
        return;
    }
    // Output pixels sample the description's coordinates; edges stay one output pixel wide.
    const float sx = static_cast<float>(w) / ow, sy = static_cast<float>(h) / oh;
    // The size of one output pixel in description units. A 64-pixel sprite drawn at 128 has sx =
    // 0.5, so its edges blend over half a unit, which is one pixel on screen.
    float unit = (sx + sy) * 0.5f;
    // A sprite with a border keeps its corners (the border's width all round) at one scale and
    // stretches only its middle, like a nine-slice panel.
    const float border = d.contains("border") && d["border"].is_number() ? d["border"].get<float>() : 0.0f;
    // The smaller of the two scales, so that corners keep their proportions when the sprite is
    // stretched in one direction only.
    const float u = std::min(static_cast<float>(ow) / w, static_cast<float>(oh) / h);  // output per source
    const bool sliced = border > 0 && (ow != w || oh != h);
    // Corners are drawn at scale u whatever the stretch, so their edges need the pixel size that
    // belongs to u and not the average of both axes.
    if (sliced) unit = 1.0f / u;
    // Maps an output position to the description along one axis. With 100 x 50 drawn at 300 x 100,
    // u is 2 and a border of 10 takes 20 output pixels. Across the width, 10 maps to 5 and 290 to
    // 95, while 150 maps to 10 + 130 / 260 * 80 = 50. The border is held to half the size, so that
    // the two ends cannot overlap.
    auto mapAxis = [&](float o, int outSize, int size) {
        const float b = std::min(border, size * 0.5f), bo = b * u;
        if (o < bo) return o / u;
        if (o > outSize - bo) return size - (outSize - o) / u;
        const float middle = outSize - 2 * bo;
        return middle > 0 ? b + (o - bo) / middle * (size - 2 * b) : size * 0.5f;
    };
    auto sample = [&](int x, int y) -> P {
        // The half steps sample at the centres of the pixels, which keeps a symmetrical shape
        // symmetrical.
        if (!sliced) return {(x + 0.5f) * sx, (y + 0.5f) * sy};
        return {mapAxis(x + 0.5f, ow, w), mapAxis(y + 0.5f, oh, h)};
    };
    // Each shape's pixel range, then row by row: premultiplied colour composited shape over
    // shape, one row of floats at a time (large sprites need no large buffer).
    struct Span {
        int x0, x1, y0, y1;
        float edge;
    };
    std::vector<Span> spans;
    for (const Shape& s : shapes) {
        // The width of the blend from clear to full: one output pixel, plus the softness that the
        // shape asks for.
        const float edge = unit + s.soft;
        const float pad = edge + s.outlineWidth + unit;
        Span sp{Within(std::floor((s.minX - pad) / sx), ow), Within(std::ceil((s.maxX + pad) / sx), ow),
                Within(std::floor((s.minY - pad) / sy), oh), Within(std::ceil((s.maxY + pad) / sy), oh),
                edge};
        // The nine-slice mapping is not one even scale, so a range computed with sx and sy does
        // not fit it; the whole output is visited instead.
        if (sliced) sp = {0, ow, 0, oh, edge};
        spans.push_back(sp);
    }
    out.assign(static_cast<size_t>(ow) * oh, 0);
    std::vector<float> acc(static_cast<size_t>(ow) * 4);
    for (int y = 0; y < oh; ++y) {
        std::fill(acc.begin(), acc.end(), 0.0f);
        for (size_t k = 0; k < shapes.size(); ++k) {
            const Shape& s = shapes[k];
            const Span& sp = spans[k];
            if (y < sp.y0 || y >= sp.y1) continue;
            for (int x = sp.x0; x < sp.x1; ++x) {
                const P p = sample(x, y);
                const float dist = s.Distance(p);
                // Coverage falls to 0 half a pixel outside the edge. With unit 1 and no softness,
                // distances -0.5, 0 and 0.5 give 1, 0.5 and 0. Softness widens the blend inwards
                // only: soft 3 makes `edge` 4, and full coverage is reached at -3.5.
                const float cover = Clamp01((0.5f * unit - dist) / sp.edge);
                if (cover <= 0) continue;
                // Coverage of the area inside the outline, which therefore lies within the shape
                // and does not make it larger. With unit 1 and an outline of 2, distance -1 gives
                // cover 1 and inner 0, all outline, while -3 gives inner 1, all fill.
                const float inner =
                    s.outlineWidth > 0 ? Clamp01((0.5f * unit - (dist + s.outlineWidth)) / sp.edge) : cover;
                float r = 0, g = 0, b = 0, a = 0;
                if (s.hasFill) {
                    const Color f = s.FillAt(p);
                    const float fa = f.a * inner;
                    r += f.r * fa;
                    g += f.g * fa;
                    b += f.b * fa;
                    a += fa;
                }
                if (s.outlineWidth > 0) {
                    // The outline gets just what the fill leaves of the coverage, so where the two
                    // meet they add up to `cover` without a gap or a double layer.
                    const float oa = s.outline.a * (cover - inner);
                    r += s.outline.r * oa;
                    g += s.outline.g * oa;
                    b += s.outline.b * oa;
                    a += oa;
                }
                // The colour is already multiplied by alpha, so opacity has to scale all four
                // values; scaling only `a` would make the shape too bright.
                r *= s.opacity;
                g *= s.opacity;
                b *= s.opacity;
                a *= s.opacity;
                float* px = &acc[static_cast<size_t>(x) * 4];
                // Puts this shape over those before it, so later shapes in the list lie on top.
                // The formula holds only for premultiplied colour.
                const float keep = 1 - a;
                px[0] = r + px[0] * keep;
                px[1] = g + px[1] * keep;
                px[2] = b + px[2] * keep;
                px[3] = a + px[3] * keep;
            }
        }
        uint32_t* row = &out[static_cast<size_t>(y) * ow];
        for (int x = 0; x < ow; ++x) {
            const float* px = &acc[static_cast<size_t>(x) * 4];
            const float a = Clamp01(px[3]);
            // Pixels with no coverage keep the 0 from assign, and the division by `a` below is
            // never reached for them.
            if (a <= 0) continue;
            // Divides alpha out again, since Sprite::pixels holds straight alpha. Half-covered
            // pure red is 0.5, 0, 0, 0.5 here and becomes 0xFF000080.
            auto channel = [&](float premultiplied) {
                return static_cast<uint32_t>(std::lround(Clamp01(premultiplied / a) * 255));
            };
            row[x] = (channel(px[0]) << 24) | (channel(px[1]) << 16) | (channel(px[2]) << 8) |
                     static_cast<uint32_t>(std::lround(a * 255));
        }
    }
}

// Loaders -----------------------------------------------------------------------------------------

std::string FontFolder() {
    return "/usr/share/fonts/truetype/dejavu";
}

void RegisterRenderAssets(Assets& assets, const std::string& spritesFolder) {
    // Read lazily, once per world (most tests never touch art); parsed once per process.
    auto art = std::make_shared<std::shared_ptr<const SpriteArt>>();
    auto library = [art, spritesFolder]() -> const SpriteArt& {
        // The sprite and material loaders each hold a copy of this lambda, but the copies share
        // the slot behind `art`. The first one used fills it and the other finds the library
        // ready.
        if (!*art)
            *art =
                SharedArtFolders::Get<SpriteArt>(spritesFolder, "sprites",
                                                 [](SpriteArt& a, const std::string& text,
                                                    const std::string& source) { a.LoadText(text, source); });
        return **art;
    };
    assets.SetLoader<Sprite>(
        [library](const std::string& name) -> std::shared_ptr<Asset> { return library().MakeSprite(name); });
    // The material loader keeps this plain pointer to fetch textures through the same Assets, so
    // `assets` must stay at its address for as long as the loader can be called.
    Assets* owner = &assets;
    assets.SetLoader<Material>([library, owner](const std::string& name) -> std::shared_ptr<Asset> {
        const SpriteArt& lib = library();
        auto material = std::make_shared<Material>();
        if (const Json* m = lib.MaterialDescription(name)) {
            // A material without a colour keeps the white that Material starts with.
            if (m->contains("color")) SpriteArt::ParseColor((*m)["color"], material->color);
            material->additive = m->value("additive", false);
            if (m->contains("texture")) {
                const std::string texture = (*m)["texture"].get<std::string>();
                material->texture = owner->Get<Sprite>(texture);
                // An unknown texture is only logged; the material is still returned, with its
                // colour and blend mode and no texture.
                if (!material->texture)
                    Log::Error("Sprites: material '" + name + "' names the unknown sprite '" + texture + "'");
            }
            return material;
        }
        // A sprite's name also works as a material: its texture in white, without additive
        // blending. A name that is neither gives nullptr.
        if (lib.HasSprite(name)) {
            material->texture = owner->Get<Sprite>(name);
            return material;
        }
        return nullptr;
    });
    assets.SetLoader<Font>([](const std::string& name) -> std::shared_ptr<Asset> {
        static const char* const kFaces[] = {
            "DejaVuSans",         "DejaVuSans-Bold",       "DejaVuSansMono",      "DejaVuSansMono-Bold",
            "DejaVuSerif",        "DejaVuSerif-Bold",      "DejaVuSansCondensed", "DejaVuSansCondensed-Bold",
            "DejaVuSans-Oblique", "DejaVuSans-BoldOblique"};
        // Only the listed faces are accepted, so a name can never become an arbitrary path.
        // Whether the file exists is not checked here.
        const std::string face = (name == "Default") ? "DejaVuSans" : name;
        for (const char* known : kFaces) {
            if (face != known) continue;
            auto font = std::make_shared<Font>();
            font->file = FontFolder() + "/" + face + ".ttf";
            // Found anywhere in the name, so "DejaVuSans-BoldOblique" counts as bold too.
            font->bold = face.find("Bold") != std::string::npos;
            return font;
        }
        return nullptr;
    });
}

}  // namespace engine
