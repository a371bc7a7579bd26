// Sprites and sounds described as data: sizes, rasterised pixels, lengths, and the messages that
// bad files get. Also checks that every shipped art file loads cleanly.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/SoundArt.h"
#include "engine/backend/headless/EngineSystems.h"
#include "engine/core/World.h"
#include "engine/platform/ArtFolder.h"
#include "engine/render/SpriteArt.h"
#include "engine/testing/TempFolder.h"

using namespace engine;

namespace {

// Feeds small JSON descriptions to the sprite and sound loaders and checks the pixels, samples and
// log messages that come out. A pixel is one 32-bit number with red in the top byte and alpha in
// the lowest, which the two helpers take apart. Sizes and lengths are known once a description is
// read, while pixels and samples are made when first asked for, so several tests look at the
// stored field before calling the method that fills it. Tests that read messages create a World
// first, because the loaders write to its log. The last group goes through whole folders and a
// world's assets, where names are resolved and parsed folders are shared.
uint32_t Alpha(uint32_t px) {
    return px & 0xFF;
}
// Red is the top byte, so the shift leaves nothing to mask off.
uint32_t Red(uint32_t px) {
    return px >> 24;
}

// A faulty document, and a piece of the message that it must leave in the log.
struct BadCase {
    const char* text;
    const char* message;
};

}  // namespace

TEST(SpriteArt, SizesAreKnownAtOnceAndPixelsAreRasterisedOnDemand) {
    World world;
    world.Logs().SetEcho(false);
    SpriteArt art;
    art.LoadText(R"({
        "dot": {"size": [20, 10], "pixelsPerUnit": 10, "shapes": [
            {"type": "circle", "center": [5, 5], "radius": 4, "fill": "#ff0000",
             "outline": {"color": "#0000ff", "width": 1}}]},
        "glow": {"material": {"texture": "dot", "color": [1, 1, 0.5], "additive": true}}
    })",
                 "test.json");
    auto sprite = art.MakeSprite("dot");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->width, 20);
    // 20 x 10 pixels at 10 pixels per unit make 2 x 1 world units.
    EXPECT_EQ(sprite->WorldSize(), Vec2(2, 1));
    // This reads the stored field and not Pixels(), which would rasterise the sprite and defeat
    // the check.
    EXPECT_TRUE(sprite->pixels.empty());
    const auto& px = sprite->Pixels();
    ASSERT_EQ(px.size(), 200u);
    // Pixels are stored row by row, so the index is y * width + x, here row 5, column 5.
    EXPECT_EQ(px[5 * 20 + 5], 0xFF0000FFu);     // the centre: opaque red
    EXPECT_EQ(Alpha(px[5 * 20 + 15]), 0u);      // right half: empty
    // The circle's left edge is at x = 5 - 4 = 1, so column 1 carries the outline and column 0 at
    // most a faint part of it. The shift drops alpha, because a soft edge keeps the full colour
    // and only its opacity varies.
    EXPECT_EQ(px[5 * 20 + 1] >> 8, 0x0000FFu);  // the outline's blue at the left edge
    EXPECT_GT(Alpha(px[5 * 20 + 1]), 0u);
    EXPECT_LT(Alpha(px[5 * 20 + 0]), 128u);  // anti-aliased edge
    EXPECT_TRUE(art.HasMaterial("glow"));
    // An entry that describes only a material does not become a sprite as well.
    EXPECT_FALSE(art.HasSprite("glow"));
}

