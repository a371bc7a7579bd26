/*
 * Runs a JSON script against a world in two passes: Run first matches each step to a row of the
 * kKinds table through FindKind, then calls the matched handlers in order through their member
 * pointers. Handlers return nothing; they stop the run by throwing BadStep or Failed, which Run
 * turns into error_ and a result code. Input steps send events to the world's EventSystem and then
 * step the world, so the scene gets a frame to react before the next event. frameTime_ and
 * stepIndex_ are set by Run and shared by the handlers.
 */
#include "tools/ScenarioRunner.h"

#include <cmath>
#include <ostream>

#include "board/Board.h"
#include "board/GamePiece.h"
#include "board/Tile.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/EventSystem.h"
#include "tools/BoardWatch.h"

using engine::Json;
using engine::OrderedJson;

namespace {

/// A JSON value in a message: short, on one line.
std::string Show(const Json& value) {
    std::string text = value.dump();
    // Keeps 57 characters and adds three dots, so a cut text is exactly 60 long: a dump of 61 or
    // more is cut, one of 60 is shown whole.
    if (text.size() > 60) text = text.substr(0, 57) + "...";
    return text;
}

/// A pair of numbers [x, y] (whole numbers when `whole`).
bool ReadPair(const Json& v, bool whole, double& x, double& y) {
    if (!v.is_array() || v.size() != 2) return false;
    // Both elements are checked before either output is written, so x and y keep their old values
    // when the result is false.
    for (const Json& n : v)
        if (!(whole ? n.is_number_integer() : n.is_number())) return false;
    x = v[0].get<double>();
    y = v[1].get<double>();
    return true;
}

/// The active object of this name (the first in creation order).
engine::SceneObject* ActiveObjectNamed(engine::World& world, const std::string& name) {
    // Objects already marked for destruction are passed over, so a step cannot act on one that is
    // about to go away even if it has the right name.
    for (engine::SceneObject* o : world.Objects())
        if (o && !o->DestroyRequested() && o->ActiveInHierarchy() && o->Name() == name) return o;
    return nullptr;
}

/// The component of `object` whose registered type name is `type`.
engine::Component* ComponentNamed(const engine::SceneObject& object, const std::string& type) {
    for (const auto& c : object.Components())
        if (!c->DestroyRequested() && c->TypeName() == type) return c.get();
    return nullptr;
}

}  // namespace

// FindKind walks this table in order, and a new kind of step needs a row here as well as a
// handler. Slots of extras that a row does not fill are null pointers, which FindKind has to skip.
const ScenarioRunner::StepKind ScenarioRunner::kKinds[] = {
    {"load", {}, &ScenarioRunner::Load},
    {"loadFile", {}, &ScenarioRunner::LoadFile},
    {"frames", {}, &ScenarioRunner::Frames},
    {"seconds", {}, &ScenarioRunner::Seconds},
    {"timeScale", {}, &ScenarioRunner::TimeScale},
    {"prefs", {}, &ScenarioRunner::SetPrefs},
    {"untilIdle", {}, &ScenarioRunner::UntilIdle},
    {"call", {"arg"}, &ScenarioRunner::Call},
    {"click", {}, &ScenarioRunner::Click},
    {"pointer", {"cell", "world", "screen"}, &ScenarioRunner::Pointer},
    {"swap", {}, &ScenarioRunner::Swap},
    {"tap", {}, &ScenarioRunner::Tap},
    {"key", {}, &ScenarioRunner::Key},
    {"text", {}, &ScenarioRunner::Text},
    {"dump", {}, &ScenarioRunner::Dump},
};

// The world and the stream are held by reference, so both must outlive the runner.
ScenarioRunner::ScenarioRunner(engine::World& world, std::ostream& out)
    : world_(world), out_(out), dump_(world) {}

