// Times a program's start to its first painted frame from outside, on the X display: waits for
// one pixel of the screen to be still, starts the command, and reports the milliseconds until
// that pixel first changes. The program is then stopped (SIGTERM) and its end waited for. Native
// (Xlib); built by start-bench.sh on the machine that runs the Wine desktop.
//   paint-wait X Y TIMEOUT_MS -- COMMAND [ARGS...]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

namespace {

unsigned long PixelAt(Display* display, int x, int y) {
    XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (image == nullptr)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 6 || std::string_view(argv[4]) != "--") {
        std::fprintf(stderr, "usage: paint-wait X Y TIMEOUT_MS -- COMMAND [ARGS...]\n");
        return 2;
    }
    const int x = std::atoi(argv[1]);
    const int y = std::atoi(argv[2]);
    const int timeoutMs = std::atoi(argv[3]);
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "paint-wait: no display\n");
        return 2;
    }
    // The screen at rest first: the window of an earlier start may still be going away.
    unsigned long before = PixelAt(display, x, y);
    for (auto still = std::chrono::steady_clock::now(), waited = still;
         std::chrono::steady_clock::now() - still < std::chrono::milliseconds(300) &&
         std::chrono::steady_clock::now() - waited < std::chrono::seconds(5);) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const unsigned long now = PixelAt(display, x, y);
        if (now != before) {
            before = now;
            still = std::chrono::steady_clock::now();
        }
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[5], argv + 5);
        _exit(127);
    }
    double ms = -1;
    while (true) {
        const double elapsed =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (PixelAt(display, x, y) != before) {
            ms = elapsed;
            break;
        }
        if (elapsed > timeoutMs)
            break;
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }
    // Let the start settle before it is stopped, so the next start does not meet it.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    kill(child, SIGTERM);
    int status = 0;
    waitpid(child, &status, 0);
    XCloseDisplay(display);
    if (ms < 0) {
        std::fprintf(stderr, "paint-wait: nothing painted within %d ms\n", timeoutMs);
        return 1;
    }
    std::printf("%.1f\n", ms);
    return 0;
}
