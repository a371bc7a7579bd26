// Fuzzes the stored settings file: any bytes in prefs.json either load as they stand (and the file
// is left alone) or get exactly one warning and are set aside whole; either way play goes on,
// and what is stored next reads back in a new world.

#include <map>
#include <string>

#include "FuzzSupport.h"
#include "engine/platform/Prefs.h"

using engine::LogLevel;
using engine::Prefs;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes = fuzz::Bytes(data, size);
    const fuzz::DataFolder folder;
    folder.WriteRaw(Prefs::kFileName, bytes);
    const std::string aside = std::string(Prefs::kFileName) + ".damaged";

    std::map<std::string, int> expected;
    {
        fuzz::QuietWorld world(folder);
        expected = Prefs::All();
        const int warnings = world.Count(LogLevel::Warning);
        if (warnings == 0) {
            fuzz::Check(folder.Read(Prefs::kFileName) == bytes, "a good file is left as it is");
            for (const auto& [key, value] : expected)
                fuzz::Check(Prefs::HasKey(key) && Prefs::GetInt(key, value ^ 1) == value,
                            "key '" + key + "' reads back its value");
        } else {
            fuzz::Check(warnings == 1, "one warning for a damaged file:\n" + world.Lines());
            fuzz::Check(expected.empty(), "a damaged file gives no keys");
            bool found = false;
            fuzz::Check(folder.Read(aside, &found) == bytes && found,
                        "the damaged file is kept whole as " + aside + "; folder: " + folder.Listing());
            fuzz::Check(!folder.Exists(Prefs::kFileName), "the damaged file is moved, not copied");
        }
        Prefs::SetInt("FuzzKey", 7);
        expected["FuzzKey"] = 7;
        fuzz::Check(world.Count(LogLevel::Warning) == warnings,
                    "storing a key after loading is quiet:\n" + world.Lines());
    }
    fuzz::QuietWorld world(folder);
    fuzz::Check(Prefs::All() == expected, "the stored keys read back in a new world");
    fuzz::Check(world.Count(LogLevel::Warning) == 0, "the rewritten file reads cleanly:\n" + world.Lines());
    return 0;
}
