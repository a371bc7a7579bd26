#pragma once
// The match3 program: reads the flags, makes the world, starts the first scene and runs frames,
// in a window with sound (SDL2) or headless.

#include <string>
#include <vector>

namespace app {

/// Runs the program with these arguments (without the program name); returns the exit status:
/// 0 when it ran, 2 for a bad command line, 1 when it could not start.
int RunApp(const std::string& program, const std::vector<std::string>& args);

}  // namespace app
