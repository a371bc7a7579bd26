/*
 * Turns the state of a world into JSON, one section per call, and a board into rows of short text
 * tokens. Section maps a name to the method that builds it, and those methods look their objects
 * up again on every call, so no pointer to a scene object is kept. The log cursor is the one thing
 * remembered between calls, so reading the log section changes what the next read of it returns.
 * The board and game sections are null when their objects are missing.
 */
#include "tools/StateDump.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/Collectible.h"
#include "board/GamePiece.h"
#include "board/Tile.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/CollectionGoal.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "game/LevelGoalCollected.h"
#include "game/ScoreManager.h"
#include "game/Timer.h"
#include "menus/Menu.h"
#include "menus/MenuManager.h"
#include "persistence/JsonSaver.h"
#include "presentation/MessageWindowBase.h"

using engine::OrderedJson;

OrderedJson ShortFloat(float value) {
    const engine::Json j = engine::detail::FloatToJson(value);
    // Null has to be passed on here, because get<double>() on a null value throws.
    if (j.is_null()) return nullptr;
    return j.get<double>();
}

const std::vector<std::string>& StateDump::SectionNames() {
    // A name added here also needs its branch in Section, or IsSection accepts it while Section
    // answers null.
    static const std::vector<std::string> names{"board", "game", "ui",  "menus",
                                                "prefs", "save", "log", "time"};
    return names;
}

