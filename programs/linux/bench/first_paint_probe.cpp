// Starts a program and times it to the first paint of its window, then ends
// it and reports its peak memory.
//   first_paint_probe CAPTION PROGRAM [ARGUMENTS...]
// prints one line: "paint_ms=<n> width=<w> height=<h> maxrss_kb=<k>".
//
// Meant for an X server without a window manager whose root is black (Xvfb
// -br): a new top-level window shows black until its program draws, so the
// first paint is the first moment a pixel of the mapped window is not black.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kTimeout = std::chrono::seconds(30);
constexpr auto kPollInterval = std::chrono::microseconds(500);
constexpr auto kSettle = std::chrono::milliseconds(300);  // lets the program reach its idle state before it ends

int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

std::string windowName(Display* display, Window window) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) return {};
    std::string result(name);
    XFree(name);
    return result;
}

// Waits for a top-level window with the caption to be mapped.
Window waitForWindow(Display* display, const std::string& caption, Clock::time_point deadline) {
    while (Clock::now() < deadline) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowName(display, event.xmap.window) == caption) return event.xmap.window;
        }
        std::this_thread::sleep_for(kPollInterval);
    }
    return None;
}

bool anyPixelDrawn(Display* display, Window window, int width, int height) {
    XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(width), static_cast<unsigned>(height),
                              AllPlanes, ZPixmap);
    if (image == nullptr) return false;
    bool drawn = false;
    for (int y = 0; y < height && !drawn; ++y) {
        for (int x = 0; x < width && !drawn; ++x) drawn = XGetPixel(image, x, y) != 0;
    }
    XDestroyImage(image);
    return drawn;
}

bool waitForPaint(Display* display, Window window, int& width, int& height, Clock::time_point deadline) {
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
    width = attributes.width;
    height = attributes.height;
    while (Clock::now() < deadline) {
        if (anyPixelDrawn(display, window, width, height)) return true;
        std::this_thread::sleep_for(kPollInterval);
    }
    return false;
}

pid_t start(char** argv) {
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return child;
}

long endAndMeasure(pid_t child) {
    kill(child, SIGTERM);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: first_paint_probe CAPTION PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "first_paint_probe: no X display\n");
        return 2;
    }
    XSetErrorHandler(ignoreXErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const Clock::time_point started = Clock::now();
    const pid_t child = start(argv + 2);
    const Clock::time_point deadline = started + kTimeout;
    const Window window = waitForWindow(display, argv[1], deadline);
    int width = 0;
    int height = 0;
    if (window == None || !waitForPaint(display, window, width, height, deadline)) {
        std::fprintf(stderr, "first_paint_probe: no painted window \"%s\"\n", argv[1]);
        endAndMeasure(child);
        return 1;
    }
    const auto paint = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
    std::this_thread::sleep_for(kSettle);
    const long maxrss = endAndMeasure(child);
    std::printf("paint_ms=%.1f width=%d height=%d maxrss_kb=%ld\n", static_cast<double>(paint.count()) / 1000.0, width,
                height, maxrss);
    XCloseDisplay(display);
    return 0;
}
