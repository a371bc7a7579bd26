#pragma once
// Logging of information, warning and error lines. Lines go to the current world's log, where
// tests and the scenario runner read them, and are echoed to stderr unless the world is quiet.

#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

const char* LogLevelName(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

/// The lines logged in one world, in order.
class LogSink {
  public:
    void Write(LogLevel level, std::string text);
    const std::vector<LogLine>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }
    /// Lines written since the sink was made, counting those dropped since.
    size_t Written() const { return written_; }
    /// How many lines hold exactly this text (at any level).
    int Count(const std::string& text) const;
    /// Whether any line contains this text.
    bool Contains(const std::string& fragment) const;
    void SetEcho(bool echo) { echo_ = echo; }
    /// Lines are kept up to this count; older ones are dropped (long soak runs).
    void SetLimit(size_t limit) { limit_ = limit; }

  private:
    std::vector<LogLine> lines_;
    bool echo_ = true;
    size_t limit_ = 100000;
    size_t written_ = 0;
};

// A line made for the call (a temporary) is moved into the log, not copied.
namespace Log {
void Info(std::string text);
void Warning(std::string text);
void Error(std::string text);
}  // namespace Log

}  // namespace engine