// Finds the table row for a step and checks its keys, not its values; those are left to the
// handler. On failure it returns null and puts the reason in `problem`, to which Run adds the
// step's index.
const ScenarioRunner::StepKind* ScenarioRunner::FindKind(const Json& step, std::string& problem) {
    if (!step.is_object()) {
        problem = "a step is an object such as {\"frames\": 10}, not " + Show(step);
        return nullptr;
    }
    const StepKind* found = nullptr;
    // The whole table is searched even after a match, because a second match is an error. For
    // {"tap": [0, 0], "frames": 5} the row "frames" is found first and "tap" then refuses the
    // step, whatever order the script gives them in.
    for (const StepKind& kind : kKinds) {
        if (!step.contains(kind.key)) continue;
        if (found) {
            problem = std::string("one step cannot be both \"") + found->key + "\" and \"" + kind.key + "\"";
            return nullptr;
        }
        found = &kind;
    }
    if (!found) {
        problem = "unknown step " + Show(step);
        return nullptr;
    }
    // Whatever is left besides the main key must be one of that row's extras: "arg" passes beside
    // "call" but is refused beside "frames".
    for (const auto& [key, value] : step.items()) {
        if (key == found->key) continue;
        bool allowed = false;
        // The null test comes first because comparing a string with a null pointer is undefined.
        for (const char* extra : found->extras) allowed = allowed || (extra && key == extra);
        if (!allowed) {
            problem = std::string("unknown field \"") + key + "\" in a \"" + found->key + "\" step";
            return nullptr;
        }
    }
    return found;
}

int ScenarioRunner::RunFile(const std::string& path) {
    std::string text;
    try {
        text = engine::Files::ReadText(path);
    } catch (const engine::FileError& e) {
        error_ = std::string("script: ") + e.what();
        return kBadScript;
    }
    const size_t slash = path.find_last_of('/');
    // A folder that is already set is kept, so one given through SetScriptFolder wins over the
    // script's own. Otherwise "tests/a.json" gives "tests", and "a.json" gives ".".
    if (scriptFolder_.empty()) scriptFolder_ = slash == std::string::npos ? "." : path.substr(0, slash);
    return RunText(text, path);
}

// The label appears only in parse errors; once the text is parsed, Run words its own messages.
int ScenarioRunner::RunText(const std::string& text, const std::string& label) {
    Json script;
    try {
        script = engine::ParseJson(text);
    } catch (const engine::JsonError& e) {
        error_ = label + ": " + e.what();
        return kBadScript;
    }
    return Run(script);
}

int ScenarioRunner::Run(const Json& script) {
    // Clears what an earlier run on the same runner left behind. stepIndex_ stays at -1 while the
    // script's outer fields are checked, so an error with that index belongs to the script as a
    // whole and not to a step.
    error_.clear();
    stepIndex_ = -1;
    // Comes before any step, since calls such as SceneManager::LoadScene are given no world to act
    // on.
    world_.MakeCurrent();
    auto bad = [&](const std::string& message) {
        error_ = "script: " + message;
        return kBadScript;
    };
    if (!script.is_object()) return bad("expected an object {\"frameTime\": ..., \"steps\": [...]}");
    for (const auto& [key, value] : script.items())
        if (key != "frameTime" && key != "steps" && key != "description")
            return bad("unknown field \"" + key + "\"");
    // Set again on each run, so a script without "frameTime" does not inherit the value of the one
    // before it. The value must stay above 0 because Seconds divides by it.
    frameTime_ = kDefaultFrameTime;
    if (script.contains("frameTime")) {
        const Json& ft = script["frameTime"];
        // Checked as the float it becomes: 1e-300 is above 0 as a double but 0 as a float.
        if (!ft.is_number() || !(ft.get<float>() > 0) || ft.get<double>() > engine::Clock::kMaxFrameTime)
            return bad("\"frameTime\" must be a number of seconds above 0 and at most 0.1");
        frameTime_ = ft.get<float>();
    }
    if (!script.contains("steps") || !script["steps"].is_array()) return bad("\"steps\" must be a list");
    const Json& steps = script["steps"];

    // Check the form of every step first, so a typo late in a script stops it before it runs.
    std::vector<const StepKind*> kinds;
    // kinds grows in step with steps, so kinds[i] is the row for steps[i] in the second pass. Only
    // keys are checked here: {"frames": -1} at index 3 passes, and stops the run only after steps
    // 0 to 2 have acted on the world.
    for (size_t i = 0; i < steps.size(); ++i) {
        std::string problem;
        const StepKind* kind = FindKind(steps[i], problem);
        if (!kind) {
            stepIndex_ = static_cast<int>(i);
            error_ = "script step " + std::to_string(i) + ": " + problem;
            return kBadScript;
        }
        kinds.push_back(kind);
    }
    for (size_t i = 0; i < steps.size(); ++i) {
        // Set before the handler runs, because Dump writes it into its line and StepIndex()
        // reports it after a stop.
        stepIndex_ = static_cast<int>(i);
        const std::string where = "script step " + std::to_string(i) + " (\"" + kinds[i]->key + "\"): ";
        // The two types do not derive from one another, so the order of the catches does not
        // matter. Any other exception leaves Run and reaches the caller.
        try {
            (this->*(kinds[i]->run))(steps[i]);
        } catch (const BadStep& e) {
            error_ = where + e.what();
            return kBadScript;
        } catch (const Failed& e) {
            error_ = where + e.what();
            return kFailed;
        }
    }
    // Dump ends its lines with '\n' and does not flush, so a complete run does it once here.
    out_.flush();
    return kOk;
}

