// The save file: exact bytes, digest, refusal of edited files, tolerance of reformatting, escaping,
// unreadable text and the crash-safe replace.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "persistence/JsonSaver.h"
#include "persistence/SaveData.h"

using namespace LevelManagement::Data;
namespace fs = std::filesystem;

namespace {

// Drives JsonSaver against real files in the world's data folder, comparing bytes on disk with the
// record in memory. A test either saves a record and reads the file back, or writes text by hand
// and loads it. Load has three outcomes to keep apart: false when there is no file, true when
// there is one even if its digest is refused, and a SaveFileError when the text is not a save
// record. In the refused and error cases the caller's record keeps its values, so tests fill it
// with recognisable ones first.
class SaveFile : public ::testing::Test {
  protected:
    void SetUp() override {
        world.Logs().SetEcho(false);  // the world's data folder is a fresh temporary one
        path = JsonSaver::GetSaveFilename();
        temp = (fs::path(path).parent_path() / ".saveData1.sav.tmp").string();
    }

    std::string Read() const {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Makes the folder first, since a test may write before anything was saved. Binary mode keeps
    // line ends as given, so byte comparisons hold on every platform.
    void Write(const std::string& text) const {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Leaves hashValue at its empty construction value, so a test can tell whether Save or Load
    // filled it in.
    static SaveData Record(std::string name, float master, float sfx, float music) {
        SaveData d;
        d.playerName = std::move(name);
        d.masterVolume = master;
        d.sfxVolume = sfx;
        d.musicVolume = music;
        return d;
    }

    engine::World world;
    std::string path, temp;
    JsonSaver saver;
};

// SHA-256 of {"playerName":"Ana","masterVolume":0.3,"sfxVolume":0.5,"musicVolume":1,"hashValue":""},
// taken with sha256sum.
constexpr const char* kAnaDigest = "8e9dd5b3594ccf2ee64c726fbc34097f4e98661a85c9d6dc5422c9d20a02d416";
// The same record as it stands on disk: the hashed text with the digest put into the empty
// hashValue. The digest therefore never covers itself.
constexpr const char* kAnaFile =
    "{\"playerName\":\"Ana\",\"masterVolume\":0.3,\"sfxVolume\":0.5,\"musicVolume\":1,\"hashValue\":"
    "\"8e9dd5b3594ccf2ee64c726fbc34097f4e98661a85c9d6dc5422c9d20a02d416\"}";

}  // namespace

TEST_F(SaveFile, WithoutAFileLoadIsFalseAndTheRecordKeepsItsConstructionValues) {
    SaveData d;
    EXPECT_FALSE(saver.Load(d));
    EXPECT_EQ(d.playerName, "Player");
    EXPECT_EQ(d.masterVolume, 0);
    EXPECT_EQ(d.sfxVolume, 0);
    EXPECT_EQ(d.musicVolume, 0);
    EXPECT_EQ(d.hashValue, "");
    // A missing file is an ordinary first start, so it must not log a warning.
    EXPECT_TRUE(world.Logs().Lines().empty());
    EXPECT_EQ(fs::path(path).filename(), "saveData1.sav");
}

TEST_F(SaveFile, SaveWritesCompactJsonWithTheDigestOfItsCanonicalTextAndLoadsItBack) {
    SaveData d = Record("Ana", 0.3f, 0.5f, 1.0f);
    saver.Save(d);
    EXPECT_EQ(Read(), kAnaFile);
    // Save also puts the digest into the record it was given, not just into the file.
    EXPECT_EQ(d.hashValue, kAnaDigest);

    SaveData back;
    EXPECT_TRUE(saver.Load(back));
    EXPECT_EQ(back.playerName, "Ana");
    EXPECT_EQ(back.masterVolume, 0.3f);
    EXPECT_EQ(back.sfxVolume, 0.5f);
    EXPECT_EQ(back.musicVolume, 1.0f);
    EXPECT_EQ(back.hashValue, kAnaDigest);
    EXPECT_TRUE(world.Logs().Lines().empty());

    // This record already carries a digest, unlike the first one. Equal bytes show that hashValue
    // is blanked before hashing; otherwise the second digest would differ from the first.
    saver.Save(back);  // the same values give the same bytes
    EXPECT_EQ(Read(), kAnaFile);
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(SaveFile, AHandEditedValueIsRefusedWithTheWarningAndTheRecordIsKept) {
    // Three ways to fail the check: a changed volume under the old digest, no hashValue at all,
    // and the right digest in capitals, which shows that the comparison is case-sensitive.
    const std::string edits[] = {
        "{\"playerName\":\"Ana\",\"masterVolume\":0.3,\"sfxVolume\":0.5,\"musicVolume\":0.9,\"hashValue\":"
        "\"" +
            std::string(kAnaDigest) + "\"}",
        "{\"playerName\":\"Ana\",\"masterVolume\":0.3,\"sfxVolume\":0.5,\"musicVolume\":1}",
        "{\"playerName\":\"Ana\",\"masterVolume\":0.3,\"sfxVolume\":0.5,\"musicVolume\":1,\"hashValue\":\"" +
            std::string("8E9DD5B3594CCF2EE64C726FBC34097F4E98661A85C9D6DC5422C9D20A02D416") + "\"}",
    };
    for (const std::string& text : edits) {
        SCOPED_TRACE(text);
        world.Logs().Clear();
        Write(text);
        SaveData d = Record("Bo", 0.1f, 0.2f, 0.4f);
        // True says that a file was found, not that its values were taken; the checks below show
        // the record unchanged.
        EXPECT_TRUE(saver.Load(d));
        EXPECT_EQ(world.Logs().Count("JSONSAVER load: invalid hash."), 1);
        EXPECT_EQ(world.Logs().Lines().at(0).level, engine::LogLevel::Warning);
        EXPECT_EQ(d.playerName, "Bo");
        EXPECT_EQ(d.musicVolume, 0.4f);
        EXPECT_EQ(d.hashValue, "");
    }
}

TEST_F(SaveFile, AReformattedFileWithTheSameValuesStillLoads) {
    const std::string variants[] = {
        // Line breaks, spaces, another key order and a number written another way.
        "{\n  \"hashValue\": \"" + std::string(kAnaDigest) +
            "\",\n  \"musicVolume\": 1.000,\n  \"sfxVolume\" : 5e-1,\n  \"masterVolume\": 0.3,\n"
            "  \"playerName\": \"\\u0041na\"\n}\n",
        // A key that is not part of the record is ignored.
        std::string(kAnaFile).insert(1, "\"extra\":[1,2],"),
    };
    for (const std::string& text : variants) {
        SCOPED_TRACE(text);
        Write(text);
        SaveData d;
        EXPECT_TRUE(saver.Load(d));
        EXPECT_EQ(world.Logs().Count("JSONSAVER load: invalid hash."), 0);
        EXPECT_EQ(d.playerName, "Ana");
        EXPECT_EQ(d.sfxVolume, 0.5f);
        EXPECT_EQ(d.musicVolume, 1.0f);
    }
    // A missing key is tested with its construction value: a file without sfxVolume is valid
    // when the digest was taken with sfxVolume 0.
    SaveData zero = Record("Ana", 0.3f, 0.0f, 1.0f);
    saver.Save(zero);
    std::string text = Read();
    // Takes the leading comma out with the key, so what is left is still valid JSON.
    text.erase(text.find(",\"sfxVolume\":0"), std::string(",\"sfxVolume\":0").size());
    Write(text);
    // The 0.7 separates two roles of an absent key: the digest check counts it as 0, while the
    // loaded record keeps what it had. Hashing with 0.7 would refuse this file.
    SaveData d = Record("x", 0, 0.7f, 0);
    EXPECT_TRUE(saver.Load(d));
    EXPECT_EQ(d.playerName, "Ana");
    EXPECT_EQ(d.sfxVolume, 0.7f);  // absent keys keep the record's value
}

TEST_F(SaveFile, NamesAreEscapedAsJsonRequiresAndReadBackUnchanged) {
    struct Case {
        std::string name;
        std::string written;  // how the name stands in the file
    };
    // Quotes, backslashes and control characters are escaped; multi-byte UTF-8 goes into the file
    // as it is, and an empty name stays an empty string.
    const Case cases[] = {
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"Jos\xC3\xA9", "\"Jos\xC3\xA9\""},                            // é stays UTF-8
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\"\xE6\x97\xA5\xE6\x9C\xAC\""},  // 日本
        {"", "\"\""},
        {"tab\tline\n", "\"tab\\tline\\n\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveData d = Record(c.name, 0.25f, 0.5f, 0.75f);
        saver.Save(d);
        const std::string first = Read();
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that also fixes playerName as the first key.
        EXPECT_EQ(first.rfind("{\"playerName\":" + c.written + ",", 0), 0u) << first;
        SaveData back = Record("other", 0, 0, 0);
        EXPECT_TRUE(saver.Load(back));
        EXPECT_EQ(back.playerName, c.name);
        EXPECT_EQ(back.hashValue, d.hashValue);
        saver.Save(back);
        EXPECT_EQ(Read(), first);
    }
    EXPECT_EQ(world.Logs().Count("JSONSAVER load: invalid hash."), 0);
}

TEST_F(SaveFile, VolumesTakeTheirShortestSinglePrecisionFormAndReadBackExactly) {
    struct Case {
        float value;
        const char* written;
    };
    // Each finite value gets the fewest digits that still read back as the same float, so a third
    // needs 0.33333334 while 0.1f needs just 0.1. Negative zero loses its sign, and NaN and
    // infinity, which JSON cannot express, are written as 0.
    const Case cases[] = {
        {0.3f, "0.3"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {1e-5f, "1e-05"},
        {123456.79f, "123456.79"},
        {-0.0f, "0"},
        {FLT_MAX, "3.4028235e+38"},
        {FLT_TRUE_MIN, "1e-45"},
        {NAN, "0"},
        {INFINITY, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        SaveData d = Record("n", c.value, 0, 0);
        const std::string json = d.ToJson();
        // The closing comma pins the whole number: without it, 0.3 would also match the start of
        // 0.33333334.
        EXPECT_NE(json.find(std::string("\"masterVolume\":") + c.written + ","), std::string::npos) << json;
        saver.Save(d);
        const std::string first = Read();
        SaveData back;
        EXPECT_TRUE(saver.Load(back));
        // NaN and infinity come back as 0 and cannot equal the original. Negative zero may stay in
        // the comparison, because 0 == -0.0 holds.
        if (std::isfinite(c.value)) {
            EXPECT_EQ(back.masterVolume, c.value);
        }
        saver.Save(back);
        EXPECT_EQ(Read(), first);
    }
    EXPECT_EQ(world.Logs().Count("JSONSAVER load: invalid hash."), 0);
}

TEST_F(SaveFile, TextThatIsNotASaveRecordIsAnErrorNamingTheFileAndChangesNothing) {
    struct Case {
        std::string text;
        std::string says;
    };
    // An empty file is an error, unlike a missing one, which makes Load return false. The last
    // case has no digest, yet the complaint is about the type, so types are checked before the
    // digest.
    const Case cases[] = {
        {"this is not json {", "not JSON"},
        {"", "not JSON"},
        {"[1, 2, 3]", "not a JSON object"},
        {"{\"masterVolume\":\"loud\",\"hashValue\":\"\"}", "'masterVolume' is not a number"},
        {"{\"playerName\":7}", "'playerName' is not a string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Write(c.text);
        SaveData d = Record("Bo", 0.1f, 0.2f, 0.4f);
        try {
            saver.Load(d);
            // Reached only when Load returns normally; any return value is a failure here.
            ADD_FAILURE() << "no error";
        } catch (const SaveFileError& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
        EXPECT_EQ(d.playerName, "Bo");
        EXPECT_EQ(d.masterVolume, 0.1f);
        EXPECT_EQ(Read(), c.text);  // the file is left as it was
    }
}

TEST_F(SaveFile, SomethingAtATemporaryNameNeverStopsASaveAndLeftoversGoAtTheNextStart) {
    SaveData d = Record("Ana", 0.3f, 0.5f, 1.0f);
    saver.Save(d);

    // A folder at the temporary name earlier versions used: saves take fresh names, so it is
    // not in the way.
    fs::create_directories(temp + "/blocker");
    SaveData changed = Record("Changed", 1, 1, 1);
    saver.Save(changed);
    EXPECT_NE(Read().find("\"Changed\""), std::string::npos);
    EXPECT_TRUE(fs::is_directory(temp + "/blocker"));
    // The folder has to go because the same name is used for a plain file further down.
    fs::remove_all(temp);
    saver.Save(d);

    // Half-written temporary files left by crashes (of this version and of an earlier one) are
    // removed when the next game takes the data folder; the last complete save loads.
    const std::string folder = fs::path(path).parent_path().string();
    const std::string fresh = folder + "/.saveData1.sav.Xy3kQ9aB.tmp";
    std::ofstream(temp, std::ios::binary) << "{\"playerName\":\"Hal";
    std::ofstream(fresh, std::ios::binary) << "{\"playerName\":";
    {
        engine::World next;
        next.Logs().SetEcho(false);
        // Taking over the folder is what clears the leftovers, so both files must be on disk
        // before this call.
        engine::Files::SetDataFolder(next, folder);
        SaveData back;
        EXPECT_TRUE(saver.Load(back));
        EXPECT_EQ(back.playerName, "Ana");
        EXPECT_FALSE(fs::exists(temp));
        EXPECT_FALSE(fs::exists(fresh));
        // Clearing leftovers is routine and leaves no line in the log.
        EXPECT_TRUE(next.Logs().Lines().empty());
    }

    saver.Delete();
    EXPECT_FALSE(fs::exists(path));
    SaveData back;
    EXPECT_FALSE(saver.Load(back));
}

TEST_F(SaveFile, AFileRefusedForItsDigestIsKeptBesideItBeforeTheNextSaveReplacesIt) {
    // Offset 69 is the single digit after "musicVolume": in kAnaFile, so a change to that text's
    // layout or earlier values moves it.
    const std::string edited = std::string(kAnaFile).replace(69, 1, "0.9");  // musicVolume 1 -> 0.9
    Write(edited);
    SaveData d = Record("Bo", 0.5f, 0.25f, 0.75f);
    for (int load = 0; load < 2; ++load) {  // the menus load at every opening: one copy is enough
        world.Logs().Clear();
        EXPECT_TRUE(saver.Load(d));
        // Both loads log the same pair, the digest warning and then the one naming the file and
        // its copy, although only the first load has to make that copy.
        ASSERT_EQ(world.Logs().Lines().size(), 2u);
        EXPECT_EQ(world.Logs().Lines()[0].text, "JSONSAVER load: invalid hash.");
        const auto& second = world.Logs().Lines()[1];
        EXPECT_EQ(second.level, engine::LogLevel::Warning);
        EXPECT_NE(second.text.find("'" + path + "'"), std::string::npos) << second.text;
        EXPECT_NE(second.text.find("values are dropped"), std::string::npos) << second.text;
        EXPECT_NE(second.text.find("'" + path + ".damaged'"), std::string::npos) << second.text;
    }
    EXPECT_FALSE(fs::exists(path + ".damaged-2"));
    EXPECT_EQ(d.musicVolume, 0.75f);
    saver.Save(d);  // the player's save replaces the file; the refused one is still there
    EXPECT_NE(Read().find("\"Bo\""), std::string::npos);
    std::ifstream in(path + ".damaged", std::ios::binary);
    std::ostringstream kept;
    kept << in.rdbuf();
    EXPECT_EQ(kept.str(), edited);

    // Another refused file later gets a name of its own.
    Write(std::string(kAnaFile).replace(69, 1, "0.8"));
    // The 0.8 text differs from the kept 0.9 one, so it goes to .damaged-2 rather than counting as
    // already kept.
    EXPECT_TRUE(saver.Load(d));
    EXPECT_TRUE(fs::exists(path + ".damaged-2"));
}
