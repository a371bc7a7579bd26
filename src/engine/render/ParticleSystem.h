#pragma once
// ParticleSystem: emits short-lived particles from its object's position, in bursts and at a
// steady rate, and simulates them every frame (scaled time unless useUnscaledTime): each flies at
// its start speed in a direction within `spread` degrees around `direction`, falls with `gravity`,
// and changes size and colour from start to end over its life. Particles live in world space (a
// moving emitter leaves them behind). The renderer draws each one as its material's texture (a
// soft dot without one), tinted, in the system's sorting order. Headless runs simulate the same.
//
// Stop() ends emission and lets the living particles fade out; Play() starts again from the
// beginning (a system that is playing keeps going). Randomness comes from the system's own
// generator, so effects never change the game's random sequence.

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Sprite.h"

namespace engine {

/// A number of particles emitted at once, `time` seconds after Play().
struct ParticleBurst {
    float time = 0;
    int count = 10;
    void Reflect(Reflector& r);
};

struct Particle {
    Vec2 position;
    Vec2 velocity;
    float z = 0;
    float age = 0;
    float lifetime = 1;
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
    float sizeScale = 1;
};

class ParticleSystem : public Component {
  public:
    /// Limits on what a scene may ask for: past them the limit is used, with a warning when the
    /// system is created (the shipped effects use at most 300 particles and 12 a second).
    static constexpr int kMaxParticles = 10000;
    static constexpr float kMaxRateOverTime = 10000;

    /// Length of one cycle in seconds; bursts and rate emission happen within it.
    float duration = 1;
    bool looping = false;
    bool playOnAwake = true;
    float startLifetime = 1;
    /// Random variation of lifetime, speed and size, as a fraction (0.2 = up to 20% less).
    float variation = 0;
    float startSpeed = 3;
    float startSize = 0.3f;
    float endSize = 0.3f;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    /// Downward acceleration in world units per second squared.
    float gravity = 0;
    /// Particles per second while playing.
    float rateOverTime = 0;
    std::vector<ParticleBurst> bursts;
    /// Mean direction in degrees (0 = right, 90 = up) and the width of the cone around it.
    float direction = 90;
    float spread = 360;
    /// Particles start anywhere within this radius of the emitter.
    float shapeRadius = 0;
    /// Largest random spin in degrees per second (and a random start rotation when above 0).
    float spin = 0;
    int maxParticles = 300;
    bool useUnscaledTime = false;
    /// The renderer's material: texture, tint and blending of the particles.
    AssetRef<Material> material;
    int sortingOrder = 10;
    /// Seed of the system's own generator (0: derived from its creation order).
    int seed = 0;

    void Reflect(Reflector& r) override;
    /// Starts out of the frame's update pass: its update does nothing until it plays or emits.
    void OnAttach() override;
    void OnCreate() override;
    void OnUpdate() override;

    /// Starts emitting from the beginning of the cycle (nothing changes while already playing).
    void Play();
    /// Ends emission; the living particles live out their lifetimes (all vanish with clear).
    void Stop(bool clear = false);
    /// Removes every living particle.
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return playing_; }
    /// Whether it plays or still has living particles.
    bool IsAlive() const { return playing_ || !particles_.empty(); }
    /// Emits `count` particles now.
    void Emit(int count);
    /// Advances the simulation by `dt` seconds (the frame does this in OnUpdate).
    void Simulate(float dt);
    const std::vector<Particle>& Particles() const { return particles_; }
    size_t ParticleCount() const { return particles_.size(); }
    /// Seconds since Play() within the current cycle.
    float Time() const { return time_; }
    /// Colour and size of a particle at its age.
    Color ColorOf(const Particle& p) const;
    float SizeOf(const Particle& p) const;

  private:
    /// Whether the update pass may leave this system out while it is not alive (only where
    /// OnUpdate is this one).
    bool IdlesWhileDead() const { return typeid(*this) == typeid(ParticleSystem); }
    float Next01();
    float Vary(float value);

    std::vector<Particle> particles_;
    std::vector<bool> burstDone_;
    uint32_t rng_ = 0;
    float time_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
};

}  // namespace engine
