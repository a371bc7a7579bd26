#pragma once
// The match3 program's command line. Each flag is one entry of a table (name, value, help and
// what it sets), so a new flag is one more Add() in MakeAppFlags.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct AppOptions {
    bool help = false;
    bool headless = false;
    /// Frames to run before quitting (headless runs default to 600).
    std::optional<int> frames;
    std::string screenshot;
    std::string dataDir;
    std::optional<uint32_t> seed;
    std::string scene;
    /// Start-up time and frame figures on stderr at exit.
    bool timing = false;
    /// Draw with the GPU renderer (with vertical sync) instead of the software one.
    bool gpu = false;
    // Tools (src/tools, docs/tools.md); each runs headless.
    /// Run this scenario script and print its dumps.
    std::string script;
    /// Let the bot play --scene.
    bool autoplay = false;
    /// Games the bot plays (--autoplay) or plays per level (--report).
    std::optional<int> games;
    /// Print the level report.
    bool report = false;
    /// The report as JSON instead of tables.
    bool json = false;
};

class FlagParser {
  public:
    /// A flag; `value` names its argument (empty: it takes none). `apply` returns an error text,
    /// empty when the value is good.
    void Add(std::string name, std::string value, std::string help,
             std::function<std::string(const std::string&)> apply);
    /// Applies the arguments; false with `error` set on an unknown flag or a bad value.
    bool Parse(const std::vector<std::string>& args, std::string& error) const;
    std::string Usage(const std::string& program) const;

  private:
    struct Flag {
        std::string name, value, help;
        std::function<std::string(const std::string&)> apply;
    };
    std::vector<Flag> flags_;
};

/// The flags of the match3 program, writing into `options`.
FlagParser MakeAppFlags(AppOptions& options);

}  // namespace app
