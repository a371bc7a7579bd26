/*
 * Turns JSON descriptions of sounds into clips of 16-bit samples. LoadText hands each entry to
 * AddDescription, which parses it in full, checks its limits and stores it only if it is good; the
 * parsing helpers report mistakes by throwing, and AddDescription catches and logs them. MakeClip
 * then gives out a clip that carries its length and a callback. That callback runs Synthesise,
 * which parses the stored description again, lays its notes out as voices and mixes them block by
 * block.
 */
#include "engine/audio/SoundArt.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/ArtFolder.h"
#include "engine/platform/Json.h"

namespace engine {

namespace {

constexpr float kTwoPi = 6.28318530717959f;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// The frequencies sound together as a chord; the beats become seconds through the tempo of the
// part.
struct Note {
    std::vector<float> freqs;  // empty: a rest
    float beats = 1;
};

// One layer of a clip, either a single tone or a sequence of notes; `sequence` tells which group
// of fields counts.
struct Part {
    Wave wave = Wave::Sine;
    float start = 0;
    float volume = 0.5f;
    float duty = 0.5f;
    float cutoff = 0;  // low-pass in Hz, 0: none
    // Attack, decay and release are in seconds, sustain is a level from 0 to 1.
    float attack = 0.005f, decay = 0, sustain = 1, release = 0.02f;
    // A tone...
    float freq = 440, to = 0, duration = 0.2f;
    // ...or a sequence.
    bool sequence = false;
    float tempo = 120;
    int repeat = 1;
    std::vector<Note> notes;

    float BeatSeconds() const { return 60.0f / tempo; }
    // The second at which the part ends, measured from the clip's start. Four beats at tempo 120,
    // played twice from second 1, end at 1 + 4 x 0.5 x 2 = 5.
    float Length() const {
        if (!sequence) return start + duration;
        float beats = 0;
        for (const Note& n : notes) beats += n.beats;
        return start + beats * BeatSeconds() * static_cast<float>(repeat);
    }
    /// Seconds of sound rendered, each note of a chord counted (what synthesis costs).
    double Work() const {
        if (!sequence) return duration;
        double voiceBeats = 0;
        for (const Note& n : notes)
            voiceBeats += static_cast<double>(n.beats) * static_cast<double>(n.freqs.size());
        // A chord of three notes held for 2 beats at tempo 120 costs 3 s, while a rest costs
        // nothing.
        return voiceBeats * BeatSeconds() * repeat;
    }
};

// Reads an optional number. A missing key gives `def` without a range check; a value of another
// type or outside lo..hi (both ends allowed) throws.
float Number(const Json& j, const char* key, float def, float lo, float hi) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) throw std::runtime_error(std::string("'") + key + "' must be a number");
    const float v = j[key].get<float>();
    if (v < lo || v > hi)
        throw std::runtime_error(std::string("'") + key + "' must be from " + std::to_string(lo) + " to " +
                                 std::to_string(hi));
    return v;
}

// Reads notes separated by white space, each a pitch with an optional ":beats". "C4+E4:2 R" gives
// a chord of two frequencies for 2 beats, then a rest of 1 beat.
std::vector<Note> ParseNotes(const std::string& text) {
    std::vector<Note> notes;
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        Note n;
        std::string pitch = token;
        if (auto colon = token.find(':'); colon != std::string::npos) {
            pitch = token.substr(0, colon);
            try {
                n.beats = std::stof(token.substr(colon + 1));
            } catch (...) {
                throw std::runtime_error("note '" + token + "' has a bad length");
            }
            // Written as a negated test so that NaN, which fails every comparison, is refused too.
            if (!(n.beats > 0 && n.beats <= 64))
                throw std::runtime_error("note '" + token + "' has a bad length");
        }
        // A rest keeps its empty frequency list but is still added below, so it takes up time in
        // the sequence.
        if (pitch != "R" && pitch != "-") {
            std::istringstream chord(pitch);
            std::string one;
            while (std::getline(chord, one, '+')) {
                const float f = SoundArt::NoteFrequency(one);
                if (f <= 0)
                    throw std::runtime_error("'" + one +
                                             "' is not a note (use names like C4, F#3, Bb5, or R)");
                n.freqs.push_back(f);
            }
        }
        notes.push_back(n);
    }
    return notes;
}

