// The match3 program's entry point.

#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return app::RunApp(argc > 0 ? argv[0] : "match3", args);
}
