/*
 * Turns the command line into AppOptions through a table of flags. MakeAppFlags fills the table,
 * and each entry carries a function that checks its text and writes one field. Parse looks up the
 * entry for an argument, hands it the value and stops at the first problem, while Usage prints the
 * help from the same table. An apply function reports a problem by returning its text; an empty
 * string means the value was taken.
 */
#include "app/AppOptions.h"

#include <charconv>

namespace app {

namespace {
// Accepts the text only when the whole of it is a number from min to max, both included. `out` is
// written only then, so a refused value leaves the caller's number alone.
template <typename T>
std::string ParseNumber(const std::string& text, T min, T max, T& out) {
    T v{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars stops at the first character it cannot use: "12x" gives 12 with `end` on the x,
    // and the end test refuses it. Empty text and overflow are refused through `ec`.
    if (ec != std::errc() || end != text.data() + text.size() || v < min || v > max)
        return "'" + text + "' is not a number from " + std::to_string(min) + " to " + std::to_string(max);
    out = v;
    return {};
}
}  // namespace

void FlagParser::Add(std::string name, std::string value, std::string help,
                     std::function<std::string(const std::string&)> apply) {
    flags_.push_back({std::move(name), std::move(value), std::move(help), std::move(apply)});
}

// Flags take effect one by one as they are read, so a flag given twice keeps its last value, and
// options set before an error stay set.
bool FlagParser::Parse(const std::vector<std::string>& args, std::string& error) const {
    for (size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i], value;
        bool inlineValue = false;
        // Only names starting with -- are split, at the first =, so --data-dir=a=b gives the value
        // a=b.
        if (auto eq = name.find('='); eq != std::string::npos && name.rfind("--", 0) == 0) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : flags_)
            if (f.name == name) flag = &f;
        if (!flag) {
            error = "unknown option '" + args[i] + "'";
            return false;
        }
        if (!flag->value.empty() && !inlineValue) {
            if (i + 1 >= args.size()) {
                error = name + " needs " + flag->value;
                return false;
            }
            // Takes the next argument as it stands, even one beginning with --; advancing i keeps
            // the loop from reading it again as a flag.
            value = args[++i];
        } else if (flag->value.empty() && inlineValue) {
            error = name + " takes no value";
            return false;
        }
        if (std::string problem = flag->apply(value); !problem.empty()) {
            error = name + ": " + problem;
            return false;
        }
    }
    return true;
}

std::string FlagParser::Usage(const std::string& program) const {
    std::string out = "Usage: " + program + " [options]\n\nOptions:\n";
    for (const Flag& f : flags_) {
        std::string left = "  " + f.name + (f.value.empty() ? "" : " " + f.value);
        // Pads short entries so the help texts line up; a longer one pushes its help to the right
        // instead of being cut.
        if (left.size() < 26) left.resize(26, ' ');
        out += left + " " + f.help + "\n";
    }
    return out;
}

// The entries hold a reference to `o`, so it must outlive the returned parser.
FlagParser MakeAppFlags(AppOptions& o) {
    FlagParser p;
    p.Add("--help", "", "show this help and exit", [&o](const std::string&) {
        o.help = true;
        return std::string();
    });
    p.Add("--headless", "", "run without a window or sound (600 frames unless --frames says)",
          [&o](const std::string&) {
              o.headless = true;
              return std::string();
          });
    p.Add("--frames", "N", "quit after N frames", [&o](const std::string& v) {
        int n = 0;
        std::string e = ParseNumber(v, 1, 100000000, n);
        if (e.empty()) o.frames = n;
        return e;
    });
    p.Add("--screenshot", "FILE.png", "write the screen to FILE.png after the last frame, then quit",
          [&o](const std::string& v) {
              // The length is tested first because size() - 4 would wrap around on shorter text;
              // it also refuses a bare ".png".
              if (v.size() < 5 || v.substr(v.size() - 4) != ".png")
                  return std::string("the file name must end in .png");
              o.screenshot = v;
              return std::string();
          });
    p.Add("--data-dir", "DIR", "keep settings and saves in DIR instead of the user's data folder",
          [&o](const std::string& v) {
              if (v.empty()) return std::string("needs a folder");
              o.dataDir = v;
              return std::string();
          });
    p.Add("--seed", "N", "seed the game's random numbers (repeatable games)", [&o](const std::string& v) {
        uint32_t n = 0;
        // The type is spelled out because 0 and 4294967295u would deduce different ones. Seed 0 is
        // valid, and the optional keeps it apart from no seed.
        std::string e = ParseNumber<uint32_t>(v, 0, 4294967295u, n);
        if (e.empty()) o.seed = n;
        return e;
    });
    p.Add("--scene", "NAME", "start with the scene NAME of the build list instead of build index 0",
          [&o](const std::string& v) {
              if (v.empty()) return std::string("needs a scene name");
              o.scene = v;
              return std::string();
          });
    p.Add("--timing", "", "print start-up and frame times and peak memory on exit", [&o](const std::string&) {
        o.timing = true;
        return std::string();
    });
    p.Add("--gpu", "", "draw with the graphics card (vertical sync) instead of the software renderer",
          [&o](const std::string&) {
              o.gpu = true;
              return std::string();
          });
    p.Add("--script", "FILE", "run the scenario script FILE headless and print its dumps (docs/tools.md)",
          [&o](const std::string& v) {
              if (v.empty()) return std::string("needs a script file");
              o.script = v;
              return std::string();
          });
    p.Add("--autoplay", "", "let the bot play --scene headless; one JSON line per game",
          [&o](const std::string&) {
              o.autoplay = true;
              return std::string();
          });
    p.Add("--games", "G", "games for --autoplay (1 unless given) or per level for --report (20)",
          [&o](const std::string& v) {
              int n = 0;
              std::string e = ParseNumber(v, 1, 100000, n);
              if (e.empty()) o.games = n;
              return e;
          });
    p.Add("--report", "", "play seeded bot games of every level and print a table per level",
          [&o](const std::string&) {
              o.report = true;
              return std::string();
          });
    p.Add("--json", "", "print the --report as JSON", [&o](const std::string&) {
        o.json = true;
        return std::string();
    });
    return p;
}

}  // namespace app
