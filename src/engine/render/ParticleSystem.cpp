/*
 * Keeps the living particles in one list and advances them by a time step. OnUpdate calls
 * Simulate, which first ages, moves and removes particles and then, while playing, walks the
 * emission clock through the cycle, calling Emit for due bursts and for the steady rate. Emit
 * draws its random numbers from rng_ through Next01 and Vary, so the number and order of draws
 * decide how an effect looks for a given seed. Once nothing plays or lives, an object of exactly
 * this type leaves the update pass, and Play or a successful Emit brings it back.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"

namespace engine {

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;
// Steps of one Simulate call, at most: a huge time step (a time scale of millions) plays a
// bounded number of cycles rather than stalling the frame.
constexpr int kMaxStepsPerSimulate = 1000;
}  // namespace

void ParticleSystem::Reflect(Reflector& r) {
    r.Field("duration", duration);
    r.Field("looping", looping);
    r.Field("playOnAwake", playOnAwake);
    r.Field("startLifetime", startLifetime);
    r.Field("variation", variation);
    r.Field("startSpeed", startSpeed);
    r.Field("startSize", startSize);
    r.Field("endSize", endSize);
    r.Field("startColor", startColor);
    r.Field("endColor", endColor);
    r.Field("gravity", gravity);
    r.Field("rateOverTime", rateOverTime);
    r.Field("bursts", bursts);
    r.Field("direction", direction);
    r.Field("spread", spread);
    r.Field("shapeRadius", shapeRadius);
    r.Field("spin", spin);
    r.Field("maxParticles", maxParticles);
    r.Field("useUnscaledTime", useUnscaledTime);
    r.Field("material", material);
    r.Field("sortingOrder", sortingOrder);
    r.Field("seed", seed);
    r.Method("Play", &ParticleSystem::Play);
    r.Method("Stop", &ParticleSystem::Stop);
    r.Method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::OnAttach() {
    if (IdlesWhileDead()) SetUpdateIdle(true);
}

void ParticleSystem::OnCreate() {
    auto warn = [&](const char* field, const std::string& value, int limit) {
        Log::Warning("ParticleSystem on '" + Object().Name() + "': '" + field + "' " + value +
                     " is past the limit of " + std::to_string(limit) + "; the limit is used");
    };
    // These checks only warn and leave the fields as they are; Emit and Simulate apply the limits
    // each time they run.
    if (maxParticles > kMaxParticles) warn("maxParticles", std::to_string(maxParticles), kMaxParticles);
    if (rateOverTime > kMaxRateOverTime)
        warn("rateOverTime", std::to_string(rateOverTime), static_cast<int>(kMaxRateOverTime));
    // A state that is already set is kept, so draws made before this call are not repeated.
    if (rng_ == 0)
        rng_ = seed != 0 ? static_cast<uint32_t>(seed) : static_cast<uint32_t>(CreationOrder() * 2654435761u);
    // Zero would stay zero through every xorshift step, giving the same number forever.
    if (rng_ == 0) rng_ = 1;
    if (playOnAwake) Play();
}

float ParticleSystem::Next01() {
    if (rng_ == 0) rng_ = seed != 0 ? static_cast<uint32_t>(seed) : 0x9E3779B9u;
    // xorshift32: small, fast and the same on every machine.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result can be 0 but never reaches 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

float ParticleSystem::Vary(float value) {
    const float v = std::clamp(variation, 0.0f, 1.0f);
    // A value of 3 with variation 0.2 gives between 3 and about 2.4. One number is drawn even when
    // variation is 0, so changing it does not shift the later draws.
    return value * (1.0f - v * Next01());
}

void ParticleSystem::Play() {
    if (playing_) return;
    playing_ = true;
    SetUpdateIdle(false);
    time_ = 0;
    emitCarry_ = 0;
    burstDone_.assign(bursts.size(), false);
    // Bursts at time 0 go off at once, so an effect shows in the frame it is played.
    for (size_t i = 0; i < bursts.size(); ++i) {
        if (bursts[i].time <= 0) {
            // Marked as done because the first step of Simulate also starts at time 0 and would
            // fire the burst again.
            burstDone_[i] = true;
            Emit(bursts[i].count);
        }
    }
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::Emit(int count) {
    const Vec3 origin = Object().Position();
    const int most = std::min(maxParticles, kMaxParticles);
    // Room for the whole emission at once (at least doubling), not one growth step per particle.
    const size_t wanted = std::min(particles_.size() + static_cast<size_t>(std::max(count, 0)),
                                   static_cast<size_t>(std::max(most, 0)));
    if (wanted > particles_.capacity()) particles_.reserve(std::max(wanted, particles_.capacity() * 2));
    for (int i = 0; i < count && static_cast<int>(particles_.size()) < most; ++i) {
        Particle p;
        const float angle = (direction + (Next01() - 0.5f) * spread) * kDegrees;
        const float speed = Vary(startSpeed);
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.position = {origin.x, origin.y};
        if (shapeRadius > 0) {
            // The square root spreads the points evenly over the disc: a draw of 0.25 gives half
            // the radius, which encloses a quarter of the area. Without it they would crowd the
            // centre.
            const float a = Next01() * 360 * kDegrees, r = shapeRadius * std::sqrt(Next01());
            p.position = p.position + Vec2{std::cos(a) * r, std::sin(a) * r};
        }
        p.z = origin.z;
        p.lifetime = std::max(0.01f, Vary(startLifetime));
        p.sizeScale = Vary(1.0f);
        // The two draws happen only with spin above 0, so turning spin on changes the random
        // numbers that later particles get.
        if (spin > 0) {
            p.rotation = Next01() * 360;
            p.spin = (Next01() * 2 - 1) * spin;
        }
        particles_.push_back(p);
    }
    if (!particles_.empty()) SetUpdateIdle(false);
}

void ParticleSystem::OnUpdate() {
    Simulate(useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime());
    // Checked after Simulate, which may have removed the last particle or ended the cycle.
    if (IsAlive())
        World::Current().KeepAnimating();
    else if (IdlesWhileDead())
        SetUpdateIdle(true);  // nothing to simulate until it plays or emits again
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Age and move the living particles; those past their lifetime go (the rest keep their order).
    size_t kept = 0;
    // Survivors are moved down over the gaps in a single pass; kept never passes i, so no unread
    // particle is overwritten. Particles emitted further down are not aged until the next call.
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle& p = particles_[i];
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.rotation += p.spin * dt;
        if (p.age >= p.lifetime) continue;
        if (kept != i) particles_[kept] = p;
        ++kept;
    }
    particles_.resize(kept);
    if (!playing_) return;

    const float cycle = std::max(duration, 0.01f);
    float remaining = dt;
    for (int steps = 0; remaining > 0 && playing_ && steps < kMaxStepsPerSimulate; ++steps) {
        // Steps are cut at the end of the cycle so that a long dt does not skip bursts: with a
        // looping duration of 1, time_ 0 and dt 2.5, the steps are 1, 1 and 0.5.
        const float step = std::min(remaining, cycle - time_);
        const float from = time_, to = time_ + step;
        for (size_t i = 0; i < bursts.size() && i < burstDone_.size(); ++i) {
            // The small margin lets a burst set exactly at the end of the cycle go off, and the
            // done flag stops the next step from firing it twice where the windows overlap.
            if (!burstDone_[i] && bursts[i].time >= from && bursts[i].time < to + 1e-6f) {
                burstDone_[i] = true;
                Emit(bursts[i].count);
            }
        }
        if (rateOverTime > 0) {
            // The carry stays a fraction of a particle; past a full system it is dropped, so the
            // conversion to int is always in range.
            emitCarry_ += std::min(rateOverTime, kMaxRateOverTime) * step;
            const float whole = std::floor(std::min(emitCarry_, static_cast<float>(kMaxParticles)));
            // At 12 particles a second a step of 0.1 adds 1.2: one particle is emitted and about
            // 0.2 waits for the next step.
            emitCarry_ = emitCarry_ >= static_cast<float>(kMaxParticles) ? 0 : emitCarry_ - whole;
            Emit(static_cast<int>(whole));
        }
        time_ = to;
        remaining -= step;
        if (time_ >= cycle - 1e-6f) {
            if (looping) {
                // Clearing the flags rearms the bursts; one at time 0 goes off in the next step,
                // which starts from 0.
                time_ = 0;
                burstDone_.assign(bursts.size(), false);
            } else {
                // Only emission ends here; IsAlive stays true until the remaining particles have
                // aged out.
                playing_ = false;
            }
        }
        // If duration is lowered during play to time_ or below, the step is not positive and
        // remaining does not shrink, so the rest of this dt is given up.
        if (step <= 0) break;
    }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    return Color::Lerp(startColor, endColor, t);
}

float ParticleSystem::SizeOf(const Particle& p) const {
    const float t = p.lifetime > 0 ? std::clamp(p.age / p.lifetime, 0.0f, 1.0f) : 1.0f;
    // Halfway through its life, a particle going from size 0.3 to 0.1 measures 0.2 times its own
    // sizeScale.
    return (startSize + (endSize - startSize) * t) * p.sizeScale;
}

void ParticleBurst::Reflect(Reflector& r) {
    r.Field("time", time);
    r.Field("count", count);
}

}  // namespace engine
