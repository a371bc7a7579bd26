#pragma once
// ToolWorld: a headless world set up as the game sets up its own (the game's types, a data
// folder, a seeded random generator, the window's screen size) for the scenario runner, the bot
// and the level report. Its data folder is a fresh temporary one unless one is given, so tools
// never touch the player's settings and saves.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class World;
}

struct ToolWorldOptions {
    /// Where stored settings and the save file live; empty: a temporary folder.
    std::string dataDir;
    /// Where scenes and templates are read from; empty: the game's assets folder.
    std::string assetsRoot;
    uint32_t seed = 12345;
    /// Echo log lines to stderr (they are captured either way).
    bool echoLogs = false;
};

/// The screen size of the game's default window, which tools give their worlds.
constexpr int kToolScreenWidth = 540;
constexpr int kToolScreenHeight = 960;

/// A new world, made current; throws engine::FileError when the data folder cannot be used.
std::unique_ptr<engine::World> MakeToolWorld(const ToolWorldOptions& options);
