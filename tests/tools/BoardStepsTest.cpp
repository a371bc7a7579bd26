// The runner's board, pointer, click, keyboard and scene steps on small scenes of the test assets.

#include <gtest/gtest.h>

#include "ToolsFixture.h"

using engine::Json;
using tools_test::BoardOptions;
using tools_test::BoardScene;
using tools_test::Runner;

namespace {

// A 4 x 3 board with an obstacle in its top-right cell. Moving the R of (3, 1) left makes R R R.
const std::vector<std::string> kRows = {"G B G .", "R R B R", "Y G Y B"};
// The rows run from the top, as in kRows, while the steps count y from the bottom. The # at the
// end of the first row is therefore cell (3, 2), the same cell where kRows has a dot, since an
// obstacle holds no piece.
BoardOptions WithObstacle() {
    BoardOptions o;
    o.tiles = {". . . #", ". . . .", ". . . ."};
    return o;
}

// Splits on white space and not by character, because one cell's mark can be two characters long,
// such as Rr.
std::vector<std::string> Tokens(const std::string& row) {
    std::vector<std::string> out;
    std::istringstream in(row);
    for (std::string t; in >> t;) out.push_back(t);
    return out;
}

}  // namespace

// The scene is built from the same marks the dump prints, so the test is a round trip: what went
// in through BoardScene has to come out unchanged once SetupBoard has run.
TEST(BoardSteps, TheBoardDumpShowsPiecesBombsCollectiblesAndTilesFromTheTopRow) {
    Runner r;
    BoardOptions options;
    options.tiles = {". . . .", ". # . .", "2 . . ."};
    r.Write("board.json", BoardScene({"Rr Bc Ga *", "@ . Y M", "O B R G"}, options));
    ASSERT_EQ(r.Run(R"({"steps": [{"loadFile": "board.json"}, {"dump": ["board"]},
                                  {"call": "Board.Board.SetupBoard"}, {"frames": 1}, {"dump": ["board"]}]})"),
              ScenarioRunner::kOk)
        << r.runner.Error();
    // One entry for each dump step, in script order: the first was taken before SetupBoard, the
    // second one frame after it.
    const auto dumps = r.Dumps();
    // Before the set-up the grids are empty.
    EXPECT_EQ(dumps[0]["board"]["pieces"], (Json{". . . .", ". . . .", ". . . ."}));
    const Json& board = dumps[1]["board"];
    EXPECT_EQ(board["width"], 4);
    EXPECT_EQ(board["height"], 3);
    EXPECT_EQ(board["pieces"], (Json{"Rr Bc Ga *", "@ . Y M", "O B R G"}));
    EXPECT_EQ(board["tiles"], (Json{". . . .", ". # . .", "2 . . ."}));
    EXPECT_EQ(board["collectibleCount"], 1);
    EXPECT_EQ(board["inputEnabled"], true);
    EXPECT_EQ(board["isRefilling"], false);
    EXPECT_EQ(board["isSwiping"], false);
}

// Makes one move with the swap step and one with separate pointer steps. The first turns the
// bottom row Y G Y B into G Y Y B, which lines up nothing; the second makes the line of three R.
TEST(BoardSteps, ASwapThroughThePointerClearsTheLineAndASwapWithoutOneSlidesBack) {
    Runner r;
    r.Write("board.json", BoardScene(kRows, WithObstacle()));
    ASSERT_EQ(r.Run(R"({"steps": [{"loadFile": "board.json"}, {"call": "Board.Board.SetupBoard"},
        {"frames": 1}, {"dump": ["board"]},
        {"swap": [[0, 0], [1, 0]]}, {"dump": ["board"]}, {"untilIdle": 300}, {"dump": ["board", "log"]},
        {"pointer": "down", "cell": [3, 1]}, {"pointer": "move", "cell": [2, 1]}, {"pointer": "up", "cell": [2, 1]},
        {"dump": ["board"]}, {"untilIdle": 600}, {"dump": ["board", "log"]}]})"),
              ScenarioRunner::kOk)
        << r.runner.Error();
    const auto dumps = r.Dumps();
    // The indices below follow the script: 0 the start, 1 just after the swap, 2 once idle again,
    // 3 just after the pointer goes up, 4 once the cascade has ended. The assert stops the test
    // before a missing entry is read.
    ASSERT_EQ(dumps.size(), 5u);
    const Json start = dumps[0]["board"]["pieces"];
    EXPECT_EQ(start, (Json{"G B G .", "R R B R", "Y G Y B"}));
    // No frames or untilIdle step stands between the swap and this dump, so it catches the pieces
    // still on their way.
    EXPECT_EQ(dumps[1]["board"]["isSwiping"], true);
    EXPECT_EQ(dumps[2]["board"]["pieces"], start);  // no line: both slid back
    // The only line: the idle game manager that the board's lookup makes on a scene without one.
    Json log = Json::array();
    // Drops just that one line and keeps the rest, so an unexpected message still fails the
    // comparison and is printed by it.
    for (const Json& line : dumps[2]["log"])
        if (line["text"] != "GAMEMANAGER No level goal on 'GameManager': the level stays idle")
            log.push_back(line);
    EXPECT_EQ(log, Json::array());
    EXPECT_EQ(dumps[3]["board"]["isSwiping"], true);
    const Json& after = dumps[4]["board"];
    // The B of (2, 1) trades places with the R of (3, 1), which gives R R R B. The three R clear,
    // the B stays, and G B G drop from the row above, leaving G B G B.
    EXPECT_EQ(after["pieces"][1], "G B G B");  // the top pieces fell into the cleared row
    EXPECT_EQ(after["pieces"][2], "Y G Y B");
    const auto top = Tokens(after["pieces"][0]);
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[3], ".");  // the obstacle cell stays empty
    // The colours of the refill are not pinned down, so only the length of each mark is checked:
    // one character, where marks like Rr have two.
    for (int x = 0; x < 3; ++x) EXPECT_EQ(top[x].size(), 1u) << after["pieces"][0];
    EXPECT_EQ(after["inputEnabled"], true);
    EXPECT_EQ(after["isRefilling"], false);
    // The manager's line from the earlier log dump must not come back: a log dump gives what was
    // logged since the one before it.
    EXPECT_EQ(dumps[4]["log"], Json::array());
}

