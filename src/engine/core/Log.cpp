/*
 * Sends log lines to the current world's sink, or straight to stderr when no world is current, so
 * logging works before a world is made and after it is gone.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <utility>

#include "engine/core/World.h"

namespace engine {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void LogSink::Write(LogLevel level, std::string text) {
    if (echo_) std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    // Dropping half at once keeps the costly shift of the vector rare: at the default limit of
    // 100000, the next write erases the 50000 oldest lines and leaves 50001.
    if (lines_.size() >= limit_) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(limit_ / 2));
    lines_.push_back({level, std::move(text)});
    ++written_;
}

// Sees just the lines still kept; those dropped by the limit or Clear() no longer count.
int LogSink::Count(const std::string& text) const {
    int n = 0;
    for (const auto& l : lines_) n += (l.text == text);
    return n;
}

bool LogSink::Contains(const std::string& fragment) const {
    for (const auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

namespace {
void Write(LogLevel level, std::string&& text) {
    if (World* w = World::CurrentOrNull()) {
        w->Logs().Write(level, std::move(text));
    } else {
        std::fprintf(stderr, "[%s] %s\n", LogLevelName(level), text.c_str());
    }
}
}  // namespace

namespace Log {
void Info(std::string text) {
    Write(LogLevel::Info, std::move(text));
}
void Warning(std::string text) {
    Write(LogLevel::Warning, std::move(text));
}
void Error(std::string text) {
    Write(LogLevel::Error, std::move(text));
}
}  // namespace Log

}  // namespace engine