TEST(SpriteArt, ShapesAndGradientsCoverWhatTheyShould) {
    SpriteArt art;
    // Shapes are painted in the order listed, so the star covers the gradient. It gives no centre
    // and lands in the middle of the image.
    ASSERT_TRUE(art.AddDescription("s", Json::parse(R"({"size": [40, 40], "shapes": [
        {"type": "rect", "fill": {"from": "#000000", "to": "#ffffff", "direction": "vertical"}},
        {"type": "star", "radius": 18, "inner": 8, "points": 5, "fill": "#ff0000"},
        {"type": "line", "from": [0, 39], "to": [39, 39], "width": 2, "fill": "#00ff00"}]})"),
                                   "t"));
    const auto sprite = art.MakeSprite("s");
    const auto& px = sprite->Pixels();
    EXPECT_EQ(Red(px[20 * 40 + 20]), 255u);                 // the star's centre
    EXPECT_LT(Red(px[1 * 40 + 1]), 20u);                    // gradient top-left: dark
    EXPECT_EQ((px[39 * 40 + 20] >> 16) & 0xFF, 255u);       // the green line at the bottom
    // Rows 10 and 30 are compared near the side, since in the middle the star's full red would
    // hide the gradient.
    EXPECT_GT(Red(px[30 * 40 + 2]), Red(px[10 * 40 + 2]));  // gradient gets lighter downwards
}

TEST(SpriteArt, DrawnSizesAreRasterisedSharpAndBorderedSpritesKeepTheirCorners) {
    SpriteArt art;
    ASSERT_TRUE(art.AddDescription("panel", Json::parse(R"({"size": [20, 20], "border": 6, "shapes": [
        {"type": "rect", "corner": 6, "fill": "#ffffff"}]})"),
                                   "t"));
    ASSERT_TRUE(art.AddDescription(
        "disc", Json::parse(R"({"size": [20, 20], "shapes": [{"type": "circle", "radius": 8}]})"), "t"));
    // Plain auto copies the pixels. A reference could outlive the sprite, which is only a
    // temporary here.
    const auto native = art.MakeSprite("panel")->Pixels();
    std::vector<uint32_t> wide;
    // Three times the width at the same height: only the middle stretches. The columns compared,
    // 0, 1 and 3, lie within the border of 6, so they must match the native image pixel for pixel,
    // counted from the left edge and, mirrored, from the right.
    art.MakeSprite("panel")->rasteriseAt(60, 20, wide);
    ASSERT_EQ(wide.size(), 1200u);
    for (int y : {0, 1, 3, 10})
        for (int x : {0, 1, 3}) {
            EXPECT_EQ(Alpha(wide[y * 60 + x]), Alpha(native[y * 20 + x])) << x << "," << y;  // left corners
            EXPECT_EQ(Alpha(wide[y * 60 + 59 - x]), Alpha(native[y * 20 + 19 - x]))
                << x << "," << y;  // right
        }
    EXPECT_EQ(Alpha(wide[0 * 60 + 30]), Alpha(native[0 * 20 + 10]));  // the stretched top edge
    std::vector<uint32_t> big;
    // At 80 x 80 the radius of 8 becomes 32 around x = 40, so on the middle row the disc runs from
    // about 8 to 72 and column 0 stays empty.
    art.MakeSprite("disc")->rasteriseAt(80, 80, big);  // four times: edges stay one pixel soft
    EXPECT_EQ(Alpha(big[40 * 80 + 40]), 255u);
    EXPECT_EQ(Alpha(big[40 * 80 + 0]), 0u);
    // The middle row crosses two edges, and each may leave at most two half-covered pixels, so 4
    // in all. Enlarging the 20-pixel image instead would smear each soft pixel over about four.
    int partial = 0;
    for (int x = 0; x < 80; ++x) partial += Alpha(big[40 * 80 + x]) > 0 && Alpha(big[40 * 80 + x]) < 255;
    EXPECT_LE(partial, 4);
}

