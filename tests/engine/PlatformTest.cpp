// Files, SHA-256, JSON records and stored settings.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "engine/core/World.h"
#include "engine/platform/Files.h"
#include "engine/platform/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Sha256.h"
#include "engine/testing/TempFolder.h"

using namespace engine;
using engine::test::TempFolder;
namespace fs = std::filesystem;

namespace {

/// Sets an environment variable for one scope (nullptr unsets it), then restores it.
class ScopedEnv {
  public:
    // Keeps the name pointer itself, not a copy, and the destructor uses it again, so the name
    // must outlive the object. The tests pass string literals, which do.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value has to be copied before the change below, because setenv or unsetenv may
        // invalidate the pointer getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    // An empty optional means the variable did not exist before, so it is unset again. That
    // differs from a variable that existed with an empty value, which is put back as "".
    ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

  private:
    const char* name_;
    // Empty when the variable was unset at construction; an empty string when it was set to
    // nothing.
    std::optional<std::string> old_;
};

// Counts the log lines whose level is exactly Warning: each comparison adds 0 or 1, and lines of
// other levels add nothing.
int Warnings(World& world) {
    int n = 0;
    for (const auto& line : world.Logs().Lines()) n += line.level == LogLevel::Warning;
    return n;
}

}  // namespace

TEST(Files, UserDataFolderFollowsXdgRules) {
    // HOME is fixed so that the expected fallback paths do not depend on who runs the test.
    ScopedEnv home("HOME", "/home/ana");
    struct Case {
        const char* xdg;
        const char* expected;
    } cases[] = {
        {"/data/xdg", "/data/xdg/match3"},
        {nullptr, "/home/ana/.local/share/match3"},
        {"", "/home/ana/.local/share/match3"},
        {"relative/dir", "/home/ana/.local/share/match3"},  // relative values are invalid: ignored
    };
    for (const auto& c : cases) {
        // Built anew for each case, so the variable is back to its outside value before the next
        // case sets it.
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(Files::UserDataFolder(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
}

TEST(Files, EachWorldStartsWithItsOwnTemporaryDataFolderRemovedWithIt) {
    std::string first, second;
    {
        World a;
        first = Files::DataFolder(a);
        {
            World b;
            // Asked without a world, the folder is that of the current one. World b has just been
            // constructed, so the answer must differ from the folder of a.
            second = Files::DataFolder();
            EXPECT_NE(second, first);
            // A prefix test: rfind starting at position 0 can match only at position 0, so the
            // result is 0 exactly when the path begins with the temporary directory.
            EXPECT_EQ(second.rfind(fs::temp_directory_path().string(), 0), 0u) << second;
        }
        EXPECT_FALSE(fs::exists(second));
        // The end of the inner world takes only its own folder away; that of the outer world must
        // still stand.
        EXPECT_TRUE(fs::is_directory(first));
    }
    EXPECT_FALSE(fs::exists(first));
}

TEST(Files, ChosenDataFolderIsMadeWhenMissingAndKept) {
    TempFolder tmp;
    {
        World world;
        // Neither "nested" nor "nested/data" exists yet, so both levels have to be made. The
        // trailing slash is deliberate: the path read back below comes without it.
        Files::SetDataFolder(world, tmp / "nested/data/");
        EXPECT_EQ(Files::DataFolder(), tmp / "nested/data");
        EXPECT_TRUE(fs::is_directory(tmp / "nested/data"));
        EXPECT_EQ(Files::DataPath("saveData1.sav"), tmp / "nested/data/saveData1.sav");
    }
    EXPECT_TRUE(fs::is_directory(tmp / "nested/data"));  // a chosen folder is never removed
}

TEST(Files, WriteReplacesWholeFileAndReadsBackUtf8) {
    TempFolder tmp;
    const std::string path = tmp / "a.txt";
    const std::string text = "{\"playerName\":\"Zoë \\\"Ω\\\" 名前\"}";
    Files::WriteText(path, "old content that is longer");
    Files::WriteText(path, text);
    EXPECT_EQ(Files::ReadText(path), text);
    EXPECT_TRUE(Files::Exists(path));
    EXPECT_FALSE(Files::Exists(tmp / ".a.txt.tmp"));  // no temporary file is left behind
    // Counts every entry of the folder, hidden ones too, so a temporary file left under any other
    // name would make this 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(tmp.Path()), fs::directory_iterator()), 1);
    // Empty text is a valid content: the file stays, now with no bytes, and the Delete below still
    // finds something to remove.
    Files::WriteText(path, "");
    EXPECT_EQ(Files::ReadText(path), "");
    EXPECT_TRUE(Files::Delete(path));
    EXPECT_FALSE(Files::Exists(path));
    EXPECT_FALSE(Files::Delete(path));  // nothing to delete is not an error
}

// Each case runs one operation that must throw a FileError whose message contains the given
// fragment. The checks after the loop then make sure that the refused writes and the refused
// deletion changed nothing on disk.
TEST(Files, FailuresNameThePathAndLeaveTheOldFile) {
    TempFolder tmp;
    const std::string good = tmp.Write("good.txt", "keep me");
    // The length is given because the bytes contain a NUL: built from the bare literal, the string
    // would end after two bytes.
    tmp.Write("binary.bin", std::string("\xff\xfe\x00\x01", 4));
    fs::create_directories(tmp / "folder.sav");
    tmp.Write("huge.txt", std::string(2000, 'x'));
    struct Case {
        const char* what;
        std::function<void()> run;
        std::string fragment;
        // clang-format off
    } cases[] = {
        {"missing file", [&] { Files::ReadText(tmp / "none.txt"); }, "cannot read '" + tmp / "none.txt" + "'"},
        {"folder", [&] { Files::ReadText(tmp / "folder.sav"); }, "it is a folder"},
        {"binary", [&] { Files::ReadText(tmp / "binary.bin"); }, "not UTF-8"},
        {"too large", [&] { Files::ReadText(tmp / "huge.txt", 1000); }, "too large"},
        {"missing folder", [&] { Files::WriteText(tmp / "no/such/x.txt", "x"); }, "cannot write '" + tmp / "no/such/x.txt" + "'"},
        {"over a folder", [&] { Files::WriteText(tmp / "folder.sav", "x"); }, "cannot write"},
        {"bad text", [&] { Files::WriteText(good, "\xc3\x28"); }, "not valid UTF-8"},
        {"delete a folder", [&] { Files::Delete(tmp / "folder.sav"); }, "cannot delete"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Caught by hand instead of with EXPECT_THROW because the message is checked as well. An
        // exception of another type is not caught here and fails the test.
        try {
            c.run();
            // Reached only when the call returned normally. The failure is not fatal, so the
            // remaining cases still run.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const FileError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos)
                << c.what << ": " << e.what();
        }
    }
    // The "bad text" case aimed its write at this file, so the old content shows that refused text
    // never replaces what is there.
    EXPECT_EQ(Files::ReadText(good), "keep me");
    EXPECT_TRUE(fs::is_directory(tmp / "folder.sav"));
    EXPECT_FALSE(Files::Exists(tmp / ".folder.sav.tmp"));
}

// Each case puts an obstacle at a temporary name beside the target and then writes the target
// repeatedly. Opening the pipe for writing could block for want of a reader, and following the
// link would overwrite a file outside the folder; the obstacle must end up untouched and the
// writes must succeed.
TEST(Files, AWriteNeverOpensOrFollowsWhatStandsAtATemporaryName) {
    struct Case {
        const char* what;
        std::function<void(const std::string& at)> plant;
        // What symlink_status must still report at the planted name after the writes.
        fs::file_type type;
        // clang-format off
    } cases[] = {
        {"named pipe", [](const std::string& at) { ::mkfifo(at.c_str(), 0644); }, fs::file_type::fifo},
        {"link leading out of the folder", [](const std::string& at) { fs::create_symlink("../outside.txt", at); }, fs::file_type::symlink},
        {"folder", [](const std::string& at) { fs::create_directories(at + "/inner"); }, fs::file_type::directory},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder tmp;
        tmp.Write("outside.txt", "not ours");
        fs::create_directories(tmp / "data");
        c.plant(tmp / "data/.a.txt.tmp");  // the one temporary name earlier versions used
        // Several writes in a row, so that one write's temporary file cannot get in the way of the
        // next without being noticed.
        for (int i = 0; i < 3; ++i) Files::WriteText(tmp / "data/a.txt", "text " + std::to_string(i));
        EXPECT_EQ(Files::ReadText(tmp / "data/a.txt"), "text 2");
        EXPECT_EQ(tmp.Read("outside.txt"), "not ours");
        // symlink_status looks at the entry itself. Plain status would follow the link to
        // outside.txt and report a regular file.
        EXPECT_EQ(fs::symlink_status(tmp / "data/.a.txt.tmp").type(), c.type);
        // Nothing else is left: each temporary file was renamed into place.
        EXPECT_EQ(std::distance(fs::directory_iterator(tmp / "data"), fs::directory_iterator()), 2);
    }
}

// Entries are created out of name order on purpose. A regular file that matches but cannot be read
// stays in the result with its reason in `error`, while folders and pipes are left out even when
// their names end in ".json".
TEST(Files, ReadFolderGivesMatchingFilesInNameOrderAndReasonsForUnreadableOnes) {
    TempFolder tmp;
    tmp.Write("b.json", "{\"b\": 1}");
    tmp.Write("a.json", "{}");
    tmp.Write("notes.txt", "not asked for");
    tmp.Write("binary.json", std::string("\xff\x00", 2));
    tmp.Write("huge.json", std::string(2000, ' '));
    fs::create_directories(tmp / "folder.json");
    ASSERT_EQ(::mkfifo((tmp / "pipe.json").c_str(), 0600), 0);  // left out: reading could block

    // With a limit of 1000 bytes, huge.json at 2000 is over it and the other files are far below.
    const auto files = Files::ReadFolder(tmp.Path(), ".json", 1000);
    std::vector<std::string> names;
    for (const auto& f : files) names.push_back(f.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a.json", "b.json", "binary.json", "huge.json"}));
    // Fatal, unlike the checks around it, because the lines below index up to files[3].
    ASSERT_EQ(files.size(), 4u);
    EXPECT_EQ(files[0].text, "{}");
    EXPECT_EQ(files[1].text, "{\"b\": 1}");
    EXPECT_TRUE(files[0].error.empty() && files[1].error.empty());
    EXPECT_NE(files[2].error.find("binary.json': it is not UTF-8"), std::string::npos) << files[2].error;
    EXPECT_NE(files[3].error.find("huge.json': 2000 bytes is too large"), std::string::npos)
        << files[3].error;
    // An existing folder with nothing in it gives an empty list, not an error.
    EXPECT_TRUE(Files::ReadFolder(tmp / "folder.json", ".json").empty());

    // A path that does not exist and a path that is a regular file are refused with the same
    // message.
    for (const std::string& missing : {tmp / "none", tmp / "notes.txt"}) {
        try {
            Files::ReadFolder(missing, ".json");
            ADD_FAILURE() << missing << ": no error";
        } catch (const FileError& e) {
            EXPECT_EQ(std::string(e.what()), "no folder '" + missing + "'");
        }
    }
}

// The refused sequences each break one rule. C3 alone lacks its second byte and 80 has no lead
// byte. C0 AF spells U+002F in two bytes where one is enough, ED A0 80 decodes to U+D800, and F4
// 90 80 80 decodes to 0x110000, one past the last code point.
TEST(Files, Utf8Validation) {
    struct Case {
        std::string bytes;
        bool valid;
    } cases[] = {
        {"plain", true},
        {"\xc3\xa9", true},
        {"\xe2\x82\xac", true},
        {"\xf0\x9f\x8e\xae", true},
        {"\xc3", false},
        {"\xc0\xaf", false},          // overlong
        {"\xed\xa0\x80", false},      // surrogate
        {"\xf4\x90\x80\x80", false},  // past U+10FFFF
        {"\x80", false},
    };
    for (const auto& c : cases) EXPECT_EQ(Files::IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(Files, Utf8ValidationSeesEveryByteWhereverItFallsInLongAsciiText) {
    // ASCII is checked eight bytes at a time: a sequence at any offset of such a step, and at the
    // end, is still judged in full.
    const std::string sequences[] = {"\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x8e\xae"};
    // The last one is a three-byte sequence cut after two bytes. With an empty tail the text
    // simply ends there; otherwise a 'z' stands where the third byte belongs.
    const std::string broken[] = {"\x80", "\xc3", "\xc0\xaf", "\xed\xa0\x80", "\xff", "\xe2\x82"};
    // Lengths 0 to 17 put the sequence at every offset of an eight-byte step, and across its edge:
    // with 7 letters in front, a two-byte sequence has its first byte in one step and its second
    // in the next.
    for (size_t before = 0; before <= 17; ++before)
        for (size_t after : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}}) {
            const std::string head(before, 'a'), tail(after, 'z');
            for (const std::string& good : sequences)
                EXPECT_TRUE(Files::IsValidUtf8(head + good + tail)) << before << " " << after;
            for (const std::string& bad : broken)
                EXPECT_FALSE(Files::IsValidUtf8(head + bad + tail)) << before << " " << after;
        }
    EXPECT_TRUE(Files::IsValidUtf8(std::string(1000, 'x')));
    EXPECT_TRUE(Files::IsValidUtf8(""));
}

// Three outcomes are told apart: text (possibly empty), nothing because no entry is there, and an
// error because an entry is there but cannot be read as text.
TEST(Files, ReadTextIfPresentIsNothingOnlyWhereNothingIsThere) {
    TempFolder tmp;
    tmp.Write("good.txt", "caf\xc3\xa9");
    tmp.Write("empty.txt", "");
    tmp.Write("binary.bin", std::string("\xff\xfe\x00\x01", 4));
    tmp.Write("huge.txt", std::string(2000, 'x'));
    fs::create_directories(tmp / "folder.json");
    fs::create_symlink(tmp / "gone.txt", tmp / "dangling.txt");
    struct Case {
        std::string name;
        std::optional<std::string> text;  // what is read; nothing when `error` is set or absent
        const char* error;                // a fragment of the error, or nullptr
    } cases[] = {
        {"good.txt", "caf\xc3\xa9", nullptr},
        {"empty.txt", "", nullptr},
        {"none.txt", std::nullopt, nullptr},
        {"good.txt/inside", std::nullopt, nullptr},  // under a file: nothing there either
        {"binary.bin", std::nullopt, "not UTF-8"},
        {"huge.txt", std::nullopt, "too large"},
        {"folder.json", std::nullopt, "it is a folder"},
        {"dangling.txt", std::nullopt, "cannot read"},  // a link is there: it cannot be read
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Something is there when the case expects either text or an error. So Exists is also true
        // for the folder and for the link whose target is gone, and false for the two names where
        // reading gives nothing.
        EXPECT_EQ(Files::Exists(tmp / c.name), c.text.has_value() || c.error);
        try {
            // Comparing optionals checks presence as well as content: the empty file must give "",
            // which is not equal to nullopt. The limit of 1000 is what makes huge.txt fail.
            EXPECT_EQ(Files::ReadTextIfPresent(tmp / c.name, 1000), c.text);
            // Reached only if the read did not throw, which is right only for cases that expect no
            // error.
            EXPECT_EQ(c.error, nullptr);
        } catch (const FileError& e) {
            // Fatal, because the next line searches for c.error and must not be handed a null
            // pointer.
            ASSERT_NE(c.error, nullptr) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
}

TEST(Files, ReadsAFileOfEverySizeAroundItsLimitWhole) {
    TempFolder tmp;
    for (size_t size : {size_t{0}, size_t{1}, size_t{999}, size_t{1000}, size_t{1001}, size_t{70000}}) {
        std::string text;
        // Cycling letters instead of one repeated character, so that pieces read twice or in the
        // wrong order change the text and not just its length.
        for (size_t i = 0; i < size; ++i) text += static_cast<char>('a' + i % 26);
        const std::string path = tmp.Write("f" + std::to_string(size) + ".txt", text);
        // The 1000-byte file is read with a limit of exactly 1000, which must succeed: the limit
        // itself is still allowed. The two larger sizes get a roomy limit.
        const size_t limit = size <= 1000 ? 1000 : 1000000;
        EXPECT_EQ(Files::ReadText(path, limit), text) << size;
        EXPECT_EQ(Files::ReadBytes(path, limit), text) << size;
        // Size 0 is skipped because size - 1 would wrap round to the largest size_t, a limit that
        // refuses nothing.
        if (size > 0) {
            EXPECT_THROW(Files::ReadText(path, size - 1), FileError) << size;
        }
    }
}

TEST(Sha256, KnownDigestsInLowercaseHex) {
    EXPECT_EQ(Sha256::HexOf(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::HexOf("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256::HexOf("Zoë"), Sha256::Hex(Sha256::Hash("Zo\xc3\xab")));  // over the UTF-8 bytes
}

namespace {
struct Record {
    std::string playerName = "Player";
    float masterVolume = 0;
    float sfxVolume = 0;
    std::vector<int> levels;
    std::string hashValue;
    // The one description used for both writing and filling. The order of these calls is the order
    // of the keys in the JSON, which the exact text comparison below depends on.
    void Reflect(Reflector& r) {
        r.Field("playerName", playerName);
        r.Field("masterVolume", masterVolume);
        r.Field("sfxVolume", sfxVolume);
        r.Field("levels", levels);
        r.Field("hashValue", hashValue);
    }
};
}  // namespace

TEST(Json, RecordsWriteInDeclaredOrderAndReadBackExactly) {
    Record r;
    r.playerName = "a\"b\\c é";
    // Widened to double, 0.1f is about 0.10000000149, yet the expected text says 0.1: floats are
    // written in a short form that still reads back to the same float.
    r.masterVolume = 0.1f;
    r.sfxVolume = 0.7512f;
    r.levels = {3, 1};
    const std::string text = RecordToJson(r).dump();
    EXPECT_EQ(
        text,
        R"({"playerName":"a\"b\\c é","masterVolume":0.1,"sfxVolume":0.7512,"levels":[3,1],"hashValue":""})");
    Record back;
    FillRecordFromJson(back, ParseJson(text));
    EXPECT_EQ(back.playerName, r.playerName);
    EXPECT_EQ(back.masterVolume, r.masterVolume);
    EXPECT_EQ(RecordToJson(back).dump(), text);  // the writer reproduces its own output
}

TEST(Json, FillingKeepsAbsentFieldsIgnoresOthersAndRefusesWrongKinds) {
    Record r;
    r.sfxVolume = 0.5f;
    // "extra" names no field and is ignored. sfxVolume is absent from the text, so it keeps the
    // 0.5 set above instead of falling back to its default of 0.
    FillRecordFromJson(r, ParseJson(R"({"playerName": "Bo", "extra": 1})"));
    EXPECT_EQ(r.playerName, "Bo");
    EXPECT_EQ(r.sfxVolume, 0.5f);
    try {
        // The valid playerName comes before the wrong masterVolume on purpose: a fill that stored
        // fields as it went would leave "Cy" behind when it failed.
        FillRecordFromJson(r, ParseJson(R"({"playerName": "Cy", "masterVolume": "loud"})"));
        ADD_FAILURE() << "loaded";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("masterVolume"), std::string::npos) << e.what();
    }
    EXPECT_EQ(r.playerName, "Bo");  // unchanged by the failed fill
    // A record can be filled only from a JSON object, so an array at the top is refused.
    EXPECT_THROW(FillRecordFromJson(r, ParseJson("[1]")), JsonError);
    try {
        ParseJson("{\"a\": ");
        ADD_FAILURE() << "parsed";
    } catch (const JsonError& e) {
        EXPECT_NE(std::string(e.what()).find("line 1"), std::string::npos) << e.what();
    }
}

TEST(Prefs, ValuesSurviveARestartOfTheWorld) {
    TempFolder data;
    {
        World world;
        Files::SetDataFolder(world, data.Path());
        EXPECT_FALSE(Prefs::HasKey("HiScore"));
        EXPECT_EQ(Prefs::GetInt("HiScore"), 0);
        EXPECT_EQ(Prefs::GetInt("Level", 1), 1);
        Prefs::SetInt("HiScore", 1200);
        Prefs::SetInt("Level-2", 1);
        Prefs::SetInt("Level", 3);
        // The deletion has to reach the file too: the second world below must not find "Level"
        // again.
        Prefs::DeleteKey("Level");
    }
    World world;
    Files::SetDataFolder(world, data.Path());
    EXPECT_TRUE(Prefs::HasKey("HiScore"));
    // The fallback 7 differs from the stored value, so getting 1200 proves that it came from the
    // file.
    EXPECT_EQ(Prefs::GetInt("HiScore", 7), 1200);
    EXPECT_EQ(Prefs::GetInt("Level-2"), 1);
    EXPECT_FALSE(Prefs::HasKey("Level"));
    EXPECT_EQ(Prefs::All(), (std::map<std::string, int>{{"HiScore", 1200}, {"Level-2", 1}}));
    EXPECT_EQ(Warnings(world), 0);
}

TEST(Prefs, ADamagedFileIsSetAsideWithOneWarningAndPlayGoesOn) {
    // In turn: cut-off JSON, an array instead of an object, a string value, a fraction, a number
    // beyond the range of a 32-bit int, an empty file, and bytes that are not UTF-8.
    const char* damaged[] = {"{\"HiScore\": 12",
                             "[1, 2]",
                             "{\"HiScore\": \"many\"}",
                             "{\"Level\": 1.5}",
                             "{\"Level\": 99999999999}",
                             "",
                             "\xff\xfe"};
    for (const char* content : damaged) {
        TempFolder data;
        data.Write("prefs.json", content);
        // Takes the first set-aside name, so the new damaged file has to go to
        // "prefs.json.damaged-2" instead of replacing this one.
        data.Write("prefs.json.damaged", "an earlier damaged file");
        World world;
        world.Logs().SetEcho(false);
        Files::SetDataFolder(world, data.Path());
        EXPECT_FALSE(Prefs::HasKey("HiScore")) << content;
        EXPECT_EQ(Prefs::GetInt("Level", 4), 4);
        EXPECT_EQ(Warnings(world), 1) << content;
        EXPECT_EQ(data.Read("prefs.json.damaged-2"), content);  // set aside, nothing lost
        EXPECT_EQ(data.Read("prefs.json.damaged"), "an earlier damaged file");
        Prefs::SetInt("HiScore", 5);
        EXPECT_EQ(Warnings(world), 1);
        // The new file holds only what was set after the damage; nothing is salvaged from the old
        // content.
        EXPECT_EQ(ParseJson(data.Read("prefs.json")), Json({{"HiScore", 5}}));
    }
}

TEST(Prefs, AFileTheReaderWouldRefuseIsNotWrittenAndTheLastGoodOneStays) {
    // The file is compact JSON: {"HiScore":5,"KEY":1} and a line break are KEY + 19 bytes; the
    // reader takes files of up to 1 MiB.
    constexpr size_t kLimit = 1024 * 1024;
    // The first length gives a file of exactly 1048576 bytes, which is accepted; the second gives
    // 1048577, one byte too many.
    for (const size_t keyLength : {kLimit - 19, kLimit - 18}) {
        SCOPED_TRACE(keyLength);
        const bool fits = keyLength == kLimit - 19;
        const std::string key(keyLength, 'k');
        TempFolder data;
        {
            World world;
            world.Logs().SetEcho(false);
            Files::SetDataFolder(world, data.Path());
            Prefs::SetInt("HiScore", 5);
            EXPECT_EQ(data.Read("prefs.json"), "{\"HiScore\":5}\n");
            Prefs::SetInt(key, 1);
            Prefs::SetInt(key + "2", 1);       // larger still: no second warning
            EXPECT_EQ(Prefs::GetInt(key), 1);  // kept in memory either way
            if (fits) {
                EXPECT_EQ(Warnings(world), 1);  // the second key does not fit
                // With both long keys the file would be about 2 MiB and was refused. Removing the
                // second brings it back to exactly the limit, so this change is written.
                Prefs::DeleteKey(key + "2");
                EXPECT_EQ(data.Read("prefs.json").size(), kLimit);
            } else {
                EXPECT_EQ(Warnings(world), 1);
                EXPECT_TRUE(world.Logs().Contains("more than the 1048576 the game reads back"));
                EXPECT_EQ(data.Read("prefs.json"), "{\"HiScore\":5}\n");  // the last good file
                // Removing this key alone still leaves 1048577 bytes, so the file becomes writable
                // only once the other long key is gone as well.
                Prefs::DeleteKey(key + "2");
                Prefs::DeleteKey(key);
                Prefs::SetInt("Level", 2);  // small again: written
            }
        }
        World world;
        world.Logs().SetEcho(false);
        Files::SetDataFolder(world, data.Path());
        EXPECT_EQ(Warnings(world), 0);
        EXPECT_EQ(Prefs::GetInt("HiScore"), 5);
        // The key that was one byte too long lived only in the memory of the first world, so a
        // restart does not bring it back.
        EXPECT_EQ(Prefs::HasKey(key), fits);
        EXPECT_EQ(Warnings(world), 0);
    }
}

TEST(Prefs, AFailedWriteWarnsOnceAndKeepsTheValuesInMemory) {
    TempFolder tmp;
    tmp.Write("file", "x");
    World world;
    world.Logs().SetEcho(false);
    Files::SetDataFolder(world, tmp / "file/data");  // cannot be made: a file stands in the way
    Prefs::SetInt("HiScore", 10);
    Prefs::SetInt("HiScore", 20);
    Prefs::SetInt("Level", 2);
    EXPECT_EQ(Prefs::GetInt("HiScore"), 20);
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
    // Three changes each fail to be saved, but only one warning is logged.
    EXPECT_EQ(Warnings(world), 1);
    EXPECT_TRUE(world.Logs().Contains("not saved"));
}

TEST(Prefs, AnUnreadableFileIsNeverWrittenOver) {
    TempFolder data;
    fs::create_directories(data / "prefs.json");  // a folder where the file should be
    World world;
    world.Logs().SetEcho(false);
    Files::SetDataFolder(world, data.Path());
    Prefs::SetInt("HiScore", 3);
    EXPECT_EQ(Prefs::GetInt("HiScore"), 3);
    EXPECT_EQ(Warnings(world), 1);
    // Unlike a file with damaged content, what stands here is neither replaced nor set aside.
    EXPECT_TRUE(fs::is_directory(data / "prefs.json"));
}

namespace {

/// The settings file's inode: a write makes a new file and renames it over the old one.
ino_t FileId(const std::string& path) {
    // The word struct is needed: stat is also the name of the function called below, which hides
    // the type.
    struct stat info {};
    // 0 stands for "no such file".
    return ::stat(path.c_str(), &info) == 0 ? info.st_ino : 0;
}

}  // namespace

TEST(PrefsBatch, ChangesWaitInMemoryAndTheOutermostBatchWritesThemOnce) {
    TempFolder data;
    World world;
    Files::SetDataFolder(world, data.Path());
    Prefs::SetInt("Old", 1);
    const std::string file = data / "prefs.json";
    const ino_t before = FileId(file);
    // Without a real id here, the comparisons below could pass by comparing 0 with 0.
    ASSERT_NE(before, 0u);
    {
        Prefs::Batch outer;
        Prefs::SetInt("HiScore", 700);
        {
            Prefs::Batch inner;
            Prefs::SetInt("Level3", 1);
            Prefs::DeleteKey("Old");
        }
        Prefs::SetInt("HiScore", 800);
        EXPECT_EQ(Prefs::GetInt("HiScore"), 800);  // read back at once
        EXPECT_TRUE(Prefs::HasKey("Level3"));
        EXPECT_FALSE(Prefs::HasKey("Old"));
        EXPECT_EQ(FileId(file), before);  // nothing written yet, not even by the inner batch
        EXPECT_EQ(data.Read("prefs.json"), "{\"Old\":1}\n");
    }
    // The new file is made while the old one still exists, so the two cannot share an inode and
    // one write must change the id.
    EXPECT_NE(FileId(file), before);
    // The 700 never reached the file; only the last value of each key is written, and the deletion
    // made in the inner batch counts too.
    EXPECT_EQ(data.Read("prefs.json"), "{\"HiScore\":800,\"Level3\":1}\n");
    const ino_t written = FileId(file);
    {
        Prefs::Batch unchanged;
        Prefs::SetInt("HiScore", 800);  // the value it holds: nothing to write
    }
    EXPECT_EQ(FileId(file), written);
    Prefs::SetInt("HiScore", 900);  // outside a batch each change is written at once
    EXPECT_EQ(ParseJson(data.Read("prefs.json")), Json({{"HiScore", 900}, {"Level3", 1}}));
    EXPECT_EQ(Warnings(world), 0);
}

TEST(PrefsBatch, ABatchEndedByAnExceptionStillWritesItsChanges) {
    TempFolder data;
    {
        World world;
        Files::SetDataFolder(world, data.Path());
        try {
            Prefs::Batch batch;
            Prefs::SetInt("Level2-best", 4000);
            Prefs::SetInt("Level2-stars", 3);
            // Unwinding destroys the batch before the handler runs, so its destructor does the
            // writing while the world still exists.
            throw std::runtime_error("the end of the level went wrong");
        } catch (const std::runtime_error&) {
        }
    }
    World world;
    Files::SetDataFolder(world, data.Path());
    // Read through a new world, so the values can only have come from the file.
    EXPECT_EQ(Prefs::All(), (std::map<std::string, int>{{"Level2-best", 4000}, {"Level2-stars", 3}}));
}

TEST(PrefsBatch, AFailedWriteAtTheEndWarnsOnceAndKeepsTheValuesInMemory) {
    TempFolder tmp;
    tmp.Write("file", "x");
    World world;
    world.Logs().SetEcho(false);
    Files::SetDataFolder(world, tmp / "file/data");  // cannot be made: a file stands in the way
    // Both rounds change values, so each batch has something to write at its end and each of those
    // writes fails. The second failure adds no further warning.
    for (int round = 1; round <= 2; ++round) {
        Prefs::Batch batch;
        Prefs::SetInt("HiScore", 10 * round);
        Prefs::SetInt("Level", round);
        // In round 1 nothing has been tried yet. In round 2 the one warning is that of the first
        // batch's end.
        EXPECT_EQ(Warnings(world), round == 1 ? 0 : 1);  // the write waits for the end
    }
    EXPECT_EQ(Prefs::GetInt("HiScore"), 20);
    EXPECT_EQ(Prefs::GetInt("Level"), 2);
    EXPECT_EQ(Warnings(world), 1);
    EXPECT_TRUE(world.Logs().Contains("not saved"));
}

TEST(PrefsBatch, ACopyThatDoesNotOwnTheDataFolderWritesNothingAtTheEnd) {
    TempFolder data;
    World owner;
    Files::SetDataFolder(owner, data.Path());
    Prefs::SetInt("HiScore", 5);
    World other;
    // The Prefs calls take no world and act on the current one, so from here on they concern
    // `other`.
    other.MakeCurrent();
    other.Logs().SetEcho(false);
    Files::SetDataFolder(other, data.Path());
    // Fatal, because if this world owned the folder, the rest would test an ordinary write.
    ASSERT_TRUE(Files::AnotherCopyOwnsDataFolder(other));
    {
        Prefs::Batch batch;
        Prefs::SetInt("HiScore", 6);
        EXPECT_EQ(Prefs::GetInt("HiScore"), 6);
    }
    EXPECT_EQ(Prefs::GetInt("HiScore"), 6);  // kept in memory
    EXPECT_EQ(data.Read("prefs.json"), "{\"HiScore\":5}\n");
    owner.MakeCurrent();
}

TEST(PrefsBatch, ADataFolderChangedInsideABatchGetsWhatWasSetBeforeTheChange) {
    TempFolder first, second;
    World world;
    Files::SetDataFolder(world, first.Path());
    {
        Prefs::Batch batch;
        Prefs::SetInt("HiScore", 1);
        // Changing the folder in mid-batch writes the pending changes to the old folder first; the
        // batch then goes on with the settings of the new one.
        Files::SetDataFolder(world, second.Path());
        EXPECT_FALSE(Prefs::HasKey("HiScore"));  // the second folder's own settings
        EXPECT_EQ(first.Read("prefs.json"), "{\"HiScore\":1}\n");
        Prefs::SetInt("Level", 2);
        EXPECT_EQ(second.Read("prefs.json"), "");  // still in the batch
    }
    // Only what was set after the change arrives here. "HiScore" belongs to the first folder and
    // must not be carried over.
    EXPECT_EQ(second.Read("prefs.json"), "{\"Level\":2}\n");
}

TEST(PrefsBatch, ABatchEndedWhileAnotherWorldIsCurrentWritesAndWarnsInItsOwnWorld) {
    TempFolder firstData, secondData;
    firstData.Write("file", "x");
    World first;
    first.Logs().SetEcho(false);
    World second;
    second.Logs().SetEcho(false);
    Files::SetDataFolder(second, secondData.Path());
    for (const bool writable : {true, false}) {
        SCOPED_TRACE(writable);
        // The second round's folder cannot be made: a file stands in the way.
        Files::SetDataFolder(first, writable ? firstData.Path() : firstData / "file/data");
        // Must come before the batch is opened: the batch belongs to the world that is current at
        // that moment.
        first.MakeCurrent();
        {
            Prefs::Batch batch;
            // Different values per round, so the last check of the test can tell that the 4 from
            // the failed round never reached the first folder.
            Prefs::SetInt("HiScore", writable ? 3 : 4);
            // Switched before the scope closes, so the batch ends while a world other than its own
            // is current.
            second.MakeCurrent();
        }
        // Writing for its own world must not leave that world current afterwards.
        EXPECT_EQ(World::CurrentOrNull(), &second);
        EXPECT_FALSE(Prefs::HasKey("HiScore"));
        EXPECT_EQ(secondData.Read("prefs.json"), "");
        EXPECT_EQ(Warnings(first), writable ? 0 : 1);
        EXPECT_EQ(Warnings(second), 0);
    }
    EXPECT_EQ(firstData.Read("prefs.json"), "{\"HiScore\":3}\n");
}
