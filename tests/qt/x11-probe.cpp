// Starts a program on a bare X server (no window manager, as under Xvfb),
// waits for its first top-level window to be mapped, then asks that window to
// close as its close button would (WM_DELETE_WINDOW) and waits for the
// program to end. Prints one line:
//
//   shown_ms=41.27 peak_rss_kb=61320 exit=0
//
// and exits with the program's own exit code, or 125 when no window came
// within the time allowed or the program died of a signal.
//
// Usage: x11-probe [--timeout-ms N] [--hold-ms N] -- program [args...]
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

double NowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    xcb_atom_t atom = r ? r->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
    std::free(r);
    return atom;
}

// The process id Qt (like most toolkits) stores on its top-level windows.
long PidOf(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmPid) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    long pid = -1;
    if (r && xcb_get_property_value_length(r) == 4) pid = *static_cast<uint32_t*>(xcb_get_property_value(r));
    std::free(r);
    return pid;
}

int Usage() {
    std::fprintf(stderr, "usage: x11-probe [--timeout-ms N] [--hold-ms N] -- program [args...]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    int timeoutMs = 20000, holdMs = 0, first = 0;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--") { first = i + 1; break; }
        if (a == "--timeout-ms" && i + 1 < argc) timeoutMs = std::atoi(argv[++i]);
        else if (a == "--hold-ms" && i + 1 < argc) holdMs = std::atoi(argv[++i]);
        else return Usage();
    }
    if (first == 0 || first >= argc) return Usage();

    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "x11-probe: cannot open the display\n");
        return 125;
    }
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmPid = Atom(c, "_NET_WM_PID");
    const xcb_atom_t wmProtocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t wmDelete = Atom(c, "WM_DELETE_WINDOW");
    // Listen before the program starts, so that no map can come unseen.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);

    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }

    xcb_window_t shown = XCB_WINDOW_NONE;
    double shownMs = -1;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (shown == XCB_WINDOW_NONE) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            if ((e->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (map->event == root && PidOf(c, map->window, netWmPid) == child) {
                    shown = map->window;
                    shownMs = NowMs() - start;
                }
            }
            std::free(e);
        }
        if (shown != XCB_WINDOW_NONE) break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "x11-probe: the program ended before it showed a window\n");
            return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 125;
        }
        if (NowMs() - start > timeoutMs) {
            std::fprintf(stderr, "x11-probe: no window within %d ms\n", timeoutMs);
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 125;
        }
        poll(&pfd, 1, 5);
    }

    if (holdMs > 0) usleep(static_cast<useconds_t>(holdMs) * 1000);
    xcb_client_message_event_t msg{};
    msg.response_type = XCB_CLIENT_MESSAGE;
    msg.format = 32;
    msg.window = shown;
    msg.type = wmProtocols;
    msg.data.data32[0] = wmDelete;
    msg.data.data32[1] = XCB_CURRENT_TIME;
    xcb_send_event(c, 0, shown, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&msg));
    xcb_flush(c);

    int status = 0;
    rusage usage{};
    // A program that will not close is a failure too, not a hang of the caller.
    for (double waited = NowMs(); wait4(child, &status, WNOHANG, &usage) != child; usleep(2000)) {
        if (NowMs() - waited > timeoutMs) {
            std::fprintf(stderr, "x11-probe: the program did not end after its window was closed\n");
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
            return 125;
        }
    }
    xcb_disconnect(c);
    if (!WIFEXITED(status)) {
        std::fprintf(stderr, "x11-probe: the program died of signal %d\n", WTERMSIG(status));
        return 125;
    }
    std::printf("shown_ms=%.2f peak_rss_kb=%ld exit=%d\n", shownMs, usage.ru_maxrss, WEXITSTATUS(status));
    return WEXITSTATUS(status);
}
