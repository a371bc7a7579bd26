/*
 * Plays one seeded game from the scene load to the settled end and condenses it into a result that
 * can be written as one JSON object. The loop alternates the bot's input with a world step, so the
 * bot acts on the state the previous frame left behind. Afterwards the bot supplies swaps and
 * times, while the components in the scene supply win, score and stars. A game cut off by the
 * frame limit keeps the figures reached so far and gains a problem text.
 */
#include "tools/BotGame.h"

#include <cmath>
#include <string>
#include <vector>

#include "board/Board.h"
#include "engine/core/World.h"
#include "engine/platform/Json.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"
#include "game/GameManager.h"
#include "game/LevelGoal.h"
#include "game/ScoreManager.h"
#include "tools/BoardWatch.h"
#include "tools/Bot.h"

// The problem key appears only for an unfinished game, and counter is left out altogether.
engine::OrderedJson BotGameResult::ToJson() const {
    engine::OrderedJson out;
    out["scene"] = scene;
    out["seed"] = seed;
    out["won"] = won;
    out["score"] = score;
    out["stars"] = stars;
    out["movesUsed"] = movesUsed;
    // Rounds to milliseconds: 12.34567 becomes 12345.67, then 12346, then 12.346.
    out["seconds"] = std::round(seconds * 1000) / 1000;
    out["frames"] = frames;
    if (!finished) out["problem"] = problem;
    return out;
}

BotGameResult BotGame::Play(engine::World& world, const std::string& scene, uint32_t seed,
                            const BotGameOptions& options, const FrameHook& afterFrame) {
    BotGameResult result;
    result.scene = scene;
    result.seed = seed;
    world.MakeCurrent();
    // Seeding comes before the load, so draws from this generator while the scene sets itself up
    // already follow the seed.
    world.GetRandom().Seed(seed);
    if (!engine::SceneManager::CanLoad(scene)) {
        result.problem = "no scene named '" + scene + "' in the build list";
        return result;
    }
    if (!engine::SceneManager::LoadScene(scene)) {
        result.problem = "the scene was refused: " + engine::SceneLoader::Of(world).LastError();
        return result;
    }
    Bot bot(world);
    int64_t frames = 0;
    // The loading frame counts towards the limit, so 36000 frames give the bot at most 35999
    // updates. The frame in which the bot becomes done is still stepped and passed to the hook.
    for (; frames < options.maxFrames && (frames == 0 || !bot.Done()); ++frames) {
        if (frames > 0) bot.Update();  // the load takes effect at the end of the first frame
        world.Step(options.frameTime);
        if (afterFrame && frames > 0) afterFrame(bot);
    }
    result.frames = frames;
    result.movesUsed = bot.ClearingSwaps();
    // A start time of -1 means the board was never set up, and seconds stays 0. A level that was
    // cut off is measured up to the current clock.
    if (bot.StartTime() >= 0)
        result.seconds = (bot.EndTime() >= 0 ? bot.EndTime() : world.GetClock().time) - bot.StartTime();
    if (const auto* manager = world.FindObjectOfType<GameManager>()) result.won = manager->IsWinner();
    if (const auto* score = world.FindObjectOfType<ScoreManager>()) result.score = score->CurrentScore();
    if (const auto* goal = world.FindObjectOfType<LevelGoal>()) {
        result.stars = goal->scoreStars;
        result.counter = engine::EnumName(goal->levelCounter);
    }
    result.finished = bot.Done();
    if (!result.finished) {
        const std::string limit =
            "the level did not end within " + std::to_string(options.maxFrames) + " frames";
        // Without a board the bot never leaves Starting, so this test must come before the one
        // that blames the Start button.
        if (!world.FindObjectOfType<Board>())
            result.problem = "the scene has no board to play";
        else if (bot.GetPhase() == Bot::Phase::Starting)
            result.problem = "the bot could not start the level (no Start button it could press)";
        else if (bot.CoveredFrames() > 0)
            result.problem = limit + ": for the last " + std::to_string(bot.CoveredFrames()) +
                             " the user interface covered every swap the board offered";
        else
            result.problem = limit;
        // What a stuck board looks like: broken grids, or a board that stopped taking swaps.
        if (const Board* board = world.FindObjectOfType<Board>()) {
            const std::vector<std::string> faults = BoardWatch::Faults(*board);
            if (!faults.empty()) {
                result.problem += "; the board's grids are broken: " + faults.front();
                if (faults.size() > 1)
                    result.problem += " (and " + std::to_string(faults.size() - 1) + " more)";
            }
            // A cascade cut short by the limit is ordinary, so a busy board is mentioned only from
            // 600 busy frames in a row.
            if (bot.BusyFrames() >= Bot::kStuckFrames)
                result.problem += "; the board has taken no swap for the last " +
                                  std::to_string(bot.BusyFrames()) + " frames (refilling " +
                                  (board->isRefilling ? "yes" : "no") + ", swapping " +
                                  (board->isSwiping ? "yes" : "no") + ", input " +
                                  (board->PlayerInputEnabled() ? "on" : "off") + ")";
        }
    }
    return result;
}
