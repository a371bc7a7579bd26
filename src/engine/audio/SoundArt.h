#pragma once
// SoundArt: sounds described as data. Every assets/sounds/*.json file is a JSON object that maps
// clip names to descriptions: tones (sine, square, triangle, saw) with pitch sweeps, noise with a
// low-pass filter, envelopes, and note sequences for music, mixed together (see
// docs/assets-format.md). A clip's length comes from its description; its samples are synthesised
// on first use, the same on every machine. Mistakes are logged with the file, entry and field.

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include "engine/audio/AudioClip.h"
#include "engine/core/Assets.h"

#include "engine/platform/JsonFwd.h"

namespace engine {

class SoundArt {
  public:
    static constexpr int kSampleRate = 44100;
    /// The longest clip, in seconds (its samples take 2 bytes each: 300 s is 26 MB); the
    /// shipped music runs under 40 s.
    static constexpr double kMaxClipSeconds = 300;
    /// Seconds of notes one clip renders, every part and every note of a chord counted (the
    /// shipped music renders under 100).
    static constexpr double kMaxRenderSeconds = 600;

    void LoadFolder(const std::string& folder);
    void LoadText(const std::string& text, const std::string& source);
    bool AddDescription(const std::string& name, const Json& description, const std::string& source);
    bool Has(const std::string& name) const { return clips_.count(name) != 0; }
    /// A new clip with its length; samples are synthesised on first use.
    std::shared_ptr<AudioClip> MakeClip(const std::string& name) const;

    /// Length in seconds of a checked description.
    static float LengthOf(const Json& description);
    /// Synthesises a checked description into samples (`seed` makes noise repeatable).
    static void Synthesise(const Json& description, uint32_t seed, AudioClip& clip);
    /// Frequency in Hz of a note name such as "A4", "C#5" or "Eb3"; 0 when it is not one.
    static float NoteFrequency(const std::string& note);

  private:
    struct Entry {
        std::shared_ptr<const Json> description;  // shared with the clips made from it
        std::string source;
        float length = 0;
    };
    std::map<std::string, Entry> clips_;
};

/// Registers the audio clip loader on a world's assets (clips from `soundsFolder`, read on first
/// use, and shared with other worlds that read the same files: see SharedArtFolders).
void RegisterAudioAssets(Assets& assets, const std::string& soundsFolder);

}  // namespace engine
