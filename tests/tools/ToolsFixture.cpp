/*
 * Turns rows of text tokens into the JSON text of a scene holding a camera, a board and any extra
 * objects. Each row is split at white space, each piece token becomes a template name, and that
 * name is wrapped in a reference for the board's fields. The helpers share only constant lookup
 * tables, so the result depends on the arguments alone.
 */
#include "ToolsFixture.h"

#include <map>

namespace tools_test {

namespace {

std::vector<std::string> Tokens(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    // Runs of spaces count as one separator, so rows may be padded to line up; a blank row gives
    // no tokens.
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

engine::Json TemplateRef(const std::string& name) {
    return {{"template", name}};
}

/// The template of a piece token, or "" for "." (left to the fill).
std::string PieceTemplate(const std::string& token) {
    static const std::map<char, std::string> colours{{'Y', "Yellow"}, {'B', "Blue"},  {'M', "Magenta"},
                                                     {'O', "Orange"}, {'G', "Green"}, {'R', "Red"}};
    if (token == ".") return "";
    if (token == "*") return "ColorBomb";
    if (token == "@") return "Collectible";
    // An unknown letter makes `at` throw std::out_of_range, so a mistyped row cannot pass as an
    // empty cell.
    const std::string colour = colours.at(token[0]);
    if (token.size() == 1) return colour;
    static const std::map<char, std::string> kinds{{'r', "Row"}, {'c', "Column"}, {'a', "Adjacent"}};
    // The kind goes in front of the colour: "Yr" gives "RowYellow".
    return kinds.at(token[1]) + colour;
}

}  // namespace

std::string BoardScene(const std::vector<std::string>& rows, const BoardOptions& options) {
    const int height = static_cast<int>(rows.size());
    // Only the first row sets the width, so keep all rows equally long; no rows give a 0 by 0
    // board.
    const int width = height ? static_cast<int>(Tokens(rows[0]).size()) : 0;
    engine::Json pieces = engine::Json::array(), tiles = engine::Json::array();
    for (int r = 0; r < height; ++r) {
        // The text starts at the top while y grows upwards: of three rows, r = 0 gets y = 2 and r
        // = 2 gets y = 0.
        const int y = height - 1 - r;
        const auto tokens = Tokens(rows[r]);
        for (int x = 0; x < static_cast<int>(tokens.size()); ++x)
            if (const std::string t = PieceTemplate(tokens[x]); !t.empty())
                pieces.push_back({{"prefab", TemplateRef(t)}, {"x", x}, {"y", y}});
        // The tile rows may be fewer than the piece rows; rows without marks add no starting
        // tiles.
        if (r < static_cast<int>(options.tiles.size())) {
            const auto marks = Tokens(options.tiles[r]);
            for (int x = 0; x < static_cast<int>(marks.size()); ++x) {
                if (marks[x] == "#")
                    tiles.push_back({{"prefab", TemplateRef("Obstacle")}, {"x", x}, {"y", y}});
                // This compares text, not numbers: "2" gives "Breakable2", while "." sorts before
                // "1" and adds nothing.
                if (marks[x] >= "1" && marks[x] <= "3")
                    tiles.push_back({{"prefab", TemplateRef("Breakable" + marks[x])}, {"x", x}, {"y", y}});
            }
        }
    }
    const char* colours[] = {"Yellow", "Blue", "Magenta", "Orange", "Green", "Red"};
    engine::Json plain = engine::Json::array(), row = engine::Json::array(), column = engine::Json::array(),
                 adjacent = engine::Json::array();
    // One pass fills all four lists, so an index means the same colour in each.
    for (const char* c : colours) {
        plain.push_back(TemplateRef(c));
        row.push_back(TemplateRef(std::string("Row") + c));
        column.push_back(TemplateRef(std::string("Column") + c));
        adjacent.push_back(TemplateRef(std::string("Adjacent") + c));
    }
    engine::Json board = {{"width", width},
                          {"height", height},
                          {"tileNormalPrefab", TemplateRef("Tile")},
                          {"tileObstaclePrefab", TemplateRef("Obstacle")},
                          {"gamePiecePrefabs", plain},
                          {"rowBombPrefabs", row},
                          {"columnBombPrefabs", column},
                          {"adjacentBombPrefabs", adjacent},
                          {"colorBombPrefab", TemplateRef("ColorBomb")},
                          {"collectiblePrefabs", engine::Json::array({TemplateRef("Collectible")})},
                          {"chanceForCollectible", options.chanceForCollectible},
                          {"fillYOffset", options.fillYOffset},
                          {"fillMoveTime", options.fillMoveTime},
                          {"startingTiles", tiles},
                          {"startingGamePieces", pieces}};
    engine::Json objects = engine::Json::array();
    // Cells sit at 0 to width - 1, hence the centre: a 7 by 9 board puts the camera at (3, 4) with
    // size 6.5.
    objects.push_back(
        {{"name", "Main Camera"},
         {"tag", "MainCamera"},
         {"position", {(width - 1) * 0.5, (height - 1) * 0.5, -10}},
         {"components", {{{"type", "Camera"}, {"fields", {{"orthographicSize", height * 0.5 + 2}}}}}}});
    objects.push_back({{"name", "Board"}, {"components", {{{"type", "Board"}, {"fields", board}}}}});
    // Parsing first nests each text as an object instead of a quoted string.
    for (const std::string& o : options.objects) objects.push_back(engine::ParseJson(o));
    return engine::Json{{"objects", objects}}.dump(1);
}

}  // namespace tools_test