TEST(SpriteArt, MistakesAreNamedAndTheRestStillLoads) {
    // clang-format off
    const BadCase cases[] = {
        {"{", "Sprites: bad.json is not valid JSON"},
        {"[]", "must be an object of sprite names"},
        {R"({"a": {"shapes": []}})", "'a' in bad.json: 'size' must be [width, height]"},
        {R"({"a": {"size": [0, 5]}})", "'size' must be from 1 to 2048"},
        {R"({"a": {"size": [8, 8], "shapes": [{"type": "blob"}]}})", "'a' in bad.json, shapes[0]: unknown shape type 'blob'"},
        {R"({"a": {"size": [8, 8], "shapes": [{"type": 5}]}})", "'a' in bad.json, shapes[0]: 'type' must be a string"},
        {R"({"a": {"size": [8, 8], "shapes": [{"type": "circle", "fill": "red"}]}})", "shapes[0]: 'fill' is not a colour"},
        {R"({"a": {"size": [8, 8], "shapes": [{"type": "polygon", "points": [[0, 0]]}]}})", "at least three"},
        {R"({"a": {"material": {"color": "#zz"}}})", "'material' must be"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case has its own world, so a message left by an earlier case cannot satisfy this
        // one.
        World world;
        world.Logs().SetEcho(false);
        SpriteArt art;
        art.LoadText(c.text, "bad.json");
        EXPECT_TRUE(world.Logs().Contains(c.message)) << c.text;
    }
    World world;
    world.Logs().SetEcho(false);
    SpriteArt art;
    art.LoadText(
        R"({"ok": {"size": [4, 4]}, "broken": {"size": [8, 8], "shapes": [{"type": "blob"}, {"type": "circle"}]}})",
        "mixed.json");
    EXPECT_TRUE(art.HasSprite("ok"));
    ASSERT_TRUE(art.HasSprite("broken"));  // the good shape is kept
    // Only the circle can have painted the middle pixel, as the shape before it was rejected.
    EXPECT_GT(Alpha(art.MakeSprite("broken")->Pixels()[4 * 8 + 4]), 0u);
    art.LoadText(R"({"ok": {"size": [9, 9]}})", "later.json");
    EXPECT_TRUE(world.Logs().Contains("'ok' in later.json is defined again (first in mixed.json)"));
    // The first definition wins: the later size of 9 is reported and then ignored.
    EXPECT_EQ(art.MakeSprite("ok")->width, 4);
}

TEST(SoundArt, LengthsComeFromTheDescriptionAndSamplesAreMadeOnDemand) {
    SoundArt art;
    ASSERT_TRUE(art.AddDescription(
        "pop", Json::parse(R"({"wave": "sine", "freq": 440, "to": 880, "duration": 0.25})"), "t"));
    ASSERT_TRUE(art.AddDescription("tune", Json::parse(R"({"parts": [
        {"wave": "square", "tempo": 120, "notes": "C4 E4:0.5 R:0.5 G4+C5:2", "repeat": 2},
        {"wave": "noise", "start": 0.5, "duration": 0.1, "cutoff": 2000}]})"),
                                   "t"));
    auto pop = art.MakeClip("pop");
    EXPECT_FLOAT_EQ(pop->Length(), 0.25f);
    // The length above came from the description alone; no samples exist yet.
    EXPECT_TRUE(pop->samples.empty());
    EXPECT_EQ(pop->Samples().size(), static_cast<size_t>(0.25 * SoundArt::kSampleRate));
    // Asked again now that the samples exist, the length must not have changed.
    EXPECT_FLOAT_EQ(pop->Length(), 0.25f);
    auto tune = art.MakeClip("tune");
    // A note without a number lasts one beat, so the notes add up to 1 + 0.5 + 0.5 + 2 = 4 beats,
    // or 2 s at this tempo, and 4 s when repeated. The noise part ends at 0.6 s and so does not
    // lengthen the clip.
    EXPECT_FLOAT_EQ(tune->Length(), 4.0f);  // 4 beats at 120 a minute, twice
    float peak = 0;
    for (float s : tune->Samples()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.1f);
    EXPECT_LE(peak, 1.0f);
    // These are two separately made clips, so even the noise part has to come out the same each
    // time.
    EXPECT_EQ(art.MakeClip("tune")->Samples(), tune->Samples());  // the same every time

    EXPECT_NEAR(SoundArt::NoteFrequency("A4"), 440, 1e-3);
    // C#5 is four semitones above A4: 440 * 2^(4/12) = 554.365. Bb3 is eleven below: 440 *
    // 2^(-11/12) = 233.082.
    EXPECT_NEAR(SoundArt::NoteFrequency("C#5"), 554.365f, 1e-2);
    EXPECT_NEAR(SoundArt::NoteFrequency("Bb3"), 233.082f, 1e-2);
    // A frequency of 0 stands for a name that is not a note; H is not accepted as one.
    EXPECT_EQ(SoundArt::NoteFrequency("H2"), 0);
}

