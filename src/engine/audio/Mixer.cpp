#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ClassField.h"
#include "engine/core/World.h"

namespace engine {

namespace {
ClassField<float> g_listenerVolume(1.0f);
}

namespace AudioListener {
float Volume() {
    return g_listenerVolume.Get();
}
void SetVolume(float volume) {
    g_listenerVolume = std::clamp(volume, 0.0f, 1.0f);
}
}  // namespace AudioListener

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
            next.push_back(*it);
        } else {
            Voice v;
            v.source = s;
            v.playCount = s->PlayCount();
            v.cursor = s->Position() * s->clip->sampleRate;
            next.push_back(v);
        }
    }
    voices_ = std::move(next);
    World* previous = World::CurrentOrNull();
    world.MakeCurrent();
    const float master = masterVolume * AudioListener::Volume();
    if (previous) previous->MakeCurrent();

    for (Voice& v : voices_) {
        AudioSource* s = v.source.Get();
        if (!s || v.finished) continue;
        const std::vector<float>& samples = s->clip->Samples();
        const size_t n = samples.size();
        if (n == 0) continue;
        const double step = std::fabs(s->pitch) * s->clip->sampleRate / static_cast<double>(rate);
        const float gain = s->mute ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f) * master;
        for (int i = 0; i < frames; ++i) {
            if (v.cursor >= static_cast<double>(n)) {
                if (!s->loop) {
                    v.finished = true;
                    break;
                }
                v.cursor = std::fmod(v.cursor, static_cast<double>(n));
            }
            const size_t i0 = static_cast<size_t>(v.cursor);
            const size_t i1 = (i0 + 1 < n) ? i0 + 1 : (s->loop ? 0 : i0);
            const float frac = static_cast<float>(v.cursor - static_cast<double>(i0));
            out[i] += (samples[i0] + (samples[i1] - samples[i0]) * frac) * gain;
            v.cursor += step;
        }
    }
    for (int i = 0; i < frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
