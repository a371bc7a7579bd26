// first_paint: the time from starting a program to the first painted pixel of its window.
//   first_paint [-t TIMEOUT_MS] [-c CORE] -- COMMAND ARGS...
// Needs an X display (DISPLAY) whose root is black and that has no window manager (Xvfb -br).
// Starts COMMAND (fork + exec, its output to /dev/null; the clock starts just before the fork),
// then looks every 0.5 ms for a mapped top-level window and reads rows of it (one in 32, across
// its width) until a pixel is not black: that is the first paint. Prints the milliseconds, stops
// the program (SIGTERM, SIGKILL after 2 s) and waits until no window shows, so runs can follow
// each other. With -c the timer keeps to that core. Exit status 0 when painted, 1 on time-out
// or error.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// True when a pixel of a mapped top-level window is not black. Cheap while nothing is mapped
// (one request); then one row in 32 of each mapped window is read, across its width.
bool ScreenPainted(Display* display, Window root, int width, int height) {
    Window rootOut = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &rootOut, &parent, &children, &count)) return false;
    bool painted = false;
    for (unsigned i = 0; i < count && !painted; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
        const int x0 = std::max(a.x, 0), x1 = std::min(a.x + a.width, width);
        for (int y = std::max(a.y, 0) + 4; y < std::min(a.y + a.height, height) && !painted; y += 32) {
            XImage* row =
                XGetImage(display, root, x0, y, static_cast<unsigned>(x1 - x0), 1, AllPlanes, ZPixmap);
            if (!row) continue;
            for (int x = 0; x < x1 - x0 && !painted; ++x) painted = (XGetPixel(row, x, 0) & 0xffffff) != 0;
            XDestroyImage(row);
        }
    }
    if (children) XFree(children);
    return painted;
}

double MsSince(Clock::time_point t) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

}  // namespace

int main(int argc, char** argv) {
    double timeoutMs = 10000;
    int core = -1;
    int i = 1;
    for (; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (std::strcmp(argv[i], "-t") == 0 && i + 1 < argc)
            timeoutMs = std::atof(argv[++i]);
        else if (std::strcmp(argv[i], "-c") == 0 && i + 1 < argc)
            core = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "first_paint: unknown argument %s\n", argv[i]);
            return 1;
        }
    }
    if (i + 1 >= argc) {
        std::fprintf(stderr, "usage: first_paint [-t TIMEOUT_MS] [-c CORE] -- COMMAND ARGS...\n");
        return 1;
    }
    char** command = argv + i + 1;
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "first_paint: cannot open the display\n");
        return 1;
    }
    const int screen = DefaultScreen(display);
    const Window root = RootWindow(display, screen);
    const int width = DisplayWidth(display, screen), height = DisplayHeight(display, screen);
    if (ScreenPainted(display, root, width, height)) {
        std::fprintf(stderr, "first_paint: the screen is not black before the start\n");
        return 1;
    }
    const Clock::time_point start = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        (void)!freopen("/dev/null", "w", stdout);
        (void)!freopen("/dev/null", "w", stderr);
        execvp(command[0], command);
        _exit(127);
    }
    if (core >= 0) {
        cpu_set_t set;
        CPU_ZERO(&set);
        CPU_SET(core, &set);
        sched_setaffinity(0, sizeof set, &set);
    }
    double paintedMs = -1;
    while (MsSince(start) < timeoutMs) {
        if (ScreenPainted(display, root, width, height)) {
            paintedMs = MsSince(start);
            break;
        }
        if (waitpid(child, nullptr, WNOHANG) == child) break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    kill(child, SIGTERM);
    for (int waited = 0; waitpid(child, nullptr, WNOHANG) == 0; ++waited) {
        if (waited == 2000) kill(child, SIGKILL);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const Clock::time_point gone = Clock::now();
    while (ScreenPainted(display, root, width, height) && MsSince(gone) < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    XCloseDisplay(display);
    if (paintedMs < 0) {
        std::fprintf(stderr, "first_paint: no paint within %.0f ms\n", timeoutMs);
        return 1;
    }
    std::printf("%.1f\n", paintedMs);
    return 0;
}
