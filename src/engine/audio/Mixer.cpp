/*
 * Turns the playing sources of a world into one buffer of mono samples. Mix pairs the sources with
 * the voices left by the previous call, reads their gains while that world is current, then adds
 * voice after voice through MixVoice and clamps the sum. The voices keep their cursors between
 * calls, so each call goes on where the last one stopped. The listener's volumes are held in
 * ClassField values, which is why the current world matters when they are read.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassField.h"
#include "engine/core/World.h"

namespace engine {

namespace {
ClassField<float> g_listenerVolume(1.0f);
ClassField<float> g_effectsVolume(1.0f);
ClassField<float> g_musicVolume(1.0f);

// A group other than Music falls to the effects volume.
ClassField<float>& GroupField(AudioGroup group) {
    return group == AudioGroup::Music ? g_musicVolume : g_effectsVolume;
}

float SampleAt(const float* samples, size_t i) {
    return samples[i];
}
float SampleAt(const int16_t* samples, size_t i) {
    // Scaled so that 16-bit samples enter the same interpolation as float ones.
    return static_cast<float>(samples[i]) / AudioClip::kPcmScale;
}

}  // namespace

namespace AudioListener {
float Volume() {
    return g_listenerVolume.Get();
}
void SetVolume(float volume) {
    g_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}
float GroupVolume(AudioGroup group) {
    return GroupField(group).Get();
}
void SetGroupVolume(AudioGroup group, float volume) {
    GroupField(group) = std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace AudioListener

float Mixer::Gain(const AudioSource& source) const {
    if (source.mute) return 0.0f;
    return std::clamp(source.volume, 0.0f, 1.0f) * masterVolume * AudioListener::Volume() *
           AudioListener::GroupVolume(source.group);
}

template <typename Sample>
void Mixer::MixVoice(Voice& v, const Sample* samples, size_t n, bool loop, double step, float gain,
                     float* out, int frames) {
    for (int i = 0; i < frames; ++i) {
        if (v.cursor >= static_cast<double>(n)) {
            if (!loop) {
                v.finished = true;
                break;
            }
            // The remainder keeps the fraction past the end: with 100 samples, a cursor of 100.5
            // goes on at 0.5, so the loop has no jump in time.
            v.cursor = std::fmod(v.cursor, static_cast<double>(n));
        }
        const size_t i0 = static_cast<size_t>(v.cursor);
        // The last sample blends into the first when looping, else into itself, so nothing is read
        // past the end.
        const size_t i1 = (i0 + 1 < n) ? i0 + 1 : (loop ? 0 : i0);
        const float frac = static_cast<float>(v.cursor - static_cast<double>(i0));
        const float a = SampleAt(samples, i0), b = SampleAt(samples, i1);
        out[i] += (a + (b - a) * frac) * gain;
        v.cursor += step;
    }
}

void Mixer::Mix(World& world, float* out, int frames, int rate) {
    std::fill(out, out + frames, 0.0f);
    // Follow the sources that play now; a restart (a new Play) starts a fresh cursor.
    std::vector<Voice> next;
    for (AudioSource* s : world.FindObjectsOfType<AudioSource>()) {
        if (!s->IsPlaying() || !s->clip) continue;
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) {
            return v.source.Get() == s && v.playCount == s->PlayCount();
        });
        if (it != voices_.end()) {
            // The copy keeps `finished` too, so a one-shot that ran out stays silent while its
            // source still reports that it plays.
            next.push_back(*it);
        } else {
            Voice v;
            v.source = s;
            v.playCount = s->PlayCount();
            v.cursor = s->Position() < freshWithin ? 0.0 : s->Position() * s->clip->sampleRate;
            next.push_back(v);
        }
    }
    voices_ = std::move(next);
    // The listener's volumes belong to the mixed world.
    World* previous = World::CurrentOrNull();
    world.MakeCurrent();
    std::vector<float> gains;
    gains.reserve(voices_.size());
    for (const Voice& v : voices_) gains.push_back(v.source ? Gain(*v.source.Get()) : 0.0f);
    if (previous) previous->MakeCurrent();

    for (size_t k = 0; k < voices_.size(); ++k) {
        Voice& v = voices_[k];
        AudioSource* s = v.source.Get();
        if (!s || v.finished) continue;
        const AudioClip::SampleView samples = s->clip->Samples();
        if (samples.empty()) continue;
        // Clip samples per output sample: a 22050 Hz clip at pitch 1 on a 44100 Hz device steps by
        // 0.5. A negative pitch plays forwards at the same speed.
        const double step = std::fabs(s->pitch) * s->clip->sampleRate / static_cast<double>(rate);
        // One loop for either form of samples, chosen once per voice.
        if (!s->clip->samples.empty())
            MixVoice(v, s->clip->samples.data(), samples.size(), s->loop, step, gains[k], out, frames);
        else
            MixVoice(v, s->clip->Pcm().data(), samples.size(), s->loop, step, gains[k], out, frames);
    }
    // Clamped only after all voices are summed, as several together can pass 1.
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
