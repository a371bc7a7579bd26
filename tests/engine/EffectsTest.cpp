// Particles, audio sources and the mixer, trigger volumes and bodies.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {

constexpr float kDt = 1 / 60.f;

std::shared_ptr<AudioClip> Sine(float seconds, float hz) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "sine";
    clip->sampleRate = 8000;
    clip->samples.resize(static_cast<size_t>(seconds * clip->sampleRate));
    for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = std::sin(6.2831853f * hz * static_cast<float>(i) / clip->sampleRate);
    return clip;
}

int ZeroCrossings(const std::vector<float>& s) {
    int n = 0;
    for (size_t i = 1; i < s.size(); ++i) n += (s[i - 1] < 0) != (s[i] < 0);
    return n;
}

struct TriggerLog : Component {
    std::vector<std::string> entered;
    void OnTriggerEnter(Collider2D& other) override { entered.push_back(other.Object().Name()); }
};

}  // namespace

TEST(Particles, BurstsRateStopAndPlayFromTheStart) {
    World world;
    SceneObject* o = world.CreateObject("fx");
    o->SetPosition({2, 3, 0});
    auto* ps = o->AddComponent<ParticleSystem>();  // plays on creation by default
    ps->Stop(true);
    ps->bursts = {{0, 12}, {0.5f, 5}};
    ps->duration = 1;
    ps->startLifetime = 0.4f;
    ps->maxParticles = 100;

    ps->Play();
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_EQ(ps->ParticleCount(), 12u);  // the first burst shows in the frame it is played
    EXPECT_EQ(ps->Particles()[0].position, Vec2(2, 3));
    world.StepFrames(30, kDt);  // 0.5 s: the first burst died, the second went off
    EXPECT_EQ(ps->ParticleCount(), 5u);
    world.StepFrames(36, kDt);  // past the end of the cycle
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_FALSE(ps->IsAlive());

    ps->Play();
    ps->Play();  // a playing system keeps going: no second burst
    EXPECT_EQ(ps->ParticleCount(), 12u);
    ps->Stop();  // living particles live on
    EXPECT_FALSE(ps->IsPlaying());
    world.StepFrames(10, kDt);
    EXPECT_EQ(ps->ParticleCount(), 12u);
    world.StepFrames(20, kDt);
    EXPECT_EQ(ps->ParticleCount(), 0u);

    // Rate emission, gravity, and size and colour over life.
    ps->bursts.clear();
    ps->rateOverTime = 60;
    ps->looping = true;
    ps->gravity = 10;
    ps->startSpeed = 0;
    ps->startSize = 1;
    ps->endSize = 0;
    ps->Play();
    world.StepFrames(60, kDt);
    EXPECT_TRUE(ps->IsPlaying());
    EXPECT_NEAR(static_cast<float>(ps->ParticleCount()), 24, 2);  // 60/s for a life of 0.4 s
    const Particle& p = ps->Particles().front();
    EXPECT_LT(p.velocity.y, 0);
    EXPECT_LT(ps->SizeOf(p), 1);
    EXPECT_LT(ps->ColorOf(p).a, 1);
}

// A system at rest (nothing playing, nothing alive) sits out the frame's updates; particles
// emitted into it, from outside any frame, age and die as they would in a playing one.
TEST(Particles, ASystemAtRestSimulatesAgainOnceItEmits) {
    World world;
    auto* ps = world.CreateObject("fx")->AddComponent<ParticleSystem>();
    ps->Stop(true);
    ps->startLifetime = 0.4f;
    world.StepFrames(3, kDt);
    ASSERT_FALSE(ps->IsAlive());
    ps->Emit(3);
    world.Step(kDt);
    ASSERT_EQ(ps->ParticleCount(), 3u);
    EXPECT_FLOAT_EQ(ps->Particles()[0].age, kDt);
    world.StepFrames(24, kDt);  // 0.417 s
    EXPECT_EQ(ps->ParticleCount(), 0u);
}

TEST(Particles, TheSameSeedGivesTheSameEffectAndTheGameRandomIsUntouched) {
    auto run = [] {
        World world;
        world.GetRandom().Seed(7);
        auto* ps = world.CreateObject("fx")->AddComponent<ParticleSystem>();
        ps->seed = 99;
        ps->Stop(true);
        ps->bursts = {{0, 20}};
        ps->Play();
        world.StepFrames(5, kDt);
        return std::make_pair(ps->Particles()[7].position, world.GetRandom().Draws());
    };
    const auto a = run(), b = run();
    EXPECT_EQ(a.first, b.first);
    EXPECT_EQ(a.second, 0u);
}

TEST(Audio, SourcesPlayForTheirLengthOverPitchInRealTime) {
    World world;
    auto* src = world.CreateObject("sfx")->AddComponent<AudioSource>();
    src->Play();  // no clip: nothing
    EXPECT_FALSE(src->IsPlaying());
    src->clip = Sine(1.0f, 100);
    src->pitch = 2;
    src->Play();
    world.GetClock().timeScale = 0;  // pausing the game does not stop sound
    world.StepFrames(27, 1 / 60.f);
    EXPECT_TRUE(src->IsPlaying());
    world.StepFrames(4, 1 / 60.f);  // 31 frames > 0.5 s
    EXPECT_FALSE(src->IsPlaying());

    src->loop = true;
    src->Play();
    world.StepFrames(120, 1 / 60.f);
    EXPECT_TRUE(src->IsPlaying());
    src->Stop();
    EXPECT_FALSE(src->IsPlaying());
}

