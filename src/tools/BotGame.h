#pragma once
// BotGame: one complete game of a level played by the bot, from the scene load to the end of the
// level, with the figures the level report and the soak test read.

#include <cstdint>
#include <functional>
#include <string>

#include "engine/platform/JsonFwd.h"

namespace engine {
class World;
}
class Bot;

struct BotGameResult {
    std::string scene;
    uint32_t seed = 0;
    /// The level ended (false: the scene was refused or the frame limit came first).
    bool finished = false;
    /// Why the game did not finish, or "".
    std::string problem;
    bool won = false;
    int score = 0;
    int stars = 0;
    /// Swaps that cleared pieces.
    int movesUsed = 0;
    /// Game time from the set-up of the board to the end of the level.
    double seconds = 0;
    /// Frames from the load to the settled board after the end.
    int64_t frames = 0;
    /// "Moves" or "Timer": what limits the level.
    std::string counter;

    /// One JSON line: scene, seed, won, score, stars, movesUsed, seconds, frames (and problem).
    engine::OrderedJson ToJson() const;
};

struct BotGameOptions {
    float frameTime = 1.0f / 60.0f;
    /// The most frames a game may take (ten minutes at 60 frames a second).
    int64_t maxFrames = 60 * 60 * 10;
};

class BotGame {
  public:
    /// Called after every frame of the game with the bot (the soak checks the board here).
    using FrameHook = std::function<void(const Bot&)>;

    /// Seeds the world's random numbers with `seed`, loads `scene` of the build list and lets the
    /// bot play it until the level is over and the board has settled.
    static BotGameResult Play(engine::World& world, const std::string& scene, uint32_t seed,
                              const BotGameOptions& options = {}, const FrameHook& afterFrame = {});
};
