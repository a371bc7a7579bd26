/*
 * Builds the world that tools run in: makes it current, registers the game's types, then applies
 * the seed, folders and screen size.
 */
#include "tools/ToolWorld.h"

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneLoader.h"
#include "game/Match3Types.h"

std::unique_ptr<engine::World> MakeToolWorld(const ToolWorldOptions& options) {
    // Owned from the start, so an exception from SetDataFolder destroys the half-prepared world.
    auto world = std::make_unique<engine::World>();
    world->MakeCurrent();
    world->Logs().SetEcho(options.echoLogs);
    RegisterMatch3Types(world->Types());
    world->GetRandom().Seed(options.seed);
    if (!options.dataDir.empty()) engine::Files::SetDataFolder(*world, options.dataDir);
    if (!options.assetsRoot.empty()) engine::SceneLoader::Of(*world).SetAssetsRoot(options.assetsRoot);
    engine::Screen::SetSize(kToolScreenWidth, kToolScreenHeight);
    return world;
}
