// Full screen and resizes on a bare X server (Xvfb, no window manager): after each F11 toggle and
// each resize from outside, what the game draws for (the renderer's output size) is the size the
// window really has, so the picture is neither zoomed nor cropped and presses land where they
// are drawn. Skipped where Xvfb is not installed.

#include <gtest/gtest.h>

#include <SDL.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/backend/sdl/SdlWindowMode.h"

#if defined(M3_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace {

// An Xvfb of its own on the first free display (it names the display through -displayfd).
class BareXServer {
  public:
    BareXServer() {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
                   "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        char buf[16] = {};
        const ssize_t n = pid_ > 0 ? read(fds[0], buf, sizeof buf - 1) : 0;
        close(fds[0]);
        if (n > 0) display_ = ":" + std::string(buf, buf + n - (buf[n - 1] == '\n' ? 1 : 0));
    }
    ~BareXServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    const std::string& Display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

struct Sizes {
    int realW = 0, realH = 0, drawnW = 0, drawnH = 0;
};

// Lets the window settle (events pumped, a frame presented), then reads both sizes.
Sizes Settle(SDL_Window* window, SDL_Renderer* renderer) {
    Sizes s;
    for (int i = 0; i < 30; ++i) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        SDL_Delay(10);
    }
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes a;
        XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &a);
        s.realW = a.width;
        s.realH = a.height;
    }
    SDL_GetRendererOutputSize(renderer, &s.drawnW, &s.drawnH);
    return s;
}

}  // namespace

#endif

TEST(WindowMode, FullScreenAndResizesWithoutAWindowManagerKeepTheDrawingTheWindowsSize) {
#if !defined(M3_HAVE_X11) || !defined(SDL_VIDEO_DRIVER_X11)
    GTEST_SKIP() << "built without X11";
#else
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "Xvfb is not installed";
    BareXServer server;
    // An X server that does not come up (seen once on a loaded two-core machine: Xvfb could not
    // write its display number) says nothing about full screen: the test is skipped, not failed.
    if (server.Display().empty()) GTEST_SKIP() << "Xvfb did not start";
    SDL_setenv("DISPLAY", server.Display().c_str(), 1);
    SDL_setenv("SDL_VIDEODRIVER", "x11", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no X server to test on: " << SDL_GetError();
    {
        SDL_Window* window = SDL_CreateWindow("match3", 100, 40, 540, 960, SDL_WINDOW_RESIZABLE);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        ASSERT_NE(renderer, nullptr) << SDL_GetError();
        EXPECT_FALSE(engine::SdlWindowMode::WindowManagerHandlesFullscreen(window));
        engine::SdlWindowMode mode(window);

        struct Step {
            const char* what;
            int w, h;  // the size the window must have afterwards
        };
        const Step steps[] = {{"full screen", 1280, 1024},
                              {"windowed", 540, 960},
                              {"full screen again", 1280, 1024},
                              {"windowed again", 540, 960}};
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            mode.Toggle();
            const Sizes s = Settle(window, renderer);
            EXPECT_EQ(s.realW, step.w);
            EXPECT_EQ(s.realH, step.h);
            EXPECT_EQ(s.drawnW, s.realW);
            EXPECT_EQ(s.drawnH, s.realH);
        }
        // A resize from outside (as a user's tool or a later window manager would make it).
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window, &info));
        XResizeWindow(info.info.x11.display, info.info.x11.window, 700, 600);
        XFlush(info.info.x11.display);
        const Sizes s = Settle(window, renderer);
        EXPECT_EQ(s.realW, 700);
        EXPECT_EQ(s.drawnW, 700);
        EXPECT_EQ(s.drawnH, 600);
        SDL_DestroyRenderer(renderer);
        SDL_DestroyWindow(window);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
#endif
}