void ScenarioRunner::StepFrames(long frames) {
    for (long i = 0; i < frames; ++i) world_.Step(frameTime_);
}

void ScenarioRunner::FinishLoad() {
    // The pending change is tested before each frame, so a change that is already done costs none.
    // The test after the loop tells a change that took effect on the very last frame from one that
    // is still pending.
    for (int i = 0; i < kMaxLoadFrames && world_.HasPendingSceneChange(); ++i) world_.Step(frameTime_);
    if (world_.HasPendingSceneChange())
        throw Failed("the scene did not load within " + std::to_string(kMaxLoadFrames) + " frames");
}

void ScenarioRunner::Load(const Json& step) {
    const Json& name = step["load"];
    if (!name.is_string()) throw BadStep("expected a scene name");
    // Only the scenes of the build list, as a control in the game could load them.
    if (!engine::SceneManager::CanLoad(name.get<std::string>()))
        throw BadStep("no scene named \"" + name.get<std::string>() + "\" in the build list");
    if (!engine::SceneManager::LoadScene(name.get<std::string>()))
        throw BadStep("the scene was refused: " + engine::SceneLoader::Of(world_).LastError());
    // Without this wait the next step could still act on the old scene.
    FinishLoad();
}

void ScenarioRunner::LoadFile(const Json& step) {
    const Json& file = step["loadFile"];
    if (!file.is_string() || file.get<std::string>().empty())
        throw BadStep("expected the path of a scene file");
    // The path is known not to be empty here, which front() on the next line relies on. With the
    // folder "tests", "scenes/A.json" becomes "tests/scenes/A.json", while a path that starts with
    // '/' is used as it is.
    std::string path = file.get<std::string>();
    if (path.front() != '/' && !scriptFolder_.empty()) path = scriptFolder_ + "/" + path;
    if (!engine::Files::Exists(path)) throw BadStep("no scene file at " + path);
    if (!engine::SceneManager::LoadSceneFile(path))
        throw BadStep("the scene file was refused: " + engine::SceneLoader::Of(world_).LastError());
    FinishLoad();
}

void ScenarioRunner::Frames(const Json& step) {
    const Json& n = step["frames"];
    if (!n.is_number_integer() || n.get<int64_t>() < 0) throw BadStep("expected a whole number of frames");
    if (n.get<int64_t>() > kMaxStepFrames)
        throw BadStep("at most " + std::to_string(kMaxStepFrames) + " frames a step, not " + Show(n));
    // The limit has been checked by now, so the count fits a long even where that has 32 bits.
    StepFrames(static_cast<long>(n.get<int64_t>()));
}

// The time scale plays no part in the count. The slack matters when the frame time rounds down as
// a float: 0.02 is stored as about 0.01999999955, so 1 second gives 50.000001 frames, which would
// round up to 51; less 0.0001 it gives 50. For 0 seconds the result is 0 frames.
void ScenarioRunner::Seconds(const Json& step) {
    const Json& s = step["seconds"];
    if (!s.is_number() || s.get<double>() < 0) throw BadStep("expected a number of seconds, 0 or more");
    // Real time: whole frames until at least that much has passed (a hair of slack for rounding).
    // The count is checked as a double before it becomes an integer.
    const double frames = std::ceil(s.get<double>() / frameTime_ - 1e-4);
    // Written as a negated comparison so that a NaN is refused too. The check must come before the
    // cast, since converting a double that does not fit a long is undefined.
    if (!(frames <= kMaxStepFrames))
        throw BadStep("at most " + std::to_string(kMaxStepFrames) + " frames a step, not " + Show(s) +
                      " seconds");
    StepFrames(static_cast<long>(frames));
}

