/*
 * Wraps a World of its own for tests: it is set up from the options, given asset files and scenes,
 * then advanced with a fixed frame time. The scene loads make this world current first, because
 * SceneManager works on the current one, and step a frame when the request is accepted. The log
 * helpers read back what the run reported.
 */
#include "engine/testing/TestWorld.h"

#include "engine/platform/Files.h"
#include "engine/scene/SceneLoader.h"
#include "engine/scene/SceneManager.h"

namespace engine::test {

TestWorld::TestWorld(WorldOptions options) : options_(std::move(options)), world_(std::make_unique<World>()) {
    world_->Logs().SetEcho(options_.echoLogs);
    world_->GetRandom().Seed(options_.seed);
    if (options_.registerTypes) options_.registerTypes(world_->Types());
    if (!options_.dataFolder.empty()) Files::SetDataFolder(*world_, options_.dataFolder);
    if (!options_.assetsRoot.empty()) SceneLoader::Of(*world_).SetAssetsRoot(options_.assetsRoot);
}

TestWorld::~TestWorld() {
    world_.reset();  // before the assets folder it may read from
}

SceneObject* TestWorld::CreateObject(const std::string& name, SceneObject* parent) {
    world_->MakeCurrent();
    return world_->CreateObject(name, parent);
}

std::string TestWorld::WriteAsset(const std::string& relative, const std::string& text) {
    // The first write moves the loader to a fresh folder, in place of any root given in the
    // options.
    if (!assets_) {
        assets_ = std::make_unique<TempFolder>();
        SceneLoader::Of(*world_).SetAssetsRoot(assets_->Path());
    }
    const std::string path = assets_->Write(relative, text);
    // Without this, a rewritten file could still be served from the loader's earlier read.
    SceneLoader::Of(*world_).ForgetFiles();
    return path;
}

namespace {
bool StepIf(TestWorld& tw, bool requested) {
    // A load takes effect at the end of a frame, so one step puts the new scene in place before
    // the test goes on.
    if (requested) tw.Step();
    return requested;
}
}  // namespace

bool TestWorld::LoadScene(const std::string& name) {
    world_->MakeCurrent();
    return StepIf(*this, SceneManager::LoadScene(name));
}

bool TestWorld::LoadScene(int buildIndex) {
    world_->MakeCurrent();
    return StepIf(*this, SceneManager::LoadScene(buildIndex));
}

bool TestWorld::LoadSceneText(const std::string& name, const std::string& json) {
    world_->MakeCurrent();
    return StepIf(*this, SceneManager::LoadSceneText(name, json));
}

bool TestWorld::LoadSceneFile(const std::string& path) {
    world_->MakeCurrent();
    return StepIf(*this, SceneManager::LoadSceneFile(path));
}

std::string TestWorld::DataFolder() {
    return Files::DataFolder(*world_);
}

void TestWorld::Step(int frames) {
    world_->StepFrames(frames, options_.frameTime);
}

void TestWorld::StepSeconds(float seconds) {
    // The small slack keeps rounding from costing an extra frame: for 1 second the loop ends once
    // 0.999999 has passed.
    const double end = world_->GetClock().unscaledTime + seconds - 1e-6;
    while (world_->GetClock().unscaledTime < end) world_->Step(options_.frameTime);
}

bool TestWorld::StepUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        world_->Step(options_.frameTime);
    }
    // Looks once more after the last frame: with maxFrames 3, up to three steps and four checks.
    return done();
}

std::vector<std::string> TestWorld::LogTexts(LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& line : Logs())
        if (line.level == level) out.push_back(line.text);
    return out;
}

int TestWorld::CountLogs(LogLevel level) const {
    return static_cast<int>(LogTexts(level).size());
}

std::string TestWorld::LogDump() const {
    std::string out;
    for (const auto& line : Logs()) out += std::string(LogLevelName(line.level)) + ": " + line.text + "\n";
    return out;
}

}  // namespace engine::test
