// Fuzzes the sprite and sound description files: any bytes are read as assets/sprites/fuzz.json
// and as assets/sounds/fuzz.json. A file that is not JSON (or nests too deep) gets one error line
// naming it; otherwise each description is accepted or refused with messages naming it. The
// first accepted sprites are rasterised and the first accepted clips synthesised: their pixels
// and samples match their sizes, and the limits keep each within a fraction of a second.

#include <cmath>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SoundArt.h"
#include "engine/platform/Json.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteArt.h"

using engine::LogLevel;

namespace {

constexpr int kMade = 2;  // sprites rasterised and clips synthesised per input

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    const fuzz::DataFolder folder;
    fuzz::QuietWorld world(folder);
    std::vector<std::string> names;
    bool parsed = true;
    try {
        const engine::Json doc = engine::ParseJson(bytes);
        if (doc.is_object())
            for (auto it = doc.begin(); it != doc.end(); ++it) names.push_back(it.key());
        else
            parsed = false;
    } catch (const engine::JsonError&) {
        parsed = false;
    }

    engine::SpriteArt sprites;
    sprites.LoadText(bytes, "assets/sprites/fuzz.json");
    engine::SoundArt sounds;
    sounds.LoadText(bytes, "assets/sounds/fuzz.json");
    if (!parsed) {
        fuzz::Check(world.Count(LogLevel::Error) == 2, "one error for each reader:\n" + world.Lines());
        fuzz::Check(world.Lines().find("assets/sprites/fuzz.json") != std::string::npos &&
                        world.Lines().find("assets/sounds/fuzz.json") != std::string::npos,
                    "the errors name the file:\n" + world.Lines());
        return 0;
    }
    int made = 0;
    for (const std::string& name : sprites.SpriteNames()) {
        if (made++ == kMade) break;
        auto sprite = sprites.MakeSprite(name);
        fuzz::Check(sprite != nullptr, "an accepted sprite is made");
        const auto& pixels = sprite->Pixels();
        fuzz::Check(pixels.size() == static_cast<size_t>(sprite->width) * static_cast<size_t>(sprite->height),
                    "a sprite's pixels fill its size");
    }
    made = 0;
    for (const std::string& name : names) {
        if (!sounds.Has(name)) continue;
        if (made++ == kMade) break;
        auto clip = sounds.MakeClip(name);
        fuzz::Check(clip != nullptr, "an accepted clip is made");
        const auto& samples = clip->Samples();
        fuzz::Check(clip->length <= engine::SoundArt::kMaxClipSeconds, "a clip is within the length limit");
        fuzz::Check(std::fabs(static_cast<double>(samples.size()) - clip->length * clip->sampleRate) <= 2,
                    "a clip's samples match its length");
        for (float s : samples) fuzz::Check(s >= -1 && s <= 1, "samples are within -1..1");
    }
    return 0;
}