// Steps no frame itself. Later steps still pass frameTime_ to the world whatever the scale, so
// their frame counts do not change; a scale of 0 is accepted.
void ScenarioRunner::TimeScale(const Json& step) {
    const Json& v = step["timeScale"];
    if (!v.is_number() || v.get<double>() < 0) throw BadStep("expected a time scale, 0 or more");
    world_.GetClock().timeScale = v.get<float>();
}

void ScenarioRunner::SetPrefs(const Json& step) {
    const Json& prefs = step["prefs"];
    if (!prefs.is_object()) throw BadStep("expected an object of keys and whole numbers");
    // All values are checked before the first is written, so {"a": 1, "b": 2147483648} stops on
    // "b" and leaves "a" unwritten. The range also guarantees that get<int> below loses nothing.
    for (const auto& [key, value] : prefs.items())
        if (!value.is_number_integer() || value.get<int64_t>() < INT32_MIN ||
            value.get<int64_t>() > INT32_MAX)
            throw BadStep("the value of \"" + key + "\" is not a whole number");
    engine::Prefs::Batch batch;  // one step: the keys are written together
    for (const auto& [key, value] : prefs.items()) engine::Prefs::SetInt(key, value.get<int>());
}

// Throws instead of returning null, so callers need no check of their own. The reference is good
// only while the board exists; UntilIdle, which steps frames while using it, wraps it in a Ref.
Board& ScenarioRunner::RequireBoard() const {
    Board* board = world_.FindObjectOfType<Board>();
    if (!board) throw BadStep("the scene has no board");
    return *board;
}

// Throws BadStep for a malformed cell, a scene without a board or a cell off the board. On a board
// 8 wide x runs from 0 to 7, so [8, 0] is refused.
engine::Vec2 ScenarioRunner::CellPoint(const Json& cell) const {
    double x = 0, y = 0;
    if (!ReadPair(cell, true, x, y)) throw BadStep("a cell is [x, y] in whole numbers, not " + Show(cell));
    Board& board = RequireBoard();
    // The range is checked on the doubles, before they become integers.
    if (!(x >= 0 && y >= 0 && x < board.width && y < board.height))
        throw BadStep("cell " + Show(cell) + " is outside the " + std::to_string(board.width) + " x " +
                      std::to_string(board.height) + " board");
    return BoardWatch::CellPoint(board, static_cast<int>(x), static_cast<int>(y));
}

void ScenarioRunner::UntilIdle(const Json& step) {
    const Json& n = step["untilIdle"];
    if (!n.is_number_integer() || n.get<int64_t>() < 0) throw BadStep("expected the most frames to wait");
    // Held by reference: a scene load during the wait takes the board away.
    const engine::Ref<Board> board(&RequireBoard());
    // The number is a limit, not a fixed wait: the loop below stops at the first frame on which
    // the board is ready. With 0 no frame is stepped and the board is only checked as it stands.
    const int64_t most = n.get<int64_t>();
    // A board not set up yet (a level before its Start) holds no piece: it is not ready either.
    auto ready = [&] { return BoardWatch::HasPieces(*board) && BoardWatch::IsIdle(*board); };
    // The reference is tested before ready() uses it, and again on each round, since any frame may
    // take the board away.
    for (int64_t i = 0; i < most && board && !ready(); ++i) world_.Step(frameTime_);
    // These checks run after the loop however it ended, so a board that settles on the last
    // allowed frame still passes. The lost board has to be ruled out first because the other two
    // checks dereference it.
    if (!board) throw Failed("the board went away while waiting for it");
    if (!BoardWatch::HasPieces(*board))
        throw Failed("the board was not set up (it held no piece) after " + std::to_string(most) + " frames");
    if (!BoardWatch::IsIdle(*board))
        throw Failed("the board was still busy after " + std::to_string(most) + " frames");
}

void ScenarioRunner::Click(const Json& step) {
    const Json& name = step["click"];
    if (!name.is_string()) throw BadStep("expected the name of an object");
    engine::SceneObject* object = ActiveObjectNamed(world_, name.get<std::string>());
    if (!object) throw BadStep("no active object \"" + name.get<std::string>() + "\"");
    // The point is worked out once, before the press, so the release lands on the same spot even
    // if the object moves in the frame between.
    const auto centre = engine::EventSystem::ScreenCenterOf(*object);
    if (!centre)
        throw BadStep("\"" + object->Name() + "\" has neither a user-interface rectangle nor a collider");
    auto& events = engine::EventSystem::Of(world_);
    events.PointerDown(*centre);
    // Gives the scene a frame with the pointer down, so that press and release do not fall into
    // the same frame.
    world_.Step(frameTime_);
    events.PointerUp(*centre);
    world_.Step(frameTime_);
}

