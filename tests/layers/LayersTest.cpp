// The layers of src/: each folder includes only the folders below it in the picture at the top of
// docs/architecture.md. The check reads the include lines of every source file.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

/// One `#include "..."` line of a file under src/ (paths relative to src/).
struct Include {
    std::string file;
    int line = 0;
    std::string target;
};

/// The layer a path under src/ belongs to: its first folder, except that the engine is one layer
/// with two parts of its own (the SDL front end and the test helpers).
std::string LayerOf(const std::string& path) {
    const size_t slash = path.find('/');
    if (slash == std::string::npos) return "";
    const std::string top = path.substr(0, slash);
    if (top != "engine") return top;
    for (const char* part : {"engine/backend/sdl/", "engine/testing/"})
        if (path.rfind(part, 0) == 0) return std::string(part, std::char_traits<char>::length(part) - 1);
    return "engine";
}

const std::set<std::string> kPuzzle = {"board", "game", "presentation"};

/// Which layers each layer may include (itself always). The puzzle's three folders call each
/// other; everything else points down the picture.
const std::map<std::string, std::set<std::string>>& AllowedLayers() {
    static const std::map<std::string, std::set<std::string>> allowed = {
        {"engine", {}},
        {"engine/testing", {"engine"}},
        {"engine/backend/sdl", {"engine"}},
        {"persistence", {"engine"}},
        {"ads", {"engine"}},
        {"board", {"engine", "game", "presentation"}},
        {"presentation", {"engine", "board", "game"}},
        // The game loop shows the interstitial advert and stores the unlocked level.
        {"game", {"engine", "board", "presentation", "ads", "persistence"}},
        {"menus", {"engine", "persistence"}},
        {"sample", {"engine", "menus"}},
        {"tools", {"engine", "board", "game", "presentation", "menus", "persistence", "ads", "sample"}},
        {"app",
         {"engine", "engine/backend/sdl", "tools", "board", "game", "presentation", "menus", "persistence",
          "ads", "sample"}},
    };
    return allowed;
}

/// Single headers a layer may include from a layer it otherwise may not.
const std::multimap<std::string, std::string>& AllowedHeaders() {
    static const std::multimap<std::string, std::string> allowed = {
        // The splash screen fades through the in-game fader, the one class the menus share with
        // the puzzle.
        {"menus", "presentation/ScreenFader.h"},
    };
    return allowed;
}

/// Single files that may include a header of a layer they otherwise may not: the registration of
/// every game type includes each folder's registration header.
const std::multimap<std::string, std::string>& AllowedFileIncludes() {
    static const std::multimap<std::string, std::string> allowed = {
        {"game/Match3Types.cpp", "menus/MenusTypes.h"},
        {"game/Match3Types.cpp", "sample/SampleTypes.h"},
    };
    return allowed;
}

bool Contains(const std::multimap<std::string, std::string>& table, const std::string& key,
              const std::string& value) {
    auto [first, last] = table.equal_range(key);
    return std::any_of(first, last, [&](const auto& entry) { return entry.second == value; });
}

/// Why `include` breaks the layers, or "" when it does not.
std::string Violation(const Include& include) {
    const std::string from = LayerOf(include.file);
    const std::string to = LayerOf(include.target);
    const auto& layers = AllowedLayers();
    const auto rule = layers.find(from);
    if (rule == layers.end()) return "'" + include.file + "' is in no known folder";
    if (layers.count(to) == 0) return "'" + include.target + "' is in no known folder of src/";
    if (to == from || rule->second.count(to) != 0) return "";
    if (Contains(AllowedHeaders(), from, include.target)) return "";
    if (Contains(AllowedFileIncludes(), include.file, include.target)) return "";
    return from + " may not include " + to;
}

/// The quoted include lines of one file's text.
std::vector<Include> IncludesOf(const std::string& file, std::istream& text) {
    std::vector<Include> out;
    int number = 0;
    for (std::string line; std::getline(text, line);) {
        ++number;
        size_t i = line.find_first_not_of(" \t");
        if (i == std::string::npos || line[i] != '#') continue;
        i = line.find_first_not_of(" \t", i + 1);
        if (i == std::string::npos || line.compare(i, 7, "include") != 0) continue;
        const size_t open = line.find_first_not_of(" \t", i + 7);
        if (open == std::string::npos || line[open] != '"') continue;
        const size_t close = line.find('"', open + 1);
        if (close == std::string::npos) continue;
        out.push_back({file, number, line.substr(open + 1, close - open - 1)});
    }
    return out;
}