// Builds a part from its JSON object, keeping defaults for absent fields. The presence of "notes"
// makes it a sequence, and then "freq", "to" and "duration" are not read; without it, "tempo" and
// "repeat" are not read.
Part ParsePart(const Json& j) {
    if (!j.is_object()) throw std::runtime_error("a part must be an object");
    Part p;
    const std::string wave = j.value("wave", "sine");
    if (wave == "sine")
        p.wave = Wave::Sine;
    else if (wave == "square")
        p.wave = Wave::Square;
    else if (wave == "triangle")
        p.wave = Wave::Triangle;
    else if (wave == "saw")
        p.wave = Wave::Saw;
    else if (wave == "noise")
        p.wave = Wave::Noise;
    else
        throw std::runtime_error("unknown wave '" + wave + "' (sine, square, triangle, saw or noise)");
    p.start = Number(j, "start", 0, 0, 600);
    p.volume = Number(j, "volume", 0.5f, 0, 4);
    p.duty = Number(j, "duty", 0.5f, 0.01f, 0.99f);
    p.cutoff = Number(j, "cutoff", 0, 0, 22000);
    if (j.contains("envelope")) {
        const Json& e = j["envelope"];
        if (!e.is_object()) throw std::runtime_error("'envelope' must be an object");
        p.attack = Number(e, "attack", p.attack, 0, 60);
        p.decay = Number(e, "decay", p.decay, 0, 60);
        p.sustain = Number(e, "sustain", p.sustain, 0, 1);
        p.release = Number(e, "release", p.release, 0, 60);
    }
    if (j.contains("notes")) {
        if (!j["notes"].is_string()) throw std::runtime_error("'notes' must be a string of notes");
        p.sequence = true;
        p.tempo = Number(j, "tempo", 120, 10, 1000);
        // The fraction is cut off: 2.9 plays the notes twice.
        p.repeat = static_cast<int>(Number(j, "repeat", 1, 1, 100));
        p.notes = ParseNotes(j["notes"].get<std::string>());
        if (p.notes.empty()) throw std::runtime_error("'notes' holds no note");
    } else {
        p.freq = Number(j, "freq", 440, 1, 20000);
        p.to = Number(j, "to", 0, 0, 20000);
        p.duration = Number(j, "duration", 0.2f, 0.001f, 600);
    }
    return p;
}

// Returns the parts and, through `volume`, the factor for the whole clip. Checking, measuring and
// synthesis all go through here, so they work from the same parts.
std::vector<Part> ParseParts(const Json& d, float& volume) {
    if (!d.is_object()) throw std::runtime_error("a description must be an object");
    volume = Number(d, "volume", 1, 0, 4);
    std::vector<Part> parts;
    if (d.contains("parts")) {
        if (!d["parts"].is_array() || d["parts"].empty())
            throw std::runtime_error("'parts' must be a list of parts");
        for (size_t i = 0; i < d["parts"].size(); ++i) {
            try {
                parts.push_back(ParsePart(d["parts"][i]));
            } catch (const std::exception& e) {
                // The index is put in front so that the logged message leads to the faulty part.
                throw std::runtime_error("parts[" + std::to_string(i) + "]: " + e.what());
            }
        }
    } else {
        Json one = d;
        // In a lone part "volume" belongs to the clip, so it is taken out here and applied once
        // below: a value of 2 gives a part volume of 1 and a clip volume of 1.
        one.erase("volume");
        parts.push_back(ParsePart(one));
        parts.back().volume = Number(d, "volume", 1, 0, 4) * 0.5f;  // a lone part: the volume is the clip's
        volume = 1;
    }
    return parts;
}

float Envelope(const Part& p, float t, float length) {
    if (t < 0 || t >= length) return 0;
    float a;
    if (p.attack > 0 && t < p.attack)
        a = t / p.attack;
    else if (p.decay > 0 && t < p.attack + p.decay)
        a = 1 - (1 - p.sustain) * (t - p.attack) / p.decay;
    else
        a = p.sustain;
    const float left = length - t;
    // The release is counted back from the note's end and scales whatever stage is running, so a
    // note fades within its own length, even one too short to reach its sustain.
    if (p.release > 0 && left < p.release) a *= left / p.release;
    return a;
}

