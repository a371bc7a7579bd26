// Sound manager: effect objects, pitch, volumes, the music object across scene changes, the
// background source and the sound toggle.

#include "presentation/SoundManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/testing/TestWorld.h"
#include "engine/ui/Image.h"
#include "game/Match3Types.h"

using namespace engine;

namespace {

// Runs a SoundManager on made-up clips and checks the sources it creates, keeps or restarts. Clip
// sets just a name and a length, from which the names and lifetimes of the effect objects follow.
// The fixture supplies the world and makes managers on request; the tests then ask for sounds,
// step frames of 1/60 s and look objects up by name. The music object and the background source
// are checked after at least one frame, since the clips are assigned once the manager has been
// added.
AssetRef<AudioClip> Clip(const std::string& name, float length) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->length = length;
    return clip;
}

class Sound : public ::testing::Test {
  protected:
    // A fixed seed makes the random pitches and clip choices the same on every run.
    Sound() { world.GetRandom().Seed(7); }
    SoundManager* MakeManager() {
        auto* manager = world.CreateObject("Sounds")->AddComponent<SoundManager>();
        manager->musicClips = {Clip("theme", 30)};
        return manager;
    }
    void Frames(int n) { world.StepFrames(n, 1 / 60.f); }
    engine::test::TestWorld testWorld{{.registerTypes = RegisterMatch3Types}};
    World& world = testWorld.GetWorld();
};

}  // namespace

TEST_F(Sound, AnEffectObjectIsNamedAfterItsClipAndGoesAfterTheClipsLength) {
    SoundManager* sounds = MakeManager();
    AudioSource* source = sounds->PlayClipAtPoint(Clip("pop", 0.5f), Vec3{2, 3, 0}, 0.7f);
    ASSERT_NE(source, nullptr);
    // The raw source pointer must not be used once the object is destroyed; the Ref can still be
    // tested then.
    Ref<SceneObject> object(&source->Object());
    EXPECT_EQ(object->Name(), "SoundFXpop");
    EXPECT_EQ(object->Position(), (Vec3{2, 3, 0}));
    EXPECT_FLOAT_EQ(source->volume, 0.7f);
    EXPECT_TRUE(source->IsPlaying());
    Frames(27);  // 0.45 s
    EXPECT_TRUE(object);
    Frames(6);  // 0.55 s
    EXPECT_FALSE(object);

    // The last argument, false, keeps the object: 30 frames are 0.5 s, five times the clip's
    // length, and it is still there.
    AudioSource* kept = sounds->PlayClipAtPoint(Clip("hum", 0.1f), Vec3{}, 1, true, false);
    Ref<SceneObject> keptObject(&kept->Object());
    Frames(30);
    EXPECT_TRUE(keptObject);
    EXPECT_EQ(sounds->PlayClipAtPoint(nullptr, Vec3{}), nullptr);
}

TEST_F(Sound, RandomPitchStaysWithinItsBoundsAndTheBeepKeepsPitchOne) {
    SoundManager* sounds = MakeManager();
    auto clip = Clip("pop", 0.2f);
    float lowest = 2, highest = 0;
    // No frame is stepped in the loop, so no effect object reaches the end of its lifetime while
    // the pitches are collected.
    for (int i = 0; i < 400; ++i) {
        const float pitch = sounds->PlayClipAtPoint(clip, Vec3{})->pitch;
        lowest = std::min(lowest, pitch);
        highest = std::max(highest, pitch);
    }
    // The bounds are 0.1 apart, so the outer 0.01 at each end is a tenth of the range. With evenly
    // spread draws, 400 of them all miss one end with a chance of 0.9 to the power 400,
    // practically nil.
    EXPECT_GE(lowest, 0.95f);
    EXPECT_LE(highest, 1.05f);
    EXPECT_LT(lowest, 0.96f);  // the whole range is used
    EXPECT_GT(highest, 1.04f);
    EXPECT_FLOAT_EQ(sounds->PlayClipAtPoint(clip, Vec3{}, 1, false)->pitch, 1.0f);
}

TEST_F(Sound, WinLoseAndBonusPickFromTheirListsTheLoseSoundAtHalfVolume) {
    SoundManager* sounds = MakeManager();
    sounds->fxVolume = 0.8f;
    sounds->winClips = {Clip("win", 1)};
    sounds->loseClips = {Clip("lose", 1)};
    sounds->bonusClips = {Clip("bonus", 1)};
    sounds->PlayWinSound();
    sounds->PlayLoseSound();
    sounds->PlayBonusSound();
    EXPECT_FLOAT_EQ(world.FindObject("SoundFXwin")->GetComponent<AudioSource>()->volume, 0.8f);
    // Half of fxVolume: 0.8 x 0.5 = 0.4.
    EXPECT_FLOAT_EQ(world.FindObject("SoundFXlose")->GetComponent<AudioSource>()->volume, 0.4f);
    EXPECT_FLOAT_EQ(world.FindObject("SoundFXbonus")->GetComponent<AudioSource>()->volume, 0.8f);
}

