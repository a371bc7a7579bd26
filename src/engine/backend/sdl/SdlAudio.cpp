#include "engine/backend/sdl/SdlAudio.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

// ALSA's error handler type (alsa/error.h), declared here so the game needs no ALSA headers.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt,
                                  ...);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Points ALSA's error messages at a handler that drops them. SDL loads ALSA at run time, so the
// library is looked up the same way (the very copy SDL will use); without ALSA nothing is done.
// The library stays loaded: the handler must outlive every use of it.
void SilenceAlsaErrors() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using SetHandler = int (*)(AlsaErrorHandler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(&IgnoreAlsaError);
}

}  // namespace

bool SdlAudio::StartAudio() {
    SilenceAlsaErrors();
    return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
}

SdlAudio::SdlAudio() {
    SDL_AudioSpec want{};
    want.samples = 1024;
    Start(want);
}

SdlAudio::SdlAudio(World& world, int frames) : callbackWorld_(&world) {
    SDL_AudioSpec want{};
    want.samples = static_cast<Uint16>(frames);
    want.callback = &SdlAudio::MixInCallback;
    want.userdata = this;
    Start(want);
    // A source that began since the last callback starts from its beginning (it waited at most
    // a period, and the world may have stepped once more meanwhile).
    if (device_) mixer_.freshWithin = double(spec_.samples) / spec_.freq + 1.0 / 30.0;
}

void SdlAudio::Start(SDL_AudioSpec& want) {
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    if (SDL_WasInit(SDL_INIT_AUDIO))
        device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &spec_, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        Log::Info(std::string("Audio: no sound device (") +
                  (SDL_WasInit(SDL_INIT_AUDIO) ? SDL_GetError() : "audio not started") +
                  "); playing silently");
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

void SdlAudio::MixInCallback(void* self, Uint8* stream, int bytes) {
    auto& audio = *static_cast<SdlAudio*>(self);
    const int channels = audio.spec_.channels;
    const int frames = bytes / static_cast<int>(sizeof(float) * channels);
    audio.mono_.resize(static_cast<size_t>(frames));
    audio.mixer_.Mix(*audio.callbackWorld_, audio.mono_.data(), frames, audio.spec_.freq);
    auto* out = reinterpret_cast<float*>(stream);
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) out[i * channels + c] = audio.mono_[static_cast<size_t>(i)];
}

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
}

void SdlAudio::LockDevice() const {
    if (device_) SDL_LockAudioDevice(device_);
}

void SdlAudio::UnlockDevice() const {
    if (device_) SDL_UnlockAudioDevice(device_);
}

double SdlAudio::QueuedSeconds() const {
    if (!device_ || callbackWorld_) return 0;
    return SDL_GetQueuedAudioSize(device_) / double(sizeof(float) * spec_.channels) / spec_.freq;
}

double SdlAudio::SecondsUntilTopUp() const {
    constexpr double kNever = std::numeric_limits<double>::infinity();
    if (!device_ || mixer_.VoiceCount() == 0) return kNever;
    if (callbackWorld_) {
        double end = kNever;
        for (const AudioSource* s : callbackWorld_->FindObjectsOfType<AudioSource>())
            if (s->IsPlaying() && !s->loop && s->clip && s->pitch != 0)
                end = std::min(end, (s->clip->Length() - s->Position()) / std::fabs(s->pitch));
        return std::max(0.0, end);
    }
    return std::max(0.0, QueuedSeconds() - 0.03);  // wake with 30 ms still queued
}

void SdlAudio::Pump(World& world) {
    if (!device_ || callbackWorld_) return;
    const int channels = spec_.channels;
    const Uint32 frameBytes = sizeof(float) * channels;
    const int target = spec_.freq * 8 / 100;  // keep about 80 ms queued
    const int queued = static_cast<int>(SDL_GetQueuedAudioSize(device_) / frameBytes);
    const int need = target - queued;
    if (need <= 0) return;
    mono_.resize(need);
    mixer_.Mix(world, mono_.data(), need, spec_.freq);
    out_.resize(static_cast<size_t>(need) * channels);
    for (int i = 0; i < need; ++i)
        for (int c = 0; c < channels; ++c) out_[static_cast<size_t>(i) * channels + c] = mono_[i];
    SDL_QueueAudio(device_, out_.data(), static_cast<Uint32>(out_.size() * sizeof(float)));
}

}  // namespace engine