// A step that cannot be carried out has to end the run with kBadScript and an error naming both
// the step and the reason. SetupBoard is not called here, so these refusals do not depend on
// pieces being in place.
TEST(BoardSteps, BoardAndPointerStepsRefuseWhatTheSceneCannotTake) {
    struct Case {
        // Whether the board scene is loaded before the step; without it the script holds the
        // tested step alone.
        bool board;
        const char* step;
        // A part of the expected error, looked for anywhere in its text.
        const char* message;
    };
    // Cell [4,0] is the first one past the right edge, as x runs from 0 to 3 on a board 4 wide. A
    // pointer step needs one position exactly, so giving two and giving none are refused alike.
    const Case cases[] = {
        {false, R"({"swap": [[0, 0], [1, 0]]})", "the scene has no board"},
        {false, R"({"untilIdle": 10})", "the scene has no board"},
        {true, R"({"swap": [[0, 0], [4, 0]]})", "cell [4,0] is outside the 4 x 3 board"},
        {true, R"({"swap": [[0, 0]]})", "expected two cells"},
        {true, R"({"pointer": "down", "cell": [0.5, 1]})", "a cell is [x, y] in whole numbers"},
        {true, R"({"pointer": "press", "cell": [0, 1]})", "expected \"down\", \"move\" or \"up\""},
        {true, R"({"pointer": "down", "cell": [0, 1], "world": [0, 1]})", "exactly one of"},
        {true, R"({"pointer": "down"})", "exactly one of"},
        {true, R"({"pointer": "up", "screen": [10]})", "\"screen\" is [x, y] in pixels"},
        {true, R"({"untilIdle": -1})", "expected the most frames"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Runner r;
        r.Write("board.json", BoardScene(kRows, WithObstacle()));
        const std::string load = c.board ? R"({"loadFile": "board.json"}, )" : "";
        EXPECT_EQ(r.Run(std::string(R"({"steps": [)") + load + c.step + "]}"), ScenarioRunner::kBadScript);
        // Steps are numbered from 0, so the tested step is 1 when the load comes first and 0 when
        // it stands alone.
        EXPECT_NE(r.runner.Error().find(std::string("script step ") + (c.board ? "1" : "0")),
                  std::string::npos);
        EXPECT_NE(r.runner.Error().find(c.message), std::string::npos) << r.runner.Error();
    }
}

// A wait that runs out is kFailed and not kBadScript: the script is well formed, but the game did
// not get to the state asked for.
TEST(BoardSteps, WaitingForIdleThatNeverComesFailsWithStatusOne) {
    struct Case {
        // One or more steps joined by commas. They follow the loadFile step, which is number 0, so
        // the untilIdle of the first case is step 4 and that of the second is step 2.
        const char* steps;
        const char* message;
    };
    // A busy board, and one never set up (a level whose Start was not pressed holds no piece).
    // clang-format off
    const Case cases[] = {
        {R"({"call": "Board.Board.SetupBoard"}, {"frames": 1}, {"swap": [[3, 1], [2, 1]]}, {"untilIdle": 5})", "script step 4 (\"untilIdle\"): the board was still busy after 5 frames"},
        {R"({"frames": 1}, {"untilIdle": 30})", "script step 2 (\"untilIdle\"): the board was not set up (it held no piece) after 30 frames"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Runner r;
        r.Write("board.json", BoardScene(kRows, WithObstacle()));
        EXPECT_EQ(r.Run(std::string(R"({"steps": [{"loadFile": "board.json"}, )") + c.steps + "]}"),
                  ScenarioRunner::kFailed);
        EXPECT_NE(r.runner.Error().find(c.message), std::string::npos) << r.runner.Error();
    }
}

// The field goes from Ann to An with Backspace, then to Ana with the typed a. Enter ends the edit,
// so zz finds no focused field.
TEST(BoardSteps, ClicksKeysAndTextGoThroughTheRealInputPath) {
    Runner r;
    ASSERT_EQ(r.Run(R"({"steps": [{"load": "ToolsUi"}, {"dump": ["ui"]},
        {"click": "Play"}, {"click": "Name"}, {"text": "Ann"}, {"key": "Backspace"}, {"text": "a"},
        {"key": "Enter"}, {"text": "zz"}, {"dump": ["ui"]}]})"),
              ScenarioRunner::kOk)
        << r.runner.Error();
    const auto dumps = r.Dumps();
    EXPECT_EQ(dumps[0]["ui"]["texts"]["Title"], "Tools");
    const Json& texts = dumps[1]["ui"]["texts"];
    // The texts are keyed by object name and leave out those switched off, so the missing key is
    // the proof that the click reached the button.
    EXPECT_FALSE(texts.contains("Title"));  // the button switched it off
    EXPECT_EQ(texts["NameText"], "Ana");    // typed after Enter ended the edit: ignored
}

