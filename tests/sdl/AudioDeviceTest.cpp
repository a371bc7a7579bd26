// The sound output: without an audio device the game plays silently after one information line;
// with one (SDL's dummy driver) each frame tops the device's queue up with the mix, or the device's
// callback mixes (as on the web page). The sound
// library's own console messages never show: ALSA on a machine without a sound card says nothing.

#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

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

TEST(AudioDevice, MixingInTheCallbackQueuesNothingAndWakesForTheEndOfAClip) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    {
        World world;
        world.Logs().SetEcho(false);
        auto clip = std::make_shared<AudioClip>();
        clip->samples.assign(44100, 0.5f);  // one second
        auto* once = world.CreateObject("sfx")->AddComponent<AudioSource>();
        once->clip = clip;
        once->pitch = 2;  // plays for half a second
        once->Play();
        auto* loop = world.CreateObject("music")->AddComponent<AudioSource>();
        loop->clip = clip;
        loop->loop = true;
        loop->Play();
        SdlAudio audio(world, 512);
        ASSERT_TRUE(audio.Open());
        audio.Pump(world);  // nothing to top up
        EXPECT_EQ(audio.QueuedSeconds(), 0.0);
        // SDL's own thread calls the dummy device back: the mixer follows both sources there.
        size_t voices = 0;
        for (int i = 0; i < 200 && voices < 2; ++i) {
            SDL_Delay(10);
            audio.LockDevice();
            voices = audio.GetMixer().VoiceCount();
            audio.UnlockDevice();
        }
        ASSERT_EQ(voices, 2u);
        audio.LockDevice();
        EXPECT_DOUBLE_EQ(audio.SecondsUntilTopUp(), 0.5);  // the looping source never ends
        world.StepFrames(15, 1 / 60.f);                    // a quarter of a second at pitch 2
        EXPECT_NEAR(audio.SecondsUntilTopUp(), 0.25, 1e-6);
        once->Stop();
        EXPECT_EQ(audio.SecondsUntilTopUp(), std::numeric_limits<double>::infinity());
        audio.UnlockDevice();
        EXPECT_TRUE(world.Logs().Lines().empty());
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST(AudioDevice, TheAlsaDriverWithoutASoundCardPrintsNothingOfItsOwn) {
    // Everything written to the process's error stream while the ALSA driver starts and fails (on
    // a machine with a card it opens and has nothing to say either).
    std::fflush(stderr);
    const std::string path = ::testing::TempDir() + "alsa_stderr.txt";
    std::FILE* capture = std::fopen(path.c_str(), "w");
    ASSERT_NE(capture, nullptr);
    const int saved = dup(STDERR_FILENO);
    dup2(fileno(capture), STDERR_FILENO);
    SDL_setenv("SDL_AUDIODRIVER", "alsa", 1);
    {
        World world;
        world.Logs().SetEcho(false);
        SdlAudio::StartAudio();
        SdlAudio audio;
        audio.Pump(world);
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::fclose(capture);
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().find("ALSA lib"), std::string::npos) << text.str();
}
