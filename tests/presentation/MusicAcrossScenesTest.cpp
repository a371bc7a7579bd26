// The music object through real scene loads: one "BackgroundMusic" object that keeps playing.

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioSource.h"
#include "engine/scene/SceneManager.h"
#include "engine/testing/TestWorld.h"
#include "game/Match3Types.h"

using namespace engine;

// Loads a scene with a SoundManager, then two more, and checks the same music object after each
// load. The clip, the build list and two scenes of identical content are added as assets first,
// and the scene text picks the clip by its name "theme". Each round reads the playback position
// just before the load and compares it just after.
TEST(MusicAcrossScenes, TwoSceneLoadsKeepOneMusicObjectPlayingOn) {
    test::TestWorld world({.registerTypes = RegisterMatch3Types});
    auto theme = std::make_shared<AudioClip>();
    theme->name = "theme";
    // The comparison of positions needs a clip that does not wrap round between two reads, or the
    // later one could be smaller.
    theme->length = 30;
    world->GetAssets().Add<AudioClip>(theme);
    world.WriteAsset("build.json", R"({"scenes": ["Level1", "Level2"]})");
    const char* scene = R"({"objects": [{"name": "Sounds", "components": [
        {"type": "SoundManager", "fields": {"musicClips": ["theme"]}}]}]})";
    world.WriteAsset("scenes/Level1.json", scene);
    world.WriteAsset("scenes/Level2.json", scene);
    ASSERT_TRUE(world.LoadScene("Level1")) << world.LogDump();
    world.Step();
    SceneObject* music = world->FindObject("BackgroundMusic");
    ASSERT_NE(music, nullptr);
    Ref<SceneObject> musicRef(music);
    AudioSource* source = music->GetComponent<AudioSource>();
    for (const char* next : {"Level2", "Level1"}) {
        world.Step(30);
        const double position = source->Position();
        ASSERT_TRUE(world.LoadScene(next));
        world.Step();
        ASSERT_TRUE(musicRef);
        EXPECT_GT(source->Position(), position);  // played on, not restarted
        int named = 0;
        for (SceneObject* o : world->Objects())
            if (o && o->Name() == "BackgroundMusic") ++named;
        EXPECT_EQ(named, 1);
    }
}
