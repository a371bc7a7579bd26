/*
 * Gives a fuzz target an emptied folder and a quiet world for each input. Every DataFolder stands
 * for the same process-wide temporary folder, so constructing one wipes what an earlier one wrote.
 * Build it first, write the input, then pass it to a QuietWorld, whose kept log lines the targets
 * count and print in their checks.
 */
#include "FuzzSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>

#include "engine/platform/Files.h"
#include "engine/testing/TempFolder.h"

namespace fuzz {

namespace fs = std::filesystem;

void Check(bool ok, const std::string& what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what.c_str());
    // Abort runs no destructors, static ones included, so the shared folder stays on disk after a
    // failed check.
    std::abort();
}

namespace {
const engine::test::TempFolder& SharedFolder() {
    static const engine::test::TempFolder folder;  // removed when the process ends normally
    return folder;
}
}  // namespace

DataFolder::DataFolder() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Path(), ec)) {
        // Rights are added first because a folder without them could not be listed and emptied.
        // Errors from both calls land in ec and are passed over.
        fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
        fs::remove_all(entry.path(), ec);
    }
}

const std::string& DataFolder::Path() const {
    return SharedFolder().Path();
}

void DataFolder::WriteRaw(const std::string& name, std::string_view bytes) const {
    std::ofstream out(*this / name, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    Check(static_cast<bool>(out), "cannot write the input to " + (*this / name));
}

std::string DataFolder::Read(const std::string& name, bool* found) const {
    std::ifstream in(*this / name, std::ios::binary);
    // A folder may open as a stream too, hence the type check. Without `found`, a missing file and
    // an empty one both read as an empty string.
    if (found) *found = static_cast<bool>(in) && fs::is_regular_file(*this / name);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool DataFolder::Exists(const std::string& name) const {
    return engine::Files::Exists(*this / name);
}

std::string DataFolder::Listing() const {
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Path(), ec)) names.insert(entry.path().filename());
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

QuietWorld::QuietWorld(const DataFolder& folder) {
    world_.Logs().SetEcho(false);
    engine::Files::SetDataFolder(world_, folder.Path());
}

int QuietWorld::Count(engine::LogLevel level) {
    int n = 0;
    for (const auto& line : world_.Logs().Lines()) n += line.level == level;
    return n;
}

std::string QuietWorld::Lines() {
    std::ostringstream out;
    for (const auto& line : world_.Logs().Lines())
        out << engine::LogLevelName(line.level) << ": " << line.text << "\n";
    return out.str();
}

}  // namespace fuzz