// One note of a part (a tone, or one note of a sequence) played into the clip from sample `at`.
// It can be rendered a block of samples at a time: its state carries from block to block, so the
// samples are the same as when it is rendered in one go.
struct Voice {
    // Points into the caller's list of parts, which must stay in place for as long as the voice is
    // used.
    const Part* part;
    // A freqTo of 0 means a steady pitch.
    float freq, freqTo, seconds;
    size_t at;     // first sample in the clip
    size_t count;  // samples it plays (cut at the clip's end)
    size_t i = 0;  // the next sample to play
    double phase = 0;
    float lowpass = 0;
    float alpha = 1;
    uint32_t noise = 0;  // noise state at the next sample

    Voice(const Part& p, float f, float to, float secs, size_t start, size_t total, uint32_t& sharedNoise)
        : part(&p), freq(f), freqTo(to), seconds(secs), at(start) {
        const float rate = static_cast<float>(SoundArt::kSampleRate);
        const size_t n = static_cast<size_t>(std::lround(seconds * rate));
        // A note that starts at or after the clip's end gets no samples.
        count = at < total ? std::min(n, total - at) : 0;
        // Share of the way the filter moves towards its input at each sample: about 0.13 for a
        // cutoff of 1000 Hz at 44100 Hz. Without a cutoff it stays 1, which passes the wave
        // unchanged.
        if (p.cutoff > 0) alpha = 1 - std::exp(-kTwoPi * p.cutoff / rate);
        // Noise voices take the shared noise sequence one after the other, in voice order.
        noise = sharedNoise;
        // Moves the shared state on by exactly the draws this voice will make, so the next noise
        // voice begins where this one ends, although their blocks are later rendered in turns.
        if (p.wave == Wave::Noise)
            for (size_t k = 0; k < count; ++k) NextNoise(sharedNoise);
    }

    // One xorshift step. A state of zero would stay zero for good, so the seed must not be zero.
    static uint32_t NextNoise(uint32_t& noise) {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        return noise;
    }

    /// Adds the voice's samples that fall in [begin, begin + size) of the clip to `block`.
    void RenderInto(float* block, size_t begin, size_t size) {
        const Part& p = *part;
        const float rate = static_cast<float>(SoundArt::kSampleRate);
        const size_t end = begin + size;
        // Goes on from the sample where the previous block stopped. Blocks must therefore come in
        // rising order with none skipped, or the index into `block` would fall before its start.
        for (; i < count && at + i < end; ++i) {
            const float t = static_cast<float>(i) / rate;
            // The sweep is linear over the note: from 400 to 800 Hz in 0.2 s, it is at 600 Hz
            // after 0.1 s.
            const float f = freqTo > 0 ? freq + (freqTo - freq) * (t / seconds) : freq;
            // The phase is summed step by step instead of being computed from `t`, so a sweep
            // changes the pitch without a jump in the wave. Keeping only the fraction holds it
            // within one cycle.
            phase += f / rate;
            phase -= std::floor(phase);
            const float ph = static_cast<float>(phase);
            float v = 0;
            switch (p.wave) {
                case Wave::Sine:
                    v = std::sin(kTwoPi * ph);
                    break;
                case Wave::Square:
                    // The duty is the share of each cycle spent high.
                    v = ph < p.duty ? 1.0f : -1.0f;
                    break;
                case Wave::Triangle:
                    // Runs from 1 at phase 0 down to -1 at 0.5 and back up.
                    v = 4 * std::fabs(ph - 0.5f) - 1;
                    break;
                case Wave::Saw:
                    v = 2 * ph - 1;
                    break;
                case Wave::Noise:
                    // The upper 24 bits fit a float exactly; divided by 2^23 and shifted, they
                    // span -1 to just under 1.
                    v = static_cast<float>(NextNoise(noise) >> 8) / static_cast<float>(1u << 23) - 1.0f;
                    break;
            }
            // A one-pole low-pass: the output keeps its state across blocks, and the envelope is
            // applied after it, so the filter does not smear the fade.
            lowpass += alpha * (v - lowpass);
            block[at + i - begin] += lowpass * p.volume * Envelope(p, t, seconds);
        }
    }
};

