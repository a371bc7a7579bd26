/*
 * Draws a level's board from its scene data in three steps: LayoutOf reads reflected fields into a
 * BoardLayout, CellAt turns cells into pixel rectangles, and Description lists the shapes that Of
 * hands to the sprite art rasteriser. The board, its tiles and its pieces are recognised only by
 * the names of their reflected fields, so renaming such a field changes or empties the picture
 * without a compile error. Layout rows count up from the bottom while picture rows count down from
 * the top; CellAt makes the flip.
 */
#include "menus/missions/BoardPicture.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/Json.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/SpriteArt.h"
#include "engine/scene/SceneLoader.h"

namespace LevelManagement::Missions {

namespace {

using engine::Json;

/// Every reflected field of one component, by name, as the scene file would write it.
std::map<std::string, Json> ReflectedFields(engine::Component& component) {
    std::vector<engine::FieldInfo> fields;
    engine::Reflector r(&fields, nullptr);
    component.Reflect(r);
    std::map<std::string, Json> out;
    // The collected entries point into the component itself, so the values are written out here
    // while it is sure to be alive.
    for (const engine::FieldInfo& f : fields) f.ops->dump(f.ptr, out[f.name]);
    return out;
}

/// The fields of the first component in the tree that reflects all of `names`.
std::optional<std::map<std::string, Json>> FindFields(const engine::SceneObject& object,
                                                      const std::vector<const char*>& names) {
    for (const auto& component : object.Components()) {
        std::map<std::string, Json> fields = ReflectedFields(*component);
        // One component must have all the names; two components that share them out between them
        // do not match.
        if (std::all_of(names.begin(), names.end(), [&](const char* n) { return fields.count(n) != 0; }))
            return fields;
    }
    // Children are searched only after the object's own components, depth first, so the match
    // nearest the start of the tree wins.
    for (const engine::SceneObject* child : object.Children())
        if (auto found = FindFields(*child, names)) return found;
    return std::nullopt;
}

/// The template a reference names ({"template": "Name"}), or nullptr.
engine::SceneObject* TemplateOf(const Json& ref) {
    // The key is indexed only once the value is known to be an object that holds it; a null
    // reference or any other shape gives nullptr.
    if (!ref.is_object() || !ref.contains("template") || !ref["template"].is_string()) return nullptr;
    return engine::SceneLoader::Current().Template(ref["template"].get<std::string>());
}

/// One field of the first component of a template that has it, or null.
Json FieldOfTemplate(engine::SceneObject& object, const char* name) {
    // Looks only at the template's own components, not at its children. A null result means either
    // that no component has the field or that the field itself is null.
    for (const auto& component : object.Components()) {
        std::map<std::string, Json> fields = ReflectedFields(*component);
        if (auto it = fields.find(name); it != fields.end()) return it->second;
    }
    return nullptr;
}

int IntOf(const Json& v, int fallback = 0) {
    // A number stored with a fraction part, such as 3.0, is not an integer here and gives the
    // fallback.
    return v.is_number_integer() ? v.get<int>() : fallback;
}

/// The kind of cell a tile template makes. An obstacle that draws nothing (no sprite, or fully
/// see-through) is a hole: a cell outside the board's shape.
std::optional<BoardLayout::Cell> CellOf(engine::SceneObject& tile) {
    const Json type = FieldOfTemplate(tile, "tileType");
    // Without a tileType the template is not a tile, and the caller leaves the cell as it was.
    if (!type.is_string()) return std::nullopt;
    const std::string kind = type.get<std::string>();
    // A breakableValue of 2 or more gives Breakable2; 1, 0 or a missing value gives Breakable1.
    if (kind == "Breakable")
        return IntOf(FieldOfTemplate(tile, "breakableValue")) >= 2 ? BoardLayout::Cell::Breakable2
                                                                   : BoardLayout::Cell::Breakable1;
    if (kind != "Obstacle") return BoardLayout::Cell::Normal;
    const Json sprite = FieldOfTemplate(tile, "sprite");
    const Json colour = FieldOfTemplate(tile, "color");
    // The fourth colour entry is the opacity. A missing or shorter colour does not count as
    // see-through, so the sprite alone then decides.
    const bool clear =
        colour.is_array() && colour.size() == 4 && colour[3].is_number() && colour[3].get<double>() <= 0;
    return sprite.is_null() || clear ? BoardLayout::Cell::Hole : BoardLayout::Cell::Obstacle;
}

const char* ColourOf(const std::string& name) {
    static const std::map<std::string, const char*> colours = {
        {"Red", "#e84545"},    {"Green", "#4cc35a"},   {"Blue", "#3f7fe8"},
        {"Yellow", "#f5c842"}, {"Magenta", "#c45ad8"}, {"Orange", "#f08a24"},
    };
    // A name outside the table, such as the "None" of colourless pieces, gets the light neutral
    // colour.
    auto it = colours.find(name);
    return it == colours.end() ? "#f2f2f2" : it->second;
}

Json Rect(float x, float y, float w, float h, float corner, const Json& fill, const Json& outline = nullptr) {
    Json r = {{"type", "rect"}, {"rect", {x, y, w, h}}, {"corner", corner}, {"fill", fill}};
    if (!outline.is_null()) r["outline"] = outline;
    return r;
}

Json Circle(float x, float y, float radius, const Json& fill, const Json& outline = nullptr) {
    Json c = {{"type", "circle"}, {"center", {x, y}}, {"radius", radius}, {"fill", fill}};
    if (!outline.is_null()) c["outline"] = outline;
    return c;
}

Json Outline(const char* colour, float width) {
    return {{"color", colour}, {"width", width}};
}

// The room left above the board for the collectibles that drop in, in cell sizes.
constexpr float kDropRoom = 0.9f;
// The least space, in pixels, left free at each side, at the top and above the foot room.
constexpr float kMargin = 12;
// The room kept free at the picture's foot, where the card lays its record strip.
constexpr float kFootRoom = 40;

}  // namespace

std::optional<BoardLayout> BoardPicture::LayoutOf(const std::string& sceneName) {
    std::shared_ptr<const engine::SceneData> scene = engine::SceneLoader::Current().Scene(sceneName);
    if (!scene) return std::nullopt;
    std::optional<std::map<std::string, Json>> board;
    // The search stops at the first root whose tree holds a board, so a second board in the scene
    // is ignored.
    for (const auto& root : scene->roots)
        if (root &&
            (board = FindFields(*root.Get(), {"width", "height", "startingTiles", "tileNormalPrefab"})))
            break;
    if (!board) return std::nullopt;
    BoardLayout layout;
    layout.width = IntOf((*board)["width"]);
    layout.height = IntOf((*board)["height"]);
    // A missing or non-integer size reads as 0 and is turned down here. The upper bound keeps the
    // cell count at 4096 or less.
    if (layout.width <= 0 || layout.height <= 0 || layout.width > 64 || layout.height > 64)
        return std::nullopt;
    layout.cells.assign(static_cast<size_t>(layout.width * layout.height), BoardLayout::Cell::Normal);
    auto inside = [&](int x, int y) { return x >= 0 && y >= 0 && x < layout.width && y < layout.height; };
    // The board places its starting tiles first; the first tile of a cell stays.
    std::vector<bool> placed(layout.cells.size(), false);
    for (const Json& start : (*board)["startingTiles"]) {
        const int x = IntOf(start.value("x", Json())), y = IntOf(start.value("y", Json()));
        engine::SceneObject* tile = TemplateOf(start.value("prefab", Json()));
        // The order of these tests matters: the index is valid only for a cell inside the board.
        // At width 7, cell (2, 3) has index 3 * 7 + 2 = 23.
        if (!tile || !inside(x, y) || placed[static_cast<size_t>(y * layout.width + x)]) continue;
        // Only a recognised tile claims its cell, so an entry that is not a tile leaves it open
        // for a later one.
        if (auto cell = CellOf(*tile)) {
            layout.cells[static_cast<size_t>(y * layout.width + x)] = *cell;
            placed[static_cast<size_t>(y * layout.width + x)] = true;
        }
    }
    // FindFields did not ask for this field, so a board may lack it.
    if (board->count("startingGamePieces"))
        for (const Json& start : (*board)["startingGamePieces"]) {
            const int x = IntOf(start.value("x", Json())), y = IntOf(start.value("y", Json()));
            engine::SceneObject* piece = TemplateOf(start.value("prefab", Json()));
            if (!piece || !inside(x, y)) continue;
            const BoardLayout::Cell cell = layout.At(x, y);
            // Relies on the tiles having been read already. Pieces on breakable tiles are kept;
            // holes and obstacles hold none.
            if (cell == BoardLayout::Cell::Hole || cell == BoardLayout::Cell::Obstacle) continue;
            BoardLayout::StartingPiece p{x, y, BoardLayout::Piece::Plain, "None"};
            if (const Json colour = FieldOfTemplate(*piece, "matchValue"); colour.is_string())
                p.colour = colour.get<std::string>();
            // The kind follows from which field the template has, whatever its value: even a
            // clearedAtBottom of false makes a collectible. It is tested first, so it wins over
            // bombType.
            if (!FieldOfTemplate(*piece, "clearedAtBottom").is_null())
                p.kind = BoardLayout::Piece::Collectible;
            else if (!FieldOfTemplate(*piece, "bombType").is_null())
                p.kind = BoardLayout::Piece::Bomb;
            layout.pieces.push_back(p);
        }
    const Json collectibles = board->count("collectiblePrefabs") ? (*board)["collectiblePrefabs"] : Json();
    const Json chance = board->count("chanceForCollectible") ? (*board)["chanceForCollectible"] : Json();
    // Both are needed: at least one prefab to drop and a chance above zero.
    layout.dropsCollectibles =
        collectibles.is_array() && !collectibles.empty() && chance.is_number() && chance.get<double>() > 0;
    return layout;
}

// Takes the largest square cell that fits both ways and centres the board above the foot room. For
// 8 x 8 without drops, the width allows 336 / 8 = 42 and the height 206 / 8 = 25.75, so the size
// is 25.75, the left edge (360 - 206) / 2 = 77 and the top edge 12. Cell (0, 0) then starts at y =
// 12 + 25.75 * 7 = 192.25 and ends at 218, 12 pixels above the foot room.
BoardPicture::CellRect BoardPicture::CellAt(const BoardLayout& layout, int x, int y) {
    const float room = layout.dropsCollectibles ? kDropRoom : 0;
    const float size =
        std::min((kWidth - 2 * kMargin) / static_cast<float>(layout.width),
                 (kHeight - kFootRoom - 2 * kMargin) / (static_cast<float>(layout.height) + room));
    const float left = (kWidth - size * static_cast<float>(layout.width)) / 2;
    // The drop room counts in the centring and then pushes the board down, so the free strip lies
    // above the top row.
    const float top =
        (kHeight - kFootRoom - size * (static_cast<float>(layout.height) + room)) / 2 + size * room;
    return {left + size * static_cast<float>(x), top + size * static_cast<float>(layout.height - 1 - y),
            size};
}

Json BoardPicture::Description(const BoardLayout& layout) {
    Json shapes = Json::array();
    // The background covers the whole picture, so it must come first, with cells, pieces and the
    // falling collectible after it.
    shapes.push_back(Rect(0, 0, kWidth, kHeight, 22, "#1c1342"));
    for (int y = 0; y < layout.height; ++y)
        for (int x = 0; x < layout.width; ++x) {
            const CellRect c = CellAt(layout, x, y);
            // Sizes follow the cell: at 50 pixels the inset is 3, the side 44 and the corner 8,
            // which leaves a gap of 6 between neighbours.
            const float in = c.size * 0.06f, s = c.size - 2 * in, r = c.size * 0.16f;
            const float cx = c.x + c.size / 2, cy = c.y + c.size / 2;
            switch (layout.At(x, y)) {
                // Nothing is drawn, so the background shows through and gives the board its
                // outline.
                case BoardLayout::Cell::Hole:
                    break;
                case BoardLayout::Cell::Normal:
                    shapes.push_back(Rect(c.x + in, c.y + in, s, s, r, "#ffffff2e"));
                    break;
                case BoardLayout::Cell::Obstacle:
                    shapes.push_back(
                        Rect(c.x + in, c.y + in, s, s, r,
                             Json{{"from", "#8d8a99"}, {"to", "#4e4b5c"}, {"direction", "vertical"}},
                             Outline("#2a2833", std::max(1.0f, c.size * 0.06f))));
                    // A bar across the middle, inset twice as far as the tile so that it stays
                    // within its edges.
                    shapes.push_back({{"type", "line"},
                                      {"from", {c.x + in * 2, cy}},
                                      {"to", {c.x + c.size - in * 2, cy}},
                                      {"width", std::max(1.0f, c.size * 0.05f)},
                                      {"fill", "#2a2833"}});
                    break;
                case BoardLayout::Cell::Breakable1:
                case BoardLayout::Cell::Breakable2: {
                    const bool two = layout.At(x, y) == BoardLayout::Cell::Breakable2;
                    // The outline is kept at 1 pixel or more, since 5% of a cell under 20 pixels
                    // would be thinner.
                    shapes.push_back(
                        Rect(c.x + in, c.y + in, s, s, r, two ? "#2f7fc4" : "#bfe6fb",
                             Outline(two ? "#e8f6ff" : "#ffffff", std::max(1.0f, c.size * 0.05f))));
                    // The hits it still needs, as one or two pips, as the board's tiles count them.
                    const int hits = two ? 2 : 1;
                    // The offset centres the row of pips: a single one sits at 0, two sit at -0.15
                    // and +0.15 of the cell. With a radius of 0.11 they do not touch.
                    for (int i = 0; i < hits; ++i)
                        shapes.push_back(Circle(
                            cx + (static_cast<float>(i) - (hits - 1) / 2.0f) * c.size * 0.3f, cy,
                            c.size * 0.11f, "#ffffff", Outline("#0b2d66", std::max(1.0f, c.size * 0.03f))));
                    break;
                }
            }
        }
    // Shared by the starting collectibles and the falling one, so both look alike at their
    // different sizes.
    auto collectible = [&shapes](float cx, float cy, float size) {
        shapes.push_back(Circle(cx, cy, size * 0.32f,
                                Json{{"from", "#fff27a"}, {"to", "#e0a000"}, {"direction", "vertical"}},
                                Outline("#6b4700", std::max(1.0f, size * 0.06f))));
        shapes.push_back(Circle(cx, cy, size * 0.1f, "#e53935"));
    };
    for (const BoardLayout::StartingPiece& p : layout.pieces) {
        const CellRect c = CellAt(layout, p.x, p.y);
        const float cx = c.x + c.size / 2, cy = c.y + c.size / 2;
        if (p.kind == BoardLayout::Piece::Collectible) {
            collectible(cx, cy, c.size);
        } else {
            shapes.push_back(Circle(cx, cy, c.size * 0.3f, ColourOf(p.colour),
                                    Outline("#1a1238", std::max(1.0f, c.size * 0.05f))));
            // A bomb keeps its coloured disc and gets a white centre on top.
            if (p.kind == BoardLayout::Piece::Bomb)
                shapes.push_back(Circle(cx, cy, c.size * 0.13f, "#ffffff",
                                        Outline("#1a1238", std::max(1.0f, c.size * 0.03f))));
        }
    }
    if (layout.dropsCollectibles) {
        // Above the board: a collectible on its way down into the top row.
        const CellRect top = CellAt(layout, layout.width / 2, layout.height - 1);
        // Finds the middle of the board. At width 7, cell 3 is the middle column and its centre is
        // used; at width 8, the middle is the left edge of cell 4.
        const float cx = layout.width % 2 ? top.x + top.size / 2 : top.x;
        // Half of the drop room above the top row. Enlarged by 1.3, the disc has a radius of 0.32
        // * 1.3 = 0.416 cells, which fits the 0.45 available on either side.
        const float cy = top.y - top.size * kDropRoom / 2;
        collectible(cx, cy, top.size * 1.3f);
        // A small triangle to the right of the disc, pointing down because y grows downwards; it
        // starts at 0.45 cells, just past the disc's edge.
        shapes.push_back({{"type", "polygon"},
                          {"points",
                           {{cx + top.size * 0.45f, cy - top.size * 0.12f},
                            {cx + top.size * 0.75f, cy - top.size * 0.12f},
                            {cx + top.size * 0.6f, cy + top.size * 0.18f}}},
                          {"fill", "#fff6c8"}});
    }
    return Json{{"size", {kWidth, kHeight}}, {"shapes", shapes}};
}

engine::AssetRef<engine::Sprite> BoardPicture::Of(const std::string& sceneName) {
    std::optional<BoardLayout> layout = LayoutOf(sceneName);
    if (!layout) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = "board_preview_" + sceneName;
    sprite->width = kWidth;
    sprite->height = kHeight;
    // Both callbacks share this one description and keep it alive after the function returns, so
    // they must not refer to the local layout. Each call of Of reads the scene and builds a new
    // sprite.
    auto description = std::make_shared<const Json>(Description(*layout));
    sprite->rasterise = [description](engine::Sprite& s) { engine::SpriteArt::Rasterise(*description, s); };
    // Draws the same shapes at another pixel size, with the picture's own size passed along as the
    // scale they were laid out in.
    sprite->rasteriseAt = [description](int w, int h, std::vector<uint32_t>& out) {
        engine::SpriteArt::RasteriseAt(*description, kWidth, kHeight, w, h, out);
    };
    return sprite;
}

}  // namespace LevelManagement::Missions