/// Every quoted include of the .h and .cpp files under `root`, in path order.
std::vector<Include> ReadIncludes(const fs::path& root) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const auto ext = entry.path().extension();
        if (entry.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    std::vector<Include> out;
    for (const auto& path : files) {
        std::ifstream in(path);
        auto found = IncludesOf(path.lexically_relative(root).generic_string(), in);
        out.insert(out.end(), found.begin(), found.end());
    }
    return out;
}

TEST(Layers, SourceTreeIncludesOnlyWhatItsLayerMay) {
    const auto includes = ReadIncludes(fs::path(M3_SOURCE_DIR) / "src");
    // A reader that found nothing would pass vacuously.
    ASSERT_GT(includes.size(), 500u);
    std::string report;
    for (const auto& include : includes)
        if (auto why = Violation(include); !why.empty())
            report += "src/" + include.file + ":" + std::to_string(include.line) + ": includes \"" +
                      include.target + "\": " + why + "\n";
    EXPECT_EQ(report, "");
}

TEST(Layers, RulesTellAllowedFromForbiddenIncludes) {
    struct Case {
        const char* file;
        const char* target;
        bool allowed;
    };
    // clang-format off
    const Case cases[] = {
        {"engine/core/World.cpp",          "engine/routine/Scheduler.h",        true},
        {"engine/core/World.cpp",          "game/GameManager.h",                false},
        {"engine/ui/Button.cpp",           "engine/backend/sdl/SdlRenderer.h",  false},
        {"engine/scene/SceneLoader.cpp",   "engine/testing/TestWorld.h",        false},
        {"engine/testing/TestWorld.cpp",   "engine/scene/SceneManager.h",       true},
        {"engine/backend/sdl/SdlInput.cpp", "engine/ui/EventSystem.h",          true},
        {"engine/backend/sdl/SdlInput.cpp", "board/Board.h",                    false},
        {"board/Board.cpp",                "game/GameManager.h",                true},
        {"presentation/UIManager.cpp",     "board/Board.h",                     true},
        {"board/Board.cpp",                "menus/MenuManager.h",               false},
        {"board/Board.cpp",                "persistence/ONDEESTOU.h",           false},
        {"game/GameManager.cpp",           "persistence/ONDEESTOU.h",           true},
        {"game/GameManager.cpp",           "ads/AdvertManager.h",               true},
        {"game/GameManager.cpp",           "menus/MenusTypes.h",                false},
        {"game/Match3Types.cpp",           "menus/MenusTypes.h",                true},
        {"game/Match3Types.cpp",           "menus/MenuManager.h",               false},
        {"menus/SplashScreen.h",           "presentation/ScreenFader.h",        true},
        {"menus/PauseMenu.cpp",            "presentation/UIManager.h",          false},
        {"menus/MainMenu.h",               "persistence/DataManager.h",         true},
        {"menus/MenuManager.cpp",          "game/GameManager.h",                false},
        {"persistence/DataManager.cpp",    "menus/MainMenu.h",                  false},
        {"ads/AdvertManager.cpp",          "game/GameManager.h",                false},
        {"sample/GameManager.h",           "menus/TransitionFader1.h",          true},
        {"sample/GameManager.cpp",         "game/GameManager.h",                false},
        {"tools/Bot.cpp",                  "board/Board.h",                     true},
        {"tools/Bot.cpp",                  "engine/testing/TestWorld.h",        false},
        {"tools/Bot.cpp",                  "app/App.h",                         false},
        {"app/App.cpp",                    "engine/backend/sdl/SdlRenderer.h",  true},
        {"app/App.cpp",                    "engine/testing/TestWorld.h",        false},
        {"board/Board.cpp",                "Board.h",                           false},
        {"extra/Thing.cpp",                "engine/core/World.h",               false},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Violation({c.file, 1, c.target}).empty(), c.allowed) << c.file << " -> " << c.target;
}

TEST(Layers, ReaderTakesQuotedIncludesWithTheirLines) {
    std::istringstream text(
        "// Board: a comment that names #include \"game/Fake.h\"\n"
        "#include \"board/Board.h\"\n"
        "\n"
        "#include <vector>\n"
        "  #  include \"game/GameManager.h\"  // why\n"
        "#pragma once\n"
        "#include \"unterminated\n");
    const auto found = IncludesOf("board/Board.cpp", text);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].target, "board/Board.h");
    EXPECT_EQ(found[0].line, 2);
    EXPECT_EQ(found[1].target, "game/GameManager.h");
    EXPECT_EQ(found[1].line, 5);
    EXPECT_EQ(found[1].file, "board/Board.cpp");
}

}  // namespace
