// Fuzzes the reading of reflected fields from JSON, the code under every scene, template, data
// asset and save file: a record with every value kind is filled from the input. A refused input
// leaves the record as it was; an accepted one writes out and reads back to the same text.

#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"

namespace fuzztypes {

enum class Shade { Light, Dark, Deep = 7 };
ENGINE_ENUM(Shade, Light, Dark, Deep)

struct Inner {
    int count = 0;
    std::string label = "inner";
    std::vector<float> weights;
    Shade shade = Shade::Light;
    void Reflect(engine::Reflector& r) {
        r.Field("count", count);
        r.Field("label", label);
        r.Field("weights", weights);
        r.Field("shade", shade);
    }
};

struct Everything {
    bool flag = false;
    int number = 3;
    float amount = 0.5f;
    std::string text = "text";
    Shade shade = Shade::Dark;
    engine::Vec2 v2{1, 2};
    engine::Vec3 v3{1, 2, 3};
    engine::Color color{1, 1, 1, 1};
    std::vector<int> ints{1, 2};
    std::vector<std::string> texts;
    std::vector<std::vector<int>> grid;
    Inner inner;
    std::vector<Inner> inners;
    void Reflect(engine::Reflector& r) {
        r.Field("flag", flag);
        r.Field("number", number);
        r.Field("amount", amount);
        r.Field("text", text);
        r.Field("shade", shade);
        r.Field("v2", v2);
        r.Field("v3", v3);
        r.Field("color", color);
        r.Field("ints", ints);
        r.Field("texts", texts);
        r.Field("grid", grid);
        r.Field("inner", inner);
        r.Field("inners", inners);
    }
};

}  // namespace fuzztypes

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    if (!engine::Files::IsValidUtf8(bytes)) return 0;  // files are read as UTF-8 text first
    engine::World world;
    world.Logs().SetEcho(false);
    engine::Json json;
    try {
        json = engine::ParseJson(bytes);
    } catch (const engine::JsonError&) {
        return 0;
    }
    fuzztypes::Everything record;
    const std::string before = engine::RecordToJson(record).dump();
    try {
        engine::FillRecordFromJson(record, json);
    } catch (const engine::JsonError&) {
        fuzz::Check(engine::RecordToJson(record).dump() == before,
                    "a refused input leaves the record as it was");
        return 0;
    }
    const std::string written = engine::RecordToJson(record).dump();
    fuzztypes::Everything again;
    try {
        engine::FillRecordFromJson(again, engine::ParseJson(written));
    } catch (const engine::JsonError& e) {
        fuzz::Check(false, std::string("an accepted record reads back: ") + e.what() + "\n" + written);
    }
    fuzz::Check(engine::RecordToJson(again).dump() == written,
                "an accepted record reads back the same:\n" + written);
    return 0;
}