// Sends a single phase and steps one frame, so a script can spread a drag over several steps and
// put others, such as a dump, between them.
void ScenarioRunner::Pointer(const Json& step) {
    const Json& phase = step["pointer"];
    if (!phase.is_string() || (phase != "down" && phase != "move" && phase != "up"))
        throw BadStep("expected \"down\", \"move\" or \"up\"");
    // FindKind lets all three keys through as extras, so their number has to be checked here: each
    // key present adds 1, and both 0 and 2 are refused.
    const int places = static_cast<int>(step.contains("cell")) + static_cast<int>(step.contains("world")) +
                       static_cast<int>(step.contains("screen"));
    if (places != 1) throw BadStep("give exactly one of \"cell\", \"world\" or \"screen\"");
    auto& events = engine::EventSystem::Of(world_);
    const std::string p = phase.get<std::string>();
    if (step.contains("screen")) {
        double x = 0, y = 0;
        if (!ReadPair(step["screen"], false, x, y)) throw BadStep("\"screen\" is [x, y] in pixels");
        const engine::Vec2 at{static_cast<float>(x), static_cast<float>(y)};
        if (p == "down") events.PointerDown(at);
        if (p == "move") events.PointerMove(at);
        if (p == "up") events.PointerUp(at);
    } else {
        // Cells and world positions both end up as a world point and share the calls below; only
        // pixels go to the EventSystem as screen points.
        engine::Vec2 at;
        if (step.contains("cell")) {
            at = CellPoint(step["cell"]);
        } else {
            double x = 0, y = 0;
            if (!ReadPair(step["world"], false, x, y)) throw BadStep("\"world\" is [x, y] in world units");
            at = {static_cast<float>(x), static_cast<float>(y)};
        }
        if (p == "down") events.PointerDownAtWorld(at);
        if (p == "move") events.PointerMoveAtWorld(at);
        if (p == "up") events.PointerUpAtWorld(at);
    }
    world_.Step(frameTime_);
}

void ScenarioRunner::Swap(const Json& step) {
    const Json& cells = step["swap"];
    if (!cells.is_array() || cells.size() != 2) throw BadStep("expected two cells [[x1, y1], [x2, y2]]");
    // Both points are worked out before the press, so a bad second cell stops the step without
    // leaving the pointer down. The cells need not be neighbours: this only sends the drag, and
    // what it does is up to the scene.
    const engine::Vec2 from = CellPoint(cells[0]);
    const engine::Vec2 to = CellPoint(cells[1]);
    auto& events = engine::EventSystem::Of(world_);
    events.PointerDownAtWorld(from);
    // Press, move and release each get a frame of their own, so a swap takes three frames.
    world_.Step(frameTime_);
    events.PointerMoveAtWorld(to);
    world_.Step(frameTime_);
    events.PointerUpAtWorld(to);
    world_.Step(frameTime_);
}

// Press and release use the same point with no move between them, and take two frames in all.
void ScenarioRunner::Tap(const Json& step) {
    const engine::Vec2 at = CellPoint(step["tap"]);
    auto& events = engine::EventSystem::Of(world_);
    events.PointerDownAtWorld(at);
    world_.Step(frameTime_);
    events.PointerUpAtWorld(at);
    world_.Step(frameTime_);
}

void ScenarioRunner::Key(const Json& step) {
    const Json& name = step["key"];
    // A value that is not a string is mapped to Unknown, so it ends in the same error as a name
    // that is not known.
    const engine::Key key =
        name.is_string() ? engine::KeyFromName(name.get<std::string>()) : engine::Key::Unknown;
    if (key == engine::Key::Unknown) throw BadStep("unknown key " + Show(name));
    auto& events = engine::EventSystem::Of(world_);
    events.KeyDown(key);
    world_.Step(frameTime_);
    events.KeyUp(key);
    world_.Step(frameTime_);
}