bool StateDump::IsSection(const std::string& name) {
    const auto& names = SectionNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

OrderedJson StateDump::Section(const std::string& name) {
    if (name == "board") return BoardState();
    if (name == "game") return Game();
    if (name == "ui") return Ui();
    if (name == "menus") return Menus();
    if (name == "prefs") return Prefs();
    if (name == "save") return Save();
    if (name == "log") return Log();
    if (name == "time") return Time();
    return nullptr;
}

OrderedJson StateDump::Time() const {
    const engine::Clock& clock = world_.GetClock();
    OrderedJson out;
    out["timeScale"] = ShortFloat(clock.timeScale);
    // Sums of float frame times, to the microsecond (50 frames of 0.02 s show as 1.0).
    out["time"] = std::round(clock.time * 1e6) / 1e6;
    out["realTime"] = std::round(clock.unscaledTime * 1e6) / 1e6;
    out["frame"] = clock.frameCount;
    return out;
}

OrderedJson StateDump::Log() {
    const auto& lines = world_.Logs().Lines();
    // The sink drops its oldest lines when it is full; then everything it still holds is new.
    if (logCursor_ > lines.size()) logCursor_ = 0;
    OrderedJson out = OrderedJson::array();
    for (size_t i = logCursor_; i < lines.size(); ++i)
        out.push_back({{"level", engine::LogLevelName(lines[i].level)}, {"text", lines[i].text}});
    logCursor_ = lines.size();
    return out;
}

OrderedJson StateDump::Prefs() const {
    // Starting from an object makes an empty store show as {}, since a default OrderedJson is
    // null.
    OrderedJson out = OrderedJson::object();
    for (const auto& [key, value] : engine::Prefs::All()) out[key] = value;
    return out;
}

OrderedJson StateDump::Save() const {
    const std::string path = LevelManagement::Data::JsonSaver::GetSaveFilename();
    if (!engine::Files::Exists(path)) return nullptr;
    try {
        // The text goes in as one string and is not parsed, so a damaged save is shown as it
        // stands. A reader meets three shapes: null for no file, a string, or an object with
        // "error" when reading fails.
        return engine::Files::ReadText(path);
    } catch (const engine::FileError& e) {
        return {{"error", e.what()}};
    }
}

OrderedJson StateDump::Menus() const {
    using namespace LevelManagement;
    OrderedJson out;
    OrderedJson stack = OrderedJson::array();
    if (MenuManager* manager = MenuManager::Instance())
        for (Menu<>* menu : manager->MenuStack()) stack.push_back(menu->TypeName());
    out["stack"] = stack;
    OrderedJson active = OrderedJson::array();
    for (engine::Component* c : world_.AllComponents()) {
        if (!c || c->DestroyRequested() || !c->Object().ActiveInHierarchy()) continue;
        // This list is built from the components and not from the stack, so an active menu that
        // was never pushed shows up too. Menu and Menu2 need separate casts.
        if (dynamic_cast<Menu<>*>(c) || dynamic_cast<Menu2<>*>(c)) active.push_back(c->TypeName());
    }
    out["active"] = active;
    return out;
}

namespace {

/// The number a label shows (its text when that is not a number); null without a label.
OrderedJson ShownNumber(const engine::Text* label) {
    if (!label) return nullptr;
    try {
        size_t used = 0;
        // stoi stops at the first character that does not fit, so used tells whether the whole
        // text was a number: "120" gives 120, while "3/10" reads 3 with used at 1 and is returned
        // as text.
        const int value = std::stoi(label->text, &used);
        if (used == label->text.size()) return value;
    } catch (const std::exception&) {
    }
    // Also reached when stoi throws, which it does for empty text, for words and for numbers too
    // large for an int.
    return label->text;
}

}  // namespace

OrderedJson StateDump::Game() const {
    const GameManager* manager = world_.FindObjectOfType<GameManager>();
    const LevelGoal* goal = world_.FindObjectOfType<LevelGoal>();
    const ScoreManager* score = world_.FindObjectOfType<ScoreManager>();
    if (!manager && !goal && !score) return nullptr;
    const engine::Scene scene = engine::SceneManager::ActiveScene();
    OrderedJson out;
    out["scene"] = scene.name;
    out["buildIndex"] = scene.buildIndex;
    // A value whose owner is missing is written as null and not left out, so the section has the
    // same keys whichever of the three objects exist.
    out["score"] = score ? OrderedJson(score->CurrentScore()) : OrderedJson();
    out["shownScore"] = score ? ShownNumber(score->scoreText.Get()) : OrderedJson();
    out["movesLeft"] = goal ? OrderedJson(goal->movesLeft) : OrderedJson();
    out["timeLeft"] = goal ? OrderedJson(goal->timeLeft) : OrderedJson();
    out["levelCounter"] = goal ? OrderedJson(engine::EnumName(goal->levelCounter)) : OrderedJson();
    out["scoreStars"] = goal ? OrderedJson(goal->scoreStars) : OrderedJson();
    out["isGameOver"] = manager ? OrderedJson(manager->IsGameOver()) : OrderedJson();
    out["isWinner"] = manager ? OrderedJson(manager->IsWinner()) : OrderedJson();
    OrderedJson collect = OrderedJson::array();
    // The cast gives null both for a missing goal and for another kind of goal, and the array then
    // stays empty. An unset entry becomes null, which keeps the positions in step with
    // collectionGoals.
    if (const auto* collected = dynamic_cast<const LevelGoalCollected*>(goal))
        for (const auto& entry : collected->collectionGoals)
            collect.push_back(entry ? OrderedJson(entry->numberToCollect) : OrderedJson());
    out["numberToCollect"] = collect;
    return out;
}

OrderedJson StateDump::Ui() const {
    // Labels by object name; a name that several labels share maps to their texts in order.
    OrderedJson texts = OrderedJson::object();
    for (engine::Text* label : world_.FindObjectsOfType<engine::Text>()) {
        if (!label->Enabled()) continue;
        const std::string& name = label->Object().Name();
        if (!texts.contains(name)) {
            texts[name] = label->text;
        } else {
            OrderedJson& slot = texts[name];
            // The second label of a name turns the stored string into an array: "10" becomes
            // ["10"], then ["10", "25"].
            if (!slot.is_array()) slot = OrderedJson::array({slot});
            slot.push_back(label->text);
        }
    }
    OrderedJson out;
    out["texts"] = texts;
    OrderedJson windows = OrderedJson::array();
    for (const MessageWindowBase* window : world_.FindObjectsOfType<MessageWindowBase>())
        if (IsShown(window->Object())) windows.push_back(window->Object().Name());
    out["messageWindows"] = windows;
    const Timer* timer = world_.FindObjectOfType<Timer>();
    const engine::Image* clock = timer ? timer->clockImage.Get() : nullptr;
    out["timerFill"] = clock ? ShortFloat(clock->fillAmount) : OrderedJson();
    return out;
}

std::string StateDump::PieceToken(const GamePiece* piece) {
    if (!piece) return ".";
    if (dynamic_cast<const Collectible*>(piece)) return "@";
    // Indexed by the number of the MatchValue, so the letters must stay in the order of that enum:
    // 0 gives Y, 1 gives B, 9 gives N. Anything outside 0 to 9 becomes ?, which also keeps the
    // string's terminator out of reach.
    static const char kLetters[] = "YBMOGTRCWN";
    const int value = static_cast<int>(piece->matchValue);
    std::string token(1, value >= 0 && value < 10 ? kLetters[value] : '?');
    if (const auto* bomb = dynamic_cast<const Bomb*>(piece)) {
        switch (bomb->bombType) {
            case BombType::Row:
                token += 'r';
                break;
            case BombType::Column:
                token += 'c';
                break;
            case BombType::Adjacent:
                token += 'a';
                break;
            case BombType::Color:
                // Returning here drops the colour letter, whereas a row bomb of value 1 keeps it
                // and reads "Br". BoardFixture's input text uses * and @ the other way round, so
                // its rows cannot be compared with these directly.
                return "*";
            case BombType::None:
                break;
        }
    }
    return token;
}

std::string StateDump::TileToken(const Tile* tile) {
    if (!tile || tile->tileType == TileType::Normal) return ".";
    if (tile->tileType == TileType::Obstacle) return "#";
    return std::to_string(tile->breakableValue);
}

namespace {
// Calls token(x, y) cell by cell. A 2 by 2 board gives the cells (0,1) (1,1) as its first string
// and (0,0) (1,0) as its second. The space goes before a token, so no row ends in one; a height of
// 0 gives no rows.
template <typename Token>
std::vector<std::string> Rows(const Board& board, Token token) {
    std::vector<std::string> rows;
    for (int y = board.height - 1; y >= 0; --y) {
        std::string row;
        for (int x = 0; x < board.width; ++x) {
            if (x > 0) row += ' ';
            row += token(x, y);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}
}  // namespace

std::vector<std::string> StateDump::PieceRows(const Board& board) {
    return Rows(board, [&](int x, int y) { return PieceToken(board.PieceAt(x, y)); });
}

std::vector<std::string> StateDump::TileRows(const Board& board) {
    return Rows(board, [&](int x, int y) { return TileToken(board.TileAt(x, y)); });
}

OrderedJson StateDump::BoardState() const {
    const Board* board = world_.FindObjectOfType<Board>();
    if (!board) return nullptr;
    OrderedJson out;
    out["width"] = board->width;
    out["height"] = board->height;
    out["pieces"] = PieceRows(*board);
    out["tiles"] = TileRows(*board);
    out["collectibleCount"] = board->collectibleCount;
    out["inputEnabled"] = board->PlayerInputEnabled();
    out["isRefilling"] = board->isRefilling;
    out["isSwiping"] = board->isSwiping;
    // Only boards that take taps have a selection to show.
    if (board->tapToSwap) {
        const Tile* selected = board->SelectedTile();
        // Null means that nothing is selected, while a missing key means that the board does not
        // take taps.
        out["selected"] =
            selected ? OrderedJson::array({selected->xIndex, selected->yIndex}) : OrderedJson(nullptr);
    }
    return out;
}

bool StateDump::IsShown(const engine::SceneObject& object) {
    const engine::RectTransform* rect = object.Rect();
    const engine::Canvas* canvas = rect ? rect->GetCanvas() : nullptr;
    if (!canvas || !canvas->Object().Rect()) return false;
    // Just the centre counts: a window partly over the edge is still shown while its centre is
    // inside. Whether the object is active is not looked at here.
    return canvas->Object().Rect()->CanvasRect().Contains(rect->CanvasRect().Center());
}