TEST(SoundArt, SynthesisedSamplesAreKeptAs16BitAndFollowTheWaveAcrossTheWholeClip) {
    // Tones without envelope ramps whose samples can be written down: one sine at full volume,
    // and two parts of half volume summed. Each lasts many of the blocks the synthesiser works in.
    struct Case {
        const char* description;
        std::vector<float> freqs;  // each tone contributes its sine / the number of tones
    };
    const Case cases[] = {
        {R"({"wave": "sine", "freq": 441, "duration": 1, "volume": 2,
             "envelope": {"attack": 0, "release": 0}})",
         {441}},
        {R"({"parts": [
             {"wave": "sine", "freq": 300, "duration": 1, "volume": 0.5, "envelope": {"attack": 0, "release": 0}},
             {"wave": "sine", "freq": 1000, "duration": 1, "volume": 0.5, "envelope": {"attack": 0, "release": 0}}]})",
         {300, 1000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        SoundArt art;
        ASSERT_TRUE(art.AddDescription("tone", Json::parse(c.description), "t"));
        auto clip = art.MakeClip("tone");
        const auto samples = clip->Samples();
        // Each clip lasts one second, so the number of samples equals the rate.
        ASSERT_EQ(samples.size(), static_cast<size_t>(SoundArt::kSampleRate));
        EXPECT_TRUE(clip->samples.empty());  // no float copy is kept
        EXPECT_EQ(clip->Pcm().size(), samples.size());
        // Each tone's phase advances by f / rate a sample, summed as the synthesiser sums it.
        std::vector<double> phases(c.freqs.size(), 0.0);
        double worst = 0;
        for (size_t k = 0; k < samples.size(); ++k) {
            double expected = 0;
            for (size_t j = 0; j < c.freqs.size(); ++j) {
                // The phase moves on before the sine is taken, so the first sample is already one
                // step into the wave. The step is divided in float and summed in double; another
                // precision would drift away from the clip over a whole second.
                phases[j] += c.freqs[j] / static_cast<float>(SoundArt::kSampleRate);
                // Only the fraction of a turn is kept, so the phase stays between 0 and 1 however
                // long the tone is.
                phases[j] -= std::floor(phases[j]);
                expected += std::sin(2 * M_PI * phases[j]) / static_cast<double>(c.freqs.size());
            }
            // Only the largest error is kept, so a wrong wave gives one failure and not one for
            // each sample.
            worst = std::max(worst, std::fabs(samples[k] - expected));
        }
        EXPECT_LT(worst, 0.6 / AudioClip::kPcmScale);  // half a 16-bit step and the float error
    }
}

TEST(SoundArt, MistakesAreNamed) {
    const BadCase cases[] = {
        {R"({"a": {"wave": "piano"}})", "'a' in bad.json: unknown wave 'piano'"},
        {R"({"a": {"notes": "C4 Q9"}})", "'Q9' is not a note"},
        {R"({"a": {"parts": [{"duration": -1}]}})", "parts[0]: 'duration' must be from"},
        {R"({"a": {"envelope": {"sustain": 3}}})", "'sustain' must be from"},
        {"nonsense", "Sounds: bad.json is not valid JSON"},
    };
    for (const auto& c : cases) {
        World world;
        world.Logs().SetEcho(false);
        SoundArt art;
        art.LoadText(c.text, "bad.json");
        EXPECT_TRUE(world.Logs().Contains(c.message)) << c.text;
        // A sound with a mistake is dropped as a whole, unlike a sprite, which keeps its good
        // shapes.
        EXPECT_FALSE(art.Has("a"));
    }
}

