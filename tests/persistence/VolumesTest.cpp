// The stored volumes are the ones played: effects at master x effects, music at master x music, on
// top of each source's own volume and its mute; a fresh install and a save whose volumes nobody
// chose start at the fresh-install volumes.

#include <gtest/gtest.h>

#include <optional>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/platform/Prefs.h"
#include "engine/testing/TestWorld.h"
#include "persistence/DataManager.h"
#include "persistence/JsonSaver.h"

using namespace LevelManagement::Data;

namespace {

struct Volumes {
    float master, sfx, music;
};

struct Game {
    engine::test::TestWorld test;
    engine::World& world = test.GetWorld();
    engine::Mixer mixer;
    engine::AudioSource* effect = Source(engine::AudioGroup::Effects, 1);
    engine::AudioSource* music = Source(engine::AudioGroup::Music, 0.8f);

    engine::AudioSource* Source(engine::AudioGroup group, float volume) {
        auto* s = world.CreateObject("source")->AddComponent<engine::AudioSource>();
        s->group = group;
        s->volume = volume;
        return s;
    }
    void Store(Volumes v) {
        SaveData d;
        d.masterVolume = v.master;
        d.sfxVolume = v.sfx;
        d.musicVolume = v.music;
        JsonSaver().Save(d);
    }
    DataManager* LoadedManager() {
        auto* data = world.CreateObject("Data")->AddComponent<DataManager>();
        data->Load();
        return data;
    }
};

}  // namespace

TEST(Volumes, TheLoadedVolumesSetTheGainOfEveryEffectAndMusicSource) {
    struct Case {
        const char* what;
        std::optional<Volumes> file;  // none: no save file
        bool written;                 // the file was written by a game that plays its volumes
        Volumes expected;
    };
    const Case cases[] = {
        {"a fresh install", std::nullopt, false, {1, 1, 1}},
        {"volumes the player chose", Volumes{0.75f, 0.5f, 0.33f}, false, {0.75f, 0.5f, 0.33f}},
        {"an old save of volumes nobody chose", Volumes{0, 0, 0}, false, {1, 1, 1}},
        {"silence the player chose", Volumes{0, 0, 0}, true, {0, 0, 0}},
        {"only the music off", Volumes{1, 1, 0}, false, {1, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Game game;
        if (c.file) game.Store(*c.file);
        if (c.written) engine::Prefs::SetInt(DataManager::kVolumesKey, 1);
        DataManager* data = game.LoadedManager();
        EXPECT_FLOAT_EQ(data->MasterVolume(), c.expected.master);
        EXPECT_FLOAT_EQ(data->SfxVolume(), c.expected.sfx);
        EXPECT_FLOAT_EQ(data->MusicVolume(), c.expected.music);
        EXPECT_FLOAT_EQ(game.mixer.Gain(*game.effect), c.expected.master * c.expected.sfx);
        EXPECT_FLOAT_EQ(game.mixer.Gain(*game.music), 0.8f * c.expected.master * c.expected.music);
        game.music->mute = true;  // the sound button mutes on top of the volumes
        EXPECT_EQ(game.mixer.Gain(*game.music), 0);
    }
}

TEST(Volumes, AChangeIsHeardAtOnceAndASaveOfSilenceMarksItAsChosen) {
    Game game;
    DataManager* data = game.LoadedManager();
    data->SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(game.mixer.Gain(*game.effect), 0.5f);
    data->SetSfxVolume(0.5f);
    EXPECT_FLOAT_EQ(game.mixer.Gain(*game.effect), 0.25f);
    data->SetMusicVolume(0);
    EXPECT_EQ(game.mixer.Gain(*game.music), 0);
    data->Save();  // volumes that are not all 0 need no mark
    EXPECT_FALSE(engine::Prefs::HasKey(DataManager::kVolumesKey));
    data->SetMasterVolume(0);
    data->SetSfxVolume(0);
    data->Save();
    EXPECT_EQ(engine::Prefs::GetInt(DataManager::kVolumesKey), 1);

    // The next start keeps the silence the player chose.
    DataManager* next = game.LoadedManager();
    EXPECT_EQ(next->MasterVolume(), 0);
    EXPECT_EQ(game.mixer.Gain(*game.effect), 0);
}

TEST(Volumes, TheMixedOutputFollowsTheGroupVolumes) {
    Game game;
    auto clip = std::make_shared<engine::AudioClip>();
    clip->sampleRate = 8000;
    clip->samples.assign(800, 0.5f);
    game.effect->clip = clip;
    game.effect->Play();
    std::vector<float> out(100);
    game.mixer.Mix(game.world, out.data(), 100, 8000);
    EXPECT_FLOAT_EQ(out[50], 0.5f);
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Effects, 0.5f);
    engine::AudioListener::SetGroupVolume(engine::AudioGroup::Music, 0);  // another group: no change
    game.mixer.Mix(game.world, out.data(), 100, 8000);
    EXPECT_FLOAT_EQ(out[50], 0.25f);
}