TEST_F(Sound, PlayRandomWithAnEmptyPickOrAnEmptyListPlaysNothing) {
    SoundManager* sounds = MakeManager();
    const size_t before = world.ObjectCount();
    // This list has one entry, which is empty; the next call has no entries at all. Both must
    // return null without creating an object.
    EXPECT_EQ(sounds->PlayRandom({nullptr}, Vec3{}), nullptr);
    EXPECT_EQ(sounds->PlayRandom({}, Vec3{}), nullptr);
    sounds->PlayWinSound();  // no win clips set
    EXPECT_EQ(world.ObjectCount(), before);
    EXPECT_TRUE(world.Logs().Lines().empty());
}

TEST_F(Sound, TheMusicObjectSurvivesSceneChangesAsOneObjectAndDoesNotRestart) {
    MakeManager();
    Frames(1);
    SceneObject* music = world.FindObject("BackgroundMusic");
    ASSERT_NE(music, nullptr);
    Ref<SceneObject> musicRef(music);
    auto* source = music->GetComponent<AudioSource>();
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume, 2.0f);
    EXPECT_FLOAT_EQ(source->pitch, 1.0f);
    for (int scene = 0; scene < 2; ++scene) {
        // One second of play per round, so the position stays far below the clip's 30 s and cannot
        // wrap back to a smaller value.
        Frames(60);
        const double position = source->Position();
        world.DestroySceneObjects();  // the next scene replaces this one
        // The new manager must find the music object that outlived the scene and leave it playing,
        // rather than make a second one.
        MakeManager();
        Frames(1);
        EXPECT_TRUE(musicRef);
        EXPECT_GT(source->Position(), position);  // kept playing, not restarted
        int named = 0;
        for (SceneObject* o : world.Objects())
            if (o && o->Name() == "BackgroundMusic") ++named;
        EXPECT_EQ(named, 1);
    }
}

TEST_F(Sound, WithoutMusicClipsOrBackgroundClipsNothingPlaysAndNothingIsLogged) {
    auto* sounds = world.CreateObject("Sounds")->AddComponent<SoundManager>();
    auto* background = world.CreateObject("bg")->AddComponent<AudioSource>();
    sounds->musicaBG = Ref<AudioSource>(background);
    Frames(10);
    EXPECT_EQ(world.FindObject("BackgroundMusic"), nullptr);
    EXPECT_FALSE(background->IsPlaying());
    EXPECT_TRUE(world.Logs().Lines().empty());
}

TEST_F(Sound, TheBackgroundSourceStartsANewRandomClipWhenItStops) {
    SoundManager* sounds = MakeManager();
    auto* background = world.CreateObject("bg")->AddComponent<AudioSource>();
    sounds->musicaBG = Ref<AudioSource>(background);
    // Each clip lasts 0.25 s, or 15 frames.
    sounds->clips = {Clip("a", 0.25f), Clip("b", 0.25f)};
    Frames(1);
    ASSERT_TRUE(background->IsPlaying());
    int restarts = 0;
    bool wasSilent = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const bool silent = !background->IsPlaying();
        // One silent frame is allowed between clips, as the manager may see the stop only in its
        // next update; two in a row would mean that it missed the restart.
        EXPECT_FALSE(silent && wasSilent) << "silent for two frames at frame " << i;
        if (silent) ++restarts;
        wasSilent = silent;
    }
    // A round takes about 16 frames, 15 of sound and one silent, so 60 frames hold at least three.
    EXPECT_GE(restarts, 3);
}

TEST_F(Sound, TheToggleMutesAndUnmutesWithItsIcons) {
    auto on = std::make_shared<Sprite>();
    auto off = std::make_shared<Sprite>();
    // No field of the manager refers to this source or to the icon below, so the toggle has to
    // find them itself and the object names matter. MakeManager calls its own object "Sounds",
    // which keeps the two apart.
    auto* toggled = world.CreateObject("SoundManager")->AddComponent<AudioSource>();
    SceneObject* som = world.CreateObject("SOM");
    auto* icon = som->AddComponent<Image>();
    som->AddComponent<Button>();
    SoundManager* sounds = MakeManager();
    sounds->somLigado = on;
    sounds->somDesligado = off;
    Frames(1);
    // The source starts unmuted, so the first call mutes it and shows the off sprite, and the
    // second reverses both.
    sounds->LigaDesligaSom();
    EXPECT_TRUE(toggled->mute);
    EXPECT_EQ(icon->sprite, off);
    sounds->LigaDesligaSom();
    EXPECT_FALSE(toggled->mute);
    EXPECT_EQ(icon->sprite, on);
}

TEST_F(Sound, ALookupMakesAManagerWithItsDefaults) {
    // The world holds no manager yet, so the lookup has to create one, on an object of its own.
    SoundManager* made = SoundManager::Instance();
    EXPECT_EQ(made->Object().Name(), "SoundManager");
    EXPECT_FLOAT_EQ(made->musicVolume, 2.0f);
    EXPECT_FLOAT_EQ(made->fxVolume, 1.0f);
    EXPECT_EQ(made->musicSourceName, "BackgroundMusic");
    EXPECT_TRUE(made->dontDestroyMusicOnLoad);
    Frames(2);  // no toggle targets, no clips: quiet
    made->LigaDesligaSom();
    EXPECT_TRUE(world.Logs().Lines().empty());
}
