// The save file of one fixed record, byte for byte: the web page's test compares the web build's
// file for the same record with the same fixture (tests/web/save-record.txt), so both builds
// write the same text and the same SHA-256.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "persistence/JsonSaver.h"
#include "persistence/SaveData.h"

using namespace LevelManagement::Data;

namespace {

TEST(SaveRecordFixture, TheDesktopBuildWritesTheSharedFixture) {
    engine::World world;
    world.Logs().SetEcho(false);
    SaveData data;
    data.playerName = "Zo\xC3\xAB \xE2\x9C\x93";  // "Zoë ✓"
    data.masterVolume = 0.8f;
    data.sfxVolume = 0.25f;
    data.musicVolume = 1.0f;
    JsonSaver().Save(data);
    std::ifstream in(std::string(M3_SOURCE_DIR) + "/tests/web/save-record.txt", std::ios::binary);
    ASSERT_TRUE(in) << "tests/web/save-record.txt is missing";
    std::ostringstream fixture;
    fixture << in.rdbuf();
    std::string expected = fixture.str();
    while (!expected.empty() && (expected.back() == '\n' || expected.back() == '\r')) expected.pop_back();
    EXPECT_EQ(engine::Files::ReadText(JsonSaver::GetSaveFilename()), expected);
}

}  // namespace
