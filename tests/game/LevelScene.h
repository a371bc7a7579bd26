/*
 * Gives tests a playable level that they drive through the board's own gestures, with time moved
 * on by hand in frames. The constructor prepares the templates; a test then calls Build, which
 * fills the pointers the helpers use, and Begin, because the pieces are placed only after Start.
 * From there FindSwap picks a move from the current board, Swap performs it, and Settle steps the
 * world until the board takes input again. Calling FindSwap or Swap before Begin would meet a
 * board without pieces.
 */
#pragma once
// A small level scene built in code, as a scene file would hold it: a board laid out from text
// rows (R G B Y P O, top row first), the game manager with its goal on one object, the score,
// sound and UI managers, both message windows with movers, the fader, moves counter, timer,
// score meter with three stars, and a main camera over the board.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/Bomb.h"
#include "board/GamePiece.h"
#include "board/Tile.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "game/Match3Types.h"
#include "game/ScoreManager.h"
#include "game/ScoreMeter.h"
#include "game/ScoreStar.h"
#include "game/Timer.h"
#include "presentation/MessageWindow.h"
#include "presentation/MessageWindow1.h"
#include "presentation/RectXformMover.h"
#include "presentation/ScreenFader.h"
#include "presentation/SoundManager.h"
#include "presentation/UIManager.h"

