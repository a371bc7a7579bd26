// The sound output: without an audio device the game plays silently after one information line;
// with one (SDL's dummy driver) each frame tops the device's queue up with the mix.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/audio/AudioSource.h"
#include "engine/backend/sdl/SdlAudio.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

using namespace engine;

TEST(AudioDevice, NoDeviceMeansSilenceAndOneInformationLine) {
    World world;
    world.Logs().SetEcho(false);
    SdlAudio audio;  // SDL's audio is not started: no device
    EXPECT_FALSE(audio.Open());
    audio.Pump(world);
    audio.Pump(world);
    ASSERT_EQ(world.Logs().Lines().size(), 1u);
    EXPECT_EQ(world.Logs().Lines()[0].level, LogLevel::Info);
    EXPECT_TRUE(world.Logs().Contains("playing silently"));
}

TEST(AudioDevice, TheDummyDeviceIsFedWithTheMix) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        World world;
        world.Logs().SetEcho(false);
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(44100, 0.5f);
        auto* source = world.CreateObject("sfx")->AddComponent<AudioSource>();
        source->clip = clip;
        source->Play();
        SdlAudio audio;
        ASSERT_TRUE(audio.Open());
        audio.Pump(world);
        EXPECT_EQ(audio.GetMixer().VoiceCount(), 1u);
        EXPECT_TRUE(world.Logs().Lines().empty());
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}