TEST(AssetLoaders, WorldsResolveNamesFromTheAssetsFolder) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "m3_asset_loaders";
    fs::create_directories(dir / "sprites");
    fs::create_directories(dir / "sounds");
    // The stream is a temporary, so the file is written out and closed at the end of the
    // statement, before the world reads it.
    std::ofstream(dir / "sprites" / "a.json")
        << R"({"tile": {"size": [64, 64]}, "spark": {"material": {"texture": "tile", "additive": true}}})";
    std::ofstream(dir / "sounds" / "a.json") << R"({"beep": {"duration": 0.5}})";

    World world;
    world.Logs().SetEcho(false);
    UseAssetsFolder(world, dir.string());
    auto& assets = world.GetAssets();
    EXPECT_EQ(assets.Get<Sprite>("tile")->width, 64);
    // Asking twice gives the same object, and the material's texture below is that object too, not
    // a second copy.
    EXPECT_EQ(assets.Get<Sprite>("tile"), assets.Get<Sprite>("tile"));  // shared
    auto spark = assets.Get<Material>("spark");
    ASSERT_TRUE(spark);
    EXPECT_TRUE(spark->additive);
    EXPECT_EQ(spark->texture, assets.Get<Sprite>("tile"));
    EXPECT_EQ(assets.Get<Material>("tile")->texture, assets.Get<Sprite>("tile"));  // a sprite as a material
    EXPECT_FLOAT_EQ(assets.Get<AudioClip>("beep")->Length(), 0.5f);
    EXPECT_EQ(assets.Get<Font>("Default")->file, FontFolder() + "/DejaVuSans.ttf");
    // Unknown names give an empty pointer, which callers have to check.
    EXPECT_FALSE(assets.Get<Sprite>("nothing"));
    EXPECT_FALSE(assets.Get<Font>("Comic"));
    fs::remove_all(dir);
}

TEST(AssetLoaders, AnUnreadableArtFileGetsOneErrorAndTheOthersLoad) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "m3_asset_folder_faults";
    // Files left by an interrupted run could add messages and upset the exact count below.
    fs::remove_all(dir);
    for (const char* kind : {"sprites", "sounds"}) {
        fs::create_directories(dir / kind);
        // The length is given because the bytes include a zero, which would otherwise end the
        // string early. The byte 0xFF never occurs in UTF-8, so the file cannot be read as text.
        // Binary mode keeps the bytes as they are.
        std::ofstream(dir / kind / "broken.json", std::ios::binary) << std::string("\xff\xfe\x00", 3);
    }
    std::ofstream(dir / "sprites" / "good.json") << R"({"tile": {"size": [8, 8]}})";
    std::ofstream(dir / "sounds" / "good.json") << R"({"beep": {"duration": 0.5}})";
    World world;
    world.Logs().SetEcho(false);
    SpriteArt sprites;
    sprites.LoadFolder((dir / "sprites").string());
    SoundArt sounds;
    sounds.LoadFolder((dir / "sounds").string());
    sounds.LoadFolder((dir / "missing").string());
    const auto& lines = world.Logs().Lines();
    // One line for each of the two broken files and one for the missing folder. This is an ASSERT
    // because the lines are indexed below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].text.find("Sprites: cannot read '" + (dir / "sprites/broken.json").string() +
                                 "': it is not UTF-8 text; its sprites are missing"),
              std::string::npos)
        << lines[0].text;
    EXPECT_NE(lines[1].text.find("Sounds: cannot read '"), std::string::npos) << lines[1].text;
    // A missing folder is only a warning.
    EXPECT_EQ(lines[2].level, LogLevel::Warning);
    EXPECT_NE(
        lines[2].text.find("Sounds: no folder '" + (dir / "missing").string() + "'; sounds will be missing"),
        std::string::npos)
        << lines[2].text;
    // The good file shares its folder with the broken one, so loading must carry on past the
    // fault.
    EXPECT_TRUE(sprites.MakeSprite("tile"));
    EXPECT_TRUE(sounds.Has("beep"));
    fs::remove_all(dir);
}