void ScenarioRunner::Text(const Json& step) {
    const Json& text = step["text"];
    if (!text.is_string()) throw BadStep("expected a text");
    // The whole text goes in as one call, followed by a single frame however long it is.
    engine::EventSystem::Of(world_).TextInput(text.get<std::string>());
    world_.Step(frameTime_);
}

// Splits the target from the right for the method, then searches for the object and component. No
// frame is stepped here, so anything the method leaves for a later frame needs a step such as
// "frames" before it shows.
void ScenarioRunner::Call(const Json& step) {
    const Json& target = step["call"];
    if (!target.is_string()) throw BadStep("expected \"Object.Component.Method\"");
    const std::string path = target.get<std::string>();
    const size_t last = path.rfind('.');
    // Refuses a target without a dot, one whose only dot comes first (".Play") and one that ends
    // in a dot ("Menu.").
    if (last == std::string::npos || last == 0 || last + 1 == path.size())
        throw BadStep("expected \"Object.Component.Method\", not \"" + path + "\"");
    const std::string method = path.substr(last + 1);
    const std::string head = path.substr(0, last);

    // Object names and registered type names may both hold dots ("LevelManagement.MainMenu"):
    // try every split of the head into object and component, shortest object name first.
    engine::Component* component = nullptr;
    std::string objectName, typeName;
    // For "A.B.C.Play" the head is "A.B.C": object "A" with component "B.C" is tried first, then
    // "A.B" with "C". The loop ends at the first component found, which leaves objectName and
    // typeName at the split that worked.
    for (size_t dot = head.find('.'); dot != std::string::npos && !component; dot = head.find('.', dot + 1)) {
        objectName = head.substr(0, dot);
        typeName = head.substr(dot + 1);
        // Goes on past an object of the right name that lacks the component, so objects sharing a
        // name can still be told apart by their components. ActiveObjectNamed would stop at the
        // first.
        for (engine::SceneObject* o : world_.Objects())
            if (o && !o->DestroyRequested() && o->ActiveInHierarchy() && o->Name() == objectName)
                if ((component = ComponentNamed(*o, typeName))) break;
    }
    if (!component) {
        // A head without a dot, as in "Menu.Play", never entered the loop and gets the message
        // about the form. Otherwise the message shows the first split, although others may have
        // been tried.
        const size_t dot = head.find('.');
        if (dot == std::string::npos)
            throw BadStep("expected \"Object.Component.Method\", not \"" + path + "\"");
        throw BadStep("no active object \"" + head.substr(0, dot) + "\" with a component \"" +
                      head.substr(dot + 1) + "\"");
    }
    const engine::MethodInfo* info = engine::FindMethod(*component, method);
    if (!info) throw BadStep(typeName + " has no scene-control method \"" + method + "\"");
    // An argument must be given exactly when the method takes one; a missing one is not filled in
    // with a default.
    const bool hasArg = step.contains("arg");
    if (info->arg == engine::ArgKind::None && hasArg) throw BadStep(method + " takes no argument");
    if (info->arg != engine::ArgKind::None && !hasArg) throw BadStep(method + " needs an \"arg\"");
    engine::Arg arg;
    if (hasArg) {
        // Null, lists and objects are refused here, before the conversion.
        const Json& a = step["arg"];
        if (!a.is_boolean() && !a.is_number() && !a.is_string())
            throw BadStep("\"arg\" must be a boolean, a number or a text");
        arg = engine::ArgFromJson(a);
    }
    engine::GuardHook(component, method.c_str(), [&] { info->call(*component, arg); });
}

void ScenarioRunner::Dump(const Json& step) {
    const Json& sections = step["dump"];
    if (!sections.is_array() || sections.empty()) throw BadStep("expected a list of sections");
    // All names are checked before the line is built, so one unknown section means that nothing is
    // printed for the step.
    for (const Json& s : sections)
        if (!s.is_string() || !StateDump::IsSection(s.get<std::string>()))
            throw BadStep("unknown section " + Show(s) +
                          " (board, game, ui, menus, prefs, save, log or time)");
    // The ordered form keeps keys as they were added: "step" comes first, then the sections in the
    // order the script lists them. A section listed twice appears once, since the second value
    // replaces the first under the same key.
    OrderedJson line;
    line["step"] = stepIndex_;
    for (const Json& s : sections) line[s.get<std::string>()] = dump_.Section(s.get<std::string>());
    out_ << line.dump() << '\n';
}