namespace level {

// Seconds counts 60 frames to the second, so the two must change together.
inline constexpr float kFrame = 1 / 60.f;

/// The colour of a layout character.
inline MatchValue ColourOf(char c) {
    switch (c) {
        case 'R':
            return MatchValue::Red;
        case 'G':
            return MatchValue::Green;
        case 'B':
            return MatchValue::Blue;
        case 'Y':
            return MatchValue::Yellow;
        case 'P':
            return MatchValue::Magenta;
        default:
            // 'O' lands here, and so does any other character, but PieceTemplate needs one from
            // kColours.
            return MatchValue::Orange;
    }
}

inline engine::AssetRef<engine::Sprite> NewSprite(const std::string& name) {
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->name = name;
    sprite->width = sprite->height = 100;
    return sprite;
}

inline engine::AssetRef<engine::AudioClip> NewClip(const std::string& name, float length) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class LevelScene : public ::testing::Test {
  protected:
    // MakeTemplates fills pieceTemplates in this order, so a character's place here is its
    // template's index: Y is 3. A character outside this string has no template.
    static constexpr const char* kColours = "RGBYPO";

    LevelScene() {
        // A fixed seed makes whatever is drawn from the world's random generator repeat from run
        // to run, so a failing test fails the same way again.
        world.GetRandom().Seed(11);
        MakeTemplates();
    }

    /// The piece template of a colour character.
    engine::SceneObject* PieceTemplate(char c) const { return pieceTemplates[std::string(kColours).find(c)]; }

    /// Builds the scene in one batch (every object exists before any OnCreate runs). `setGoal`
    /// adds the goal kind to the manager's object and sets its values; `goalFirst` puts the goal
    /// before the game manager on that object.
    void Build(const std::vector<std::string>& rows,
               const std::function<LevelGoal*(engine::SceneObject&)>& setGoal, bool goalFirst = false) {
        using namespace engine;
        // OnCreate waits for EndBatch, so values assigned after AddComponent are still in time.
        world.BeginBatch();
        const int height = static_cast<int>(rows.size());
        // The first row sets the width, so there must be at least one row, and the others need at
        // least as many characters.
        const int width = static_cast<int>(rows[0].size());
        SceneObject* camera = world.CreateObject("Main Camera");
        camera->SetTag("MainCamera");
        // Cells lie on whole coordinates from 0, so a 5 by 5 board has its centre at (2, 2).
        camera->SetPosition({(width - 1) * 0.5f, (height - 1) * 0.5f, -10});
        camera->AddComponent<Camera>()->orthographicSize = 8;

        SceneObject* boardObject = world.CreateObject("Board");
        board = boardObject->AddComponent<Board>();
        board->width = width;
        board->height = height;
        board->tileNormalPrefab = Ref<SceneObject>(tileTemplate);
        for (SceneObject* t : pieceTemplates) board->gamePiecePrefabs.emplace_back(t);
        board->colorBombPrefab = Ref<SceneObject>(colorBombTemplate);
        board->fillYOffset = 0;
        board->chanceForCollectible = 0;
        for (int row = 0; row < height; ++row)
            for (int x = 0; x < width; ++x) {
                Board::StartingObject start;
                start.prefab =
                    Ref<SceneObject>(PieceTemplate(rows[static_cast<size_t>(row)][static_cast<size_t>(x)]));
                start.x = x;
                // Rows are read from the top while y counts up from the bottom: with five rows,
                // row 0 becomes y = 4 and row 4 becomes y = 0.
                start.y = height - 1 - row;
                board->startingGamePieces.push_back(start);
            }

        SceneObject* managerObject = world.CreateObject("GameManager");
        if (goalFirst) goal = setGoal(*managerObject);
        game = managerObject->AddComponent<GameManager>();
        if (!goalFirst) goal = setGoal(*managerObject);
        // Must come before MakeInterface, which hangs the score texts on it.
        score = world.CreateObject("ScoreManager")->AddComponent<ScoreManager>();
        sound = world.CreateObject("Sounds")->AddComponent<SoundManager>();
        sound->winClips = {NewClip("win", 1)};
        sound->loseClips = {NewClip("lose", 1)};
        MakeInterface();
        world.EndBatch();
    }

    // Called by Build with the batch still open and score already made; on its own it would find
    // score null.
    void MakeInterface() {
        using namespace engine;
        SceneObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        ui = world.CreateObject("UIManager")->AddComponent<UIManager>();

        SceneObject* windowObject = world.CreateObject("MessageWindow", canvas);
        windowObject->SetActive(false);  // the UI manager shows it on creation
        window = windowObject->AddComponent<MessageWindow>();
        windowMover = windowObject->AddComponent<RectXformMover>();
        windowMover->startPosition = {0, -1200, 0};
        windowMover->endPosition = {0, 1200, 0};
        window->messageText = Ref<Text>(world.CreateObject("Message", windowObject)->AddComponent<Text>());
        window->buttonText = Ref<Text>(world.CreateObject("ButtonText", windowObject)->AddComponent<Text>());
        window->goalText = Ref<Text>(world.CreateObject("GoalText", windowObject)->AddComponent<Text>());
        window->goalImage = Ref<Image>(world.CreateObject("GoalImage", windowObject)->AddComponent<Image>());
        window->goalFailedIcon = NewSprite("failed");
        window->movesIcon = NewSprite("moves");
        window->timerIcon = NewSprite("timer");

        SceneObject* winObject = world.CreateObject("WinWindow", canvas);
        winWindow = winObject->AddComponent<MessageWindow1>();
        winMover = winObject->AddComponent<RectXformMover>();
        winMover->startPosition = {0, -1200, 0};
        // Placed at its mover's start position, so the window waits out of view until a win slides
        // it to (0, 0).
        winObject->Rect()->anchoredPosition = {0, -1200};

        SceneObject* faderObject = world.CreateObject("Fader", canvas);
        faderObject->AddComponent<Image>();
        fader = faderObject->AddComponent<ScreenFader>();
        fader->timeFade = 0.2f;

        // The number hangs below the counter, so hiding the counter hides the text with it.
        SceneObject* counter = world.CreateObject("MovesCounter", canvas);
        movesText = world.CreateObject("MovesText", counter)->AddComponent<Text>();
        SceneObject* timerObject = world.CreateObject("Timer", canvas);
        timer = timerObject->AddComponent<Timer>();
        timer->clockImage = Ref<Image>(timerObject->AddComponent<Image>());
        timer->timeLeftText = Ref<Text>(world.CreateObject("Seconds", timerObject)->AddComponent<Text>());

        SceneObject* meterObject = world.CreateObject("ScoreMeter", canvas);
        meterObject->AddComponent<Slider>();
        meterObject->Rect()->sizeDelta = {400, 40};
        meter = meterObject->AddComponent<ScoreMeter>();
        for (int i = 0; i < 3; ++i) {
            SceneObject* starObject = world.CreateObject("Star" + std::to_string(i), meterObject);
            starObject->AddComponent<RectTransform>();
            auto* star = starObject->AddComponent<ScoreStar>();
            star->star = Ref<Image>(world.CreateObject("Lit", starObject)->AddComponent<Image>());
            meter->scoreStars[static_cast<size_t>(i)] = Ref<ScoreStar>(star);
        }
        score->scoreText = Ref<Text>(world.CreateObject("Score", canvas)->AddComponent<Text>());
        score->highScoreText = Ref<Text>(world.CreateObject("HighScore", canvas)->AddComponent<Text>());

        // The links are made before Build ends the batch, so the UI manager has them when its own
        // creation shows the message window.
        ui->messageWindow = Ref<MessageWindow>(window);
        ui->messageWindow2 = Ref<MessageWindow1>(winWindow);
        ui->screenFader = Ref<ScreenFader>(fader);
        ui->movesLeftText = Ref<Text>(movesText);
        ui->movesCounter = Ref<SceneObject>(counter);
        ui->timer = Ref<Timer>(timer);
        ui->scoreMeter = Ref<ScoreMeter>(meter);
    }

    void Frames(int n) { world.StepFrames(n, kFrame); }
    // Rounds to the nearest frame: 0.6 gives 36 and 3.1 gives 186.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    /// Presses Start and waits until the board is set up.
    void Begin() {
        // This frame lets the new managers set themselves up before Start is pressed.
        Frames(1);
        game->BeginGame();
        Seconds(0.6f);
    }
    /// Swaps two neighbouring cells through the board's gesture and lets the board settle.
    void Swap(int x1, int y1, int x2, int y2) {
        board->ClickTile(board->TileAt(x1, y1));
        board->DragToTile(board->TileAt(x2, y2));
        board->ReleaseTile();
        Settle();
    }
    /// Steps until no swap or cascade runs (at most 20 seconds).
    void Settle() {
        for (int i = 0; i < 1200; ++i) {
            // A frame runs before the first check, so the board can react to the gesture before
            // its flags are read. If the limit is reached, the loop just ends without failing the
            // test.
            Frames(1);
            if (!board->isSwiping && !board->isRefilling && board->PlayerInputEnabled()) break;
        }
        Frames(1);
    }

    /// A swap of neighbouring cells that makes a line (want = true) or none (want = false), found
    /// on the board as it stands; false when there is none.
    bool FindSwap(bool want, int& x1, int& y1, int& x2, int& y2) const {
        const int w = board->width, h = board->height;
        // Gives the colour a cell would have after the swap, leaving the board untouched: asked
        // for a it looks at b, and the other way round. For the bottom row RRGRB with x = 2 and x
        // = 3 swapped it reads RRRGB. An empty cell gives -1.
        auto colour = [&](int x, int y, int ax, int ay, int bx, int by) {
            if (x == ax && y == ay)
                x = bx, y = by;
            else if (x == bx && y == by)
                x = ax, y = ay;
            GamePiece* p = board->PieceAt(x, y);
            return p ? static_cast<int>(p->matchValue) : -1;
        };
        // Counts outwards both ways from one cell, along the row and then the column; the cell
        // itself is the 1 that run starts with. In RRRGB from x = 2, nothing is added to the right
        // and two to the left: 1 + 0 + 2 = 3, a line.
        auto lineThrough = [&](int cx, int cy, int ax, int ay, int bx, int by) {
            const int c = colour(cx, cy, ax, ay, bx, by);
            // An empty cell must not start a run, or neighbouring gaps would match each other as
            // -1.
            if (c < 0) return false;
            for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                int run = 1;
                for (int k = 1; cx + dx * k < w && cy + dy * k < h &&
                                colour(cx + dx * k, cy + dy * k, ax, ay, bx, by) == c;
                     ++k)
                    ++run;
                for (int k = 1; cx - dx * k >= 0 && cy - dy * k >= 0 &&
                                colour(cx - dx * k, cy - dy * k, ax, ay, bx, by) == c;
                     ++k)
                    ++run;
                if (run >= 3) return true;
            }
            return false;
        };
        // Only right and up are tried, because the pair to the left or below was already met from
        // its other cell. The search starts at x = 0, y = 0 and takes the first hit, so the same
        // board gives the same swap.
        for (int x = 0; x < w; ++x)
            for (int y = 0; y < h; ++y)
                for (auto [dx, dy] : {std::pair{1, 0}, std::pair{0, 1}}) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx >= w || ny >= h || !board->PieceAt(x, y) || !board->PieceAt(nx, ny)) continue;
                    // Either moved piece may complete a line, so both cells are checked. A line
                    // elsewhere on the board is not noticed.
                    const bool line = lineThrough(x, y, x, y, nx, ny) || lineThrough(nx, ny, x, y, nx, ny);
                    if (line != want) continue;
                    // Written only on success; on false the caller's variables keep what they
                    // held.
                    x1 = x, y1 = y, x2 = nx, y2 = ny;
                    return true;
                }
        return false;
    }
    /// Makes a swap that clears pieces (the test fails when the board offers none).
    void ClearingSwap() {
        int x1, y1, x2, y2;
        // ASSERT_TRUE leaves only this function: Swap is not reached with unset coordinates, but
        // the calling test goes on.
        ASSERT_TRUE(FindSwap(true, x1, y1, x2, y2));
        Swap(x1, y1, x2, y2);
    }

    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    engine::World& world = testWorld.GetWorld();
    engine::SceneObject* tileTemplate = nullptr;
    engine::SceneObject* colorBombTemplate = nullptr;
    std::vector<engine::SceneObject*> pieceTemplates;
    // This pointer and those below are null until Build fills them in. They only point at what the
    // world created; nothing here deletes it.
    Board* board = nullptr;
    GameManager* game = nullptr;
    LevelGoal* goal = nullptr;
    ScoreManager* score = nullptr;
    SoundManager* sound = nullptr;
    UIManager* ui = nullptr;
    MessageWindow* window = nullptr;
    RectXformMover* windowMover = nullptr;
    MessageWindow1* winWindow = nullptr;
    RectXformMover* winMover = nullptr;
    ScreenFader* fader = nullptr;
    engine::Text* movesText = nullptr;
    Timer* timer = nullptr;
    ScoreMeter* meter = nullptr;

  private:
    void MakeTemplates() {
        using namespace engine;
        tileTemplate = world.CreateTemplateObject("TileNormal");
        tileTemplate->AddComponent<Tile>();
        tileTemplate->AddComponent<BoxCollider2D>();
        for (const char* c = kColours; *c; ++c) {
            SceneObject* t = world.CreateTemplateObject(std::string("Piece") + *c);
            auto* piece = t->AddComponent<GamePiece>();
            piece->matchValue = ColourOf(*c);
            t->GetComponent<SpriteRenderer>()->sprite = NewSprite(std::string("piece") + *c);
            pieceTemplates.push_back(t);
        }
        colorBombTemplate = world.CreateTemplateObject("ColorBomb");
        auto* bomb = colorBombTemplate->AddComponent<Bomb>();
        bomb->bombType = BombType::Color;
        // Wild is not one of the layout colours, so FindSwap does not count this bomb into a line
        // of coloured pieces.
        bomb->matchValue = MatchValue::Wild;
        colorBombTemplate->GetComponent<SpriteRenderer>()->sprite = NewSprite("colorBomb");
    }
};

}  // namespace level