// FNV-1a over the bytes of the name, used as the noise seed.
uint32_t Hash(const std::string& s) {
    uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    // Zero is replaced because NextNoise could never leave it.
    return h ? h : 1;
}

}  // namespace

// Reads a letter in either case, an optional '#' or 'b', then an octave that may be negative, and
// returns 0 for anything else. "A4" gives semitone 9 and octave 4, so note number 69 and 440 Hz.
float SoundArt::NoteFrequency(const std::string& note) {
    if (note.size() < 2) return 0;
    // Semitones above C, where an octave begins; the table is ordered from A, which is why it
    // starts at 9.
    static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') return 0;
    int semitone = kSemitone[letter - 'A'];
    size_t i = 1;
    if (note[i] == '#') {
        ++semitone;
        ++i;
    } else if (note[i] == 'b') {
        // This may leave the octave: "Cb4" has semitone -1, so note number 59, the same as "B3".
        --semitone;
        ++i;
    }
    // A letter and accidental with no octave, such as "C#", is not a note.
    if (i >= note.size()) return 0;
    int octave = 0;
    bool negative = false;
    if (note[i] == '-') {
        negative = true;
        ++i;
    }
    if (i >= note.size()) return 0;
    for (; i < note.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(note[i]))) return 0;
        octave = octave * 10 + (note[i] - '0');
    }
    if (negative) octave = -octave;
    const int midi = (octave + 1) * 12 + semitone;
    return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

void SoundArt::LoadFolder(const std::string& folder) {
    LoadArtFolder(folder, "sounds",
                  [this](const std::string& text, const std::string& source) { LoadText(text, source); });
}

// Text that does not parse, or is not an object, loses all its sounds; a bad entry loses only
// itself, as the loop goes on whatever AddDescription returns.
void SoundArt::LoadText(const std::string& text, const std::string& source) {
    Json doc;
    try {
        doc = ParseJson(text, source);
    } catch (const JsonError& e) {
        Log::Error("Sounds: " + std::string(e.what()) + "; its sounds are missing");
        return;
    }
    if (!doc.is_object()) {
        Log::Error("Sounds: " + source + " must be an object of clip names; its sounds are missing");
        return;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) AddDescription(it.key(), it.value(), source);
}

// Returns true only when the description was stored. The first definition of a name wins, so the
// order of loading matters.
bool SoundArt::AddDescription(const std::string& name, const Json& d, const std::string& source) {
    const std::string where = "Sounds: '" + name + "' in " + source;
    if (auto it = clips_.find(name); it != clips_.end()) {
        Log::Warning(where + " is defined again (first in " + it->second.source + "); the first is kept");
        return false;
    }
    try {
        float volume = 1;
        double length = 0, work = 0;
        for (const Part& p : ParseParts(d, volume)) {
            // Parts sound over one another, so the clip lasts as long as its latest end, while the
            // work of all of them adds up.
            length = std::max(length, static_cast<double>(p.Length()));
            work += p.Work();
        }
        // Checked on the whole clip: each part may be in range while the sum is not.
        if (length > kMaxClipSeconds)
            throw std::runtime_error("the clip lasts " + std::to_string(std::lround(length)) +
                                     " s (start, tempo x " + "note lengths x repeat); at most " +
                                     std::to_string(static_cast<int>(kMaxClipSeconds)));
        if (work > kMaxRenderSeconds)
            throw std::runtime_error("the clip renders " + std::to_string(std::lround(work)) +
                                     " s of notes (every part and every note of a chord); at most " +
                                     std::to_string(static_cast<int>(kMaxRenderSeconds)));
        // Reached only once parsing and both limits have passed, so a stored entry can be parsed
        // again later by LengthOf and Synthesise.
        clips_[name] = {std::make_shared<const Json>(d), source, LengthOf(d)};
        return true;
    } catch (const std::exception& e) {
        Log::Error(where + ": " + e.what() + "; the clip is missing");
        return false;
    }
}

