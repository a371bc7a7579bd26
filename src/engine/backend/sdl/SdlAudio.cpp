#include "engine/backend/sdl/SdlAudio.h"

#include <dlfcn.h>

#include <algorithm>
#include <limits>
#include <string>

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
    want.freq = 44100;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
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

SdlAudio::~SdlAudio() {
    if (device_) SDL_CloseAudioDevice(device_);
}

double SdlAudio::SecondsUntilTopUp() const {
    if (!device_ || mixer_.VoiceCount() == 0) return std::numeric_limits<double>::infinity();
    const double queued =
        SDL_GetQueuedAudioSize(device_) / double(sizeof(float) * spec_.channels) / spec_.freq;
    return std::max(0.0, queued - 0.03);  // wake with 30 ms still queued
}

void SdlAudio::Pump(World& world) {
    if (!device_) return;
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