TEST(BoardSteps, SceneAndClickStepsRefuseMissingScenesObjectsAndKeys) {
    struct Case {
        const char* step;
        const char* message;
    };
    // A scene is loaded by its name in the build list, so a path is refused too. The file
    // missing.json is never written, while bad.json parses as JSON but names an unknown component
    // type, which tests a different refusal.
    const Case cases[] = {
        {R"({"load": "Level99"})", "no scene named \"Level99\" in the build list"},
        {R"({"load": "../scenes/ToolsUi"})", "no scene named"},
        {R"({"loadFile": "missing.json"})", "no scene file at "},
        {R"({"loadFile": "bad.json"})", "the scene file was refused: "},
        {R"({"click": "Nobody"})", "no active object \"Nobody\""},
        {R"({"click": "Plain"})", "\"Plain\" has neither a user-interface rectangle nor a collider"},
        {R"({"key": "Hyper"})", "unknown key \"Hyper\""},
        {R"({"text": 5})", "expected a text"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Runner r;
        r.Write("bad.json", R"({"objects": [{"name": "X", "components": [{"type": "NoSuchType"}]}]})");
        EXPECT_EQ(r.Run(std::string(R"({"steps": [{"load": "ToolsUi"}, )") + c.step + "]}"),
                  ScenarioRunner::kBadScript);
        // ToolsUi loads as step 0, so the refused step is number 1 in each case.
        EXPECT_NE(r.runner.Error().find("script step 1"), std::string::npos) << r.runner.Error();
        EXPECT_NE(r.runner.Error().find(c.message), std::string::npos) << r.runner.Error();
    }
}

TEST(BoardSteps, GameAndUiDumpsFollowALevelFromTheGoalWindowIntoPlay) {
    Runner r;
    ASSERT_EQ(r.Run(R"({"steps": [{"load": "Level2"}, {"seconds": 1}, {"dump": ["game", "ui"]},
        {"click": "StartButton"}, {"seconds": 3}, {"dump": ["game", "ui"]}]})"),
              ScenarioRunner::kOk)
        << r.runner.Error();
    const auto dumps = r.Dumps();
    const Json& before = dumps[0]["game"];
    EXPECT_EQ(before["scene"], "Level2");
    EXPECT_EQ(before["buildIndex"], 2);
    EXPECT_EQ(before["levelCounter"], "Timer");
    // A second has passed with the start window open and the full 45 are still left: the clock
    // waits for Start.
    EXPECT_EQ(before["timeLeft"], 45);
    EXPECT_EQ(before["score"], 0);
    EXPECT_EQ(before["shownScore"], 0);
    EXPECT_EQ(before["isGameOver"], false);
    EXPECT_EQ(before["numberToCollect"], Json::array());
    // The braces make a list of one name, matching the empty list expected once the window has
    // gone.
    EXPECT_EQ(dumps[0]["ui"]["messageWindows"], Json{"MessageWindow"});
    EXPECT_EQ(dumps[0]["ui"]["texts"]["ButtonText"], "Start");
    EXPECT_EQ(dumps[0]["ui"]["timerFill"], 1.0);

    // Started: the window has slid off, the countdown runs and the clock empties.
    const Json& after = dumps[1]["game"];
    EXPECT_EQ(dumps[1]["ui"]["messageWindows"], Json::array());
    // Only a bound is checked, as the window's slide and the countdown share the three seconds.
    // The label below can be compared exactly because it comes from the same dump as timeLeft.
    EXPECT_LT(after["timeLeft"].get<int>(), 45);
    EXPECT_LT(dumps[1]["ui"]["timerFill"].get<double>(), 1.0);
    EXPECT_EQ(dumps[1]["ui"]["texts"]["Seconds"], std::to_string(after["timeLeft"].get<int>()));
}