TEST(AssetLoaders, TheShippedArtAndSoundFilesLoadWithoutMessages) {
    World world;
    world.Logs().SetEcho(false);
    SpriteArt sprites;
    sprites.LoadFolder(DefaultAssetsFolder() + "/sprites");
    SoundArt sounds;
    sounds.LoadFolder(DefaultAssetsFolder() + "/sounds");
    // Every logged line becomes a failure that shows its text, so the test passes only with an
    // empty log.
    for (const auto& line : world.Logs().Lines()) ADD_FAILURE() << line.text;
    // Loading does not draw anything, so each sprite is rasterised here as well.
    for (const auto& name : sprites.SpriteNames())
        EXPECT_FALSE(sprites.MakeSprite(name)->Pixels().empty()) << name;
}

// Worlds share a folder's parsed art while its files read the same: each world still gets the
// parse's messages, a changed file (even to the same size) is parsed again, and a sprite's
// pixels belong to the world that made it.
TEST(AssetLoaders, WorldsShareAFoldersParseWhileItsFilesStayTheSame) {
    test::TempFolder dir;
    dir.Write("sprites/a.json", R"({"tile": {"size": [8, 8]}, "tile2": {"size": [4, 4]}})");
    dir.Write("sprites/b.json", R"({"tile": {"size": [9, 9]}})");  // defined again: a warning
    dir.Write("sounds/a.json", R"({"beep": {"duration": 0.5}})");
    struct Seen {
        int width = 0;
        float length = 0;
        std::vector<std::string> lines;
        bool pixelsAtFirst = false;
    };
    // Each call builds a world and drops it on return, so whatever is compared later is copied
    // into Seen, including the text of the messages.
    auto look = [&] {
        World world;
        world.Logs().SetEcho(false);
        UseAssetsFolder(world, dir.Path());
        Seen seen;
        auto tile = world.GetAssets().Get<Sprite>("tile");
        seen.width = tile ? tile->width : 0;
        // This must be read before Pixels() is called. The call then rasterises the sprite, so
        // that the next world would notice if pixels were shared along with the parse.
        seen.pixelsAtFirst = tile && !tile->pixels.empty();
        if (tile) tile->Pixels();
        seen.length = world.GetAssets().Get<AudioClip>("beep")->Length();
        for (const auto& line : world.Logs().Lines()) seen.lines.push_back(line.text);
        return seen;
    };
    // The counter is static and goes on across tests, so only its growth is compared.
    const size_t before = SharedArtFolders::Parses();
    const Seen first = look();
    EXPECT_EQ(SharedArtFolders::Parses(), before + 2);  // sprites and sounds
    // The size from a.json holds; the 9 in b.json only causes the warning checked below.
    EXPECT_EQ(first.width, 8);
    ASSERT_EQ(first.lines.size(), 1u);
    EXPECT_NE(first.lines[0].find("'tile' in assets/sprites/b.json is defined again"), std::string::npos);

    const Seen second = look();
    EXPECT_EQ(SharedArtFolders::Parses(), before + 2);  // shared
    EXPECT_EQ(second.width, 8);
    // No file was parsed this time, so the warning has to be kept with the shared parse and given
    // to each new world again.
    EXPECT_EQ(second.lines, first.lines);
    EXPECT_FALSE(second.pixelsAtFirst);  // the first world's rasterising stayed with its sprite
    EXPECT_FLOAT_EQ(second.length, 0.5f);

    // Changing 8 to 7 leaves the number of bytes the same, so comparing file sizes alone would
    // miss the edit.
    dir.Write("sprites/a.json", R"({"tile": {"size": [7, 7]}, "tile2": {"size": [4, 4]}})");  // same size
    const Seen third = look();
    EXPECT_EQ(SharedArtFolders::Parses(), before + 3);  // the sprites again; the sounds shared
    EXPECT_EQ(third.width, 7);
    // Both files still define 'tile', so the new parse gives the same single warning.
    EXPECT_EQ(third.lines, first.lines);
}
