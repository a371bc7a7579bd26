/*
 * Keeps a playback position in clip seconds, which Play resets, OnUpdate moves on through Advance,
 * and the clip's end wraps or stops.
 */
#include "engine/audio/AudioSource.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

namespace engine {

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    playing_ = true;
    position_ = 0;
    ++playCount_;
}

void AudioSource::Stop() {
    playing_ = false;
    position_ = 0;
}

void AudioSource::Advance(double seconds) {
    if (!playing_ || !clip) return;
    // The absolute value makes a negative pitch advance forwards too.
    position_ += seconds * std::fabs(pitch);
    const double length = clip->Length();
    if (position_ < length) return;
    // The remainder keeps the overshoot: 2.1 in a clip of 2 seconds resumes at 0.1. A zero length
    // cannot be divided by, so it stops instead.
    if (loop && length > 0) {
        position_ = std::fmod(position_, length);
    } else {
        playing_ = false;
        position_ = 0;
    }
}

void AudioSource::OnUpdate() {
    Advance(Time::UnscaledDeltaTime());
}

void AudioSource::Reflect(Reflector& r) {
    r.Field("clip", clip);
    r.Field("volume", volume);
    r.Field("pitch", pitch);
    r.Field("loop", loop);
    r.Field("mute", mute);
    r.Field("playOnAwake", playOnAwake);
    r.Field("group", group);
    r.Method("Play", &AudioSource::Play);
    r.Method("Stop", &AudioSource::Stop);
}

}  // namespace engine
