#pragma once
// The tool modes of the match3 program (--script, --autoplay, --report; see docs/tools.md):
// they run headless on worlds of their own and print JSON or tables on stdout.

#include <string>

#include "app/AppOptions.h"

namespace app {

/// Whether the options ask for a tool.
bool IsToolMode(const AppOptions& options);
/// What is wrong with how the tool flags are combined, or "".
std::string ToolFlagProblem(const AppOptions& options);
/// Runs the tool; the exit status (0 done, 1 failed, 2 bad script).
int RunToolMode(const AppOptions& options);

}  // namespace app