// Returns null for an unknown name. Each call makes a separate clip, but they share the stored
// description.
std::shared_ptr<AudioClip> SoundArt::MakeClip(const std::string& name) const {
    auto it = clips_.find(name);
    if (it == clips_.end()) return nullptr;
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->sampleRate = kSampleRate;
    clip->length = it->second.length;
    std::shared_ptr<const Json> copy = it->second.description;
    const uint32_t seed = Hash(name);
    // The shared pointer is captured by value, so the description lives as long as the callback,
    // even if this SoundArt is gone by then. The seed depends on the name alone, which makes the
    // noise the same each time.
    clip->synthesise = [copy, seed](AudioClip& c) { Synthesise(*copy, seed, c); };
    return clip;
}

float SoundArt::LengthOf(const Json& d) {
    float volume = 1;
    float length = 0;
    for (const Part& p : ParseParts(d, volume)) length = std::max(length, p.Length());
    return length;
}

// Fills the clip's 16-bit samples. The description must be one that AddDescription would accept,
// since ParseParts throws on a bad one and nothing here catches it.
void SoundArt::Synthesise(const Json& d, uint32_t seed, AudioClip& clip) {
    float volume = 1;
    const std::vector<Part> parts = ParseParts(d, volume);
    clip.sampleRate = kSampleRate;
    // The length set by MakeClip is reused; a clip without one is measured here.
    const float length = clip.length > 0 ? clip.length : LengthOf(d);
    const size_t total = static_cast<size_t>(std::lround(length * kSampleRate));
    // Every note of every part, in the order they are summed into a sample.
    std::vector<Voice> voices;
    uint32_t noise = seed;
    for (const Part& p : parts) {
        size_t at = static_cast<size_t>(std::lround(p.start * kSampleRate));
        if (!p.sequence) {
            // The order in which voices are added decides which stretch of the noise sequence each
            // one gets.
            voices.emplace_back(p, p.freq, p.to, p.duration, at, total, noise);
            continue;
        }
        // Time is summed in seconds and rounded to a sample afresh for each note, so rounding
        // errors do not pile up over a long sequence.
        double t = p.start;
        for (int r = 0; r < p.repeat; ++r) {
            for (const Note& n : p.notes) {
                const float seconds = n.beats * p.BeatSeconds();
                at = static_cast<size_t>(std::lround(t * kSampleRate));
                // A rest has no frequencies and adds no voice, but the time below still moves on.
                for (float f : n.freqs) voices.emplace_back(p, f, 0, seconds, at, total, noise);
                t += seconds;
            }
        }
    }
    // Mixed in float a block at a time and kept as 16-bit: the clip never needs a float copy
    // of its whole length.
    std::vector<int16_t>& pcm = clip.Pcm();
    pcm.assign(total, 0);
    constexpr size_t kBlock = 4096;
    std::vector<float> block(kBlock);
    for (size_t begin = 0; begin < total; begin += kBlock) {
        // The last block may be shorter: 10000 samples make two blocks of 4096 and one of 1808.
        const size_t size = std::min(kBlock, total - begin);
        std::fill(block.begin(), block.end(), 0.0f);
        // Voices that do not touch this block are passed over; the others resume from their own
        // state.
        for (Voice& v : voices)
            if (v.at < begin + size && v.at + v.count > begin) v.RenderInto(block.data(), begin, size);
        for (size_t k = 0; k < size; ++k) pcm[begin + k] = AudioClip::ToPcm(block[k] * volume);
    }
}

// Sets the loader without reading a file. The pointer to a pointer is a slot common to all copies
// of the loader function, so the first request for a clip fills it and later ones reuse it.
void RegisterAudioAssets(Assets& assets, const std::string& soundsFolder) {
    auto art = std::make_shared<std::shared_ptr<const SoundArt>>();
    assets.SetLoader<AudioClip>([art, soundsFolder](const std::string& name) -> std::shared_ptr<Asset> {
        if (!*art)
            *art = SharedArtFolders::Get<SoundArt>(
                soundsFolder, "sounds", [](SoundArt& a, const std::string& text, const std::string& source) {
                    a.LoadText(text, source);
                });
        return (*art)->MakeClip(name);
    });
}

}  // namespace engine