TEST(Audio, TheMixerHonoursPitchVolumeAndMute) {
    World world;
    auto* src = world.CreateObject("sfx")->AddComponent<AudioSource>();
    src->clip = Sine(1.0f, 100);
    src->Play();
    Mixer mixer;
    std::vector<float> out(8000);
    mixer.Mix(world, out.data(), 4000, 8000);  // half a second at pitch 1: 50 cycles
    out.resize(4000);
    EXPECT_NEAR(ZeroCrossings(out), 100, 2);

    src->pitch = 2;
    src->Play();  // a restart begins a new voice
    mixer.Mix(world, out.data(), 4000, 8000);
    EXPECT_NEAR(ZeroCrossings(out), 200, 2);
    mixer.Mix(world, out.data(), 4000, 8000);  // the clip ended after half a second at pitch 2
    EXPECT_FLOAT_EQ(*std::max_element(out.begin(), out.end()), 0.0f);

    src->pitch = 1;
    src->volume = 2;  // taken as 1
    src->Play();
    mixer.Mix(world, out.data(), 400, 8000);
    EXPECT_LE(*std::max_element(out.begin(), out.begin() + 400), 1.0f);
    EXPECT_GT(*std::max_element(out.begin(), out.begin() + 400), 0.9f);
    AudioListener::SetVolume(0.5f);  // the game's master volume
    mixer.Mix(world, out.data(), 400, 8000);
    EXPECT_NEAR(*std::max_element(out.begin(), out.begin() + 400), 0.5f, 0.01f);
    src->mute = true;
    mixer.Mix(world, out.data(), 400, 8000);
    EXPECT_FLOAT_EQ(*std::max_element(out.begin(), out.begin() + 400), 0.0f);
    EXPECT_TRUE(src->IsPlaying());
}

TEST(Audio, AFreshSourceStartsFromItsBeginningAndAnOlderOneAtItsPosition) {
    // A clip whose every sample is its own index / 8000, so a mixed sample tells the cursor.
    auto clip = std::make_shared<AudioClip>();
    clip->sampleRate = 8000;
    clip->samples.resize(8000);
    for (size_t i = 0; i < clip->samples.size(); ++i) clip->samples[i] = static_cast<float>(i) / 8000;
    struct Case {
        double position, freshWithin, firstSample;
    };
    for (const Case c : {Case{0, 0, 0}, Case{0.02, 0, 0.02}, Case{0.02, 0.05, 0}, Case{0.05, 0.05, 0.05},
                         Case{0.5, 0.05, 0.5}}) {
        World world;
        auto* src = world.CreateObject("sfx")->AddComponent<AudioSource>();
        src->clip = clip;
        src->Play();
        src->Advance(c.position);
        Mixer mixer;
        mixer.freshWithin = c.freshWithin;
        std::vector<float> out(2);
        mixer.Mix(world, out.data(), 2, 8000);
        EXPECT_NEAR(out[0], c.firstSample, 1e-4) << c.position << " within " << c.freshWithin;
        src->Advance(0.2);  // a voice already followed goes on from its own cursor
        mixer.Mix(world, out.data(), 1, 8000);
        EXPECT_NEAR(out[0], c.firstSample + 2.0 / 8000, 1e-4) << c.position << " within " << c.freshWithin;
    }
}

TEST(Physics, TriggersReportEachEntryOnceAndBodiesMoveInTheFrame) {
    World world;
    SceneObject* goal = world.CreateObject("goal");
    goal->SetPosition({5, 0, 0});
    goal->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* goalLog = goal->AddComponent<TriggerLog>();

    SceneObject* player = world.CreateObject("player");
    player->AddComponent<CircleCollider2D>()->radius = 0.4f;
    auto* body = player->AddComponent<Rigidbody2D>();
    auto* playerLog = player->AddComponent<TriggerLog>();
    body->velocity = {6, 0};

    SceneObject* rock = world.CreateObject("rock");
    rock->SetPosition({-5, 0, 0});
    rock->AddComponent<BoxCollider2D>();

    world.StepFrames(30, 1 / 60.f);  // 3 units: not there yet
    EXPECT_TRUE(goalLog->entered.empty());
    world.StepFrames(20, 1 / 60.f);  // reaches x = 5 - 0.5 - 0.4
    EXPECT_EQ(goalLog->entered, (std::vector<std::string>{"player"}));
    EXPECT_EQ(playerLog->entered, (std::vector<std::string>{"goal"}));
    body->velocity = {0, 0};
    world.StepFrames(10, 1 / 60.f);  // stays inside: no second entry
    EXPECT_EQ(goalLog->entered.size(), 1u);

    player->SetPosition({0, 0, 0});
    world.StepFrames(2, 1 / 60.f);
    player->SetPosition({5, 0, 0});
    world.StepFrames(2, 1 / 60.f);
    EXPECT_EQ(goalLog->entered.size(), 2u);  // left and came back

    // A ray with no direction is a point query.
    EXPECT_EQ(&Physics2D::Raycast({5.2f, 0.1f}, {0, 0}).collider->Object(), player);
    auto hit = Physics2D::Raycast({-10, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->Object(), rock);
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4);
}
