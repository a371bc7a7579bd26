// The settings' volumes in the real game: stored volumes are heard from the start, in the levels'
// music and effects, and a slider moved in the settings is heard at once.

#include "FlowPlayer.h"
#include "engine/audio/Mixer.h"
#include "engine/ui/Slider.h"
#include "persistence/JsonSaver.h"
#include "presentation/SoundManager.h"

TEST(FlowVolumes, StoredVolumesAreHeardInTheLevelsAndASliderChangesThemAtOnce) {
    flow::Player p;
    LevelManagement::Data::SaveData stored;
    stored.masterVolume = 0.75f;
    stored.sfxVolume = 0.5f;
    stored.musicVolume = 0.33f;
    LevelManagement::Data::JsonSaver().Save(stored);

    p.StartToMainMenu();
    p.Tap("PlayButton");
    p.Tap("PlayButton");
    ASSERT_TRUE(p.WaitForScene("Level1"));
    p.StartLevel();
    if (HasFatalFailure()) return;
    engine::Mixer mixer;
    auto* sound = p.world.FindObjectOfType<SoundManager>();
    ASSERT_TRUE(sound && sound->musicaBG);
    ASSERT_TRUE(sound->musicaBG->IsPlaying());
    const float musicOwn = sound->musicaBG->volume;  // the level's own music volume
    EXPECT_FLOAT_EQ(mixer.Gain(*sound->musicaBG.Get()), musicOwn * 0.75f * 0.33f);
    engine::AudioSource* effect = sound->PlayRandom(sound->bonusClips, engine::Vec3{}, sound->fxVolume);
    ASSERT_NE(effect, nullptr);
    EXPECT_FLOAT_EQ(mixer.Gain(*effect), sound->fxVolume * 0.75f * 0.5f);

    // The sound button mutes the music on top of the volumes.
    p.Tap("SOM");
    EXPECT_EQ(mixer.Gain(*sound->musicaBG.Get()), 0);
    p.Tap("SOM");

    // Back to the menus: the settings' music slider, pressed at its left end, silences the music
    // at once; the effects keep their volume.
    p.Tap("PauseButton");
    p.Tap("Levels");
    ASSERT_TRUE(p.WaitForScene("Menu"));
    p.Tap("BackButton");
    ASSERT_TRUE(p.WaitForScene("MainMenu"));
    p.Tap("SettingsButton");
    auto* slider = p.world.FindObject("musicSlider")->GetComponent<engine::Slider>();
    EXPECT_FLOAT_EQ(slider->Value(), 0.33f);
    auto left = p.PointOn("musicSlider", 0.0f, 0.5f);
    ASSERT_TRUE(left);
    p.TapAt(*left);
    EXPECT_EQ(slider->Value(), 0);
    EXPECT_EQ(engine::AudioListener::GroupVolume(engine::AudioGroup::Music), 0);
    EXPECT_FLOAT_EQ(engine::AudioListener::GroupVolume(engine::AudioGroup::Effects), 0.5f);
    EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0.75f);
    EXPECT_EQ(p.Problems(), "");
}
