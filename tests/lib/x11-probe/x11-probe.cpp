// Starts a program on a bare X server (no window manager, as under Xvfb),
// waits for its first top-level window to be mapped and then painted, reads
// the program's memory while the window is shown, then asks that window to
// close as its close button would (WM_DELETE_WINDOW) and waits for the
// program to end. Prints one line:
//
//   shown_ms=41.27 painted_ms=44.02 pss_kb=20511 pss_anon_kb=6120 peak_rss_kb=61320 exit=0
//
// and exits with the program's own exit code, or 125 when no window came
// within the time allowed or the program died of a signal.
//
// - shown_ms: from just before the fork to the first MapNotify of a top-level
//   window whose _NET_WM_PID is the child's (Qt and Wine both set it). The
//   root's SubstructureNotify is selected before the fork, so no map can go
//   unseen.
// - painted_ms: to the first DamageNotify of that window (X DAMAGE, level
//   NonEmpty; drawing into its subwindows counts too). Each damage object is
//   made at the window's CreateNotify, before the program can map it, let
//   alone draw into it. -1 when nothing was drawn within the time allowed.
// - pss_kb, pss_anon_kb: Pss and Pss_Anon of the child from
//   /proc/PID/smaps_rollup, read --hold-ms after the first paint (-1 when
//   unreadable). Under Wine the child is the program's own Wine process: the
//   loader execs itself, so the PID stays the one forked here.
// - peak_rss_kb: the child's ru_maxrss, from wait4 once it has ended.
//
// Usage: x11-probe [--timeout-ms N] [--hold-ms N] -- program [args...]
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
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

// The process id that Qt and Wine (like most toolkits) store on their top-level windows.
long PidOf(xcb_connection_t* c, xcb_window_t w, xcb_atom_t netWmPid) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, netWmPid, XCB_ATOM_CARDINAL, 0, 1), nullptr);
    long pid = -1;
    if (r && xcb_get_property_value_length(r) == 4) pid = *static_cast<uint32_t*>(xcb_get_property_value(r));
    std::free(r);
    return pid;
}

// One field of /proc/PID/smaps_rollup, in KiB, or -1.
long SmapsKb(pid_t pid, const char* field) {
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%d/smaps_rollup", static_cast<int>(pid));
    FILE* f = std::fopen(path, "r");
    if (!f) return -1;
    long kb = -1;
    char line[256];
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, n) == 0 && line[n] == ':') {
            kb = std::strtol(line + n + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kb;
}

int Usage() {
    std::fprintf(stderr, "usage: x11-probe [--timeout-ms N] [--hold-ms N] -- program [args...]\n");
    return 2;
}

int Fail(pid_t child, const char* why) {
    std::fprintf(stderr, "x11-probe: %s\n", why);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    return 125;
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
    const xcb_query_extension_reply_t* damageExt = xcb_get_extension_data(c, &xcb_damage_id);
    if (!damageExt || !damageExt->present) {
        std::fprintf(stderr, "x11-probe: the X server has no DAMAGE extension\n");
        return 125;
    }
    // A client must say which version it speaks before it makes damage objects.
    std::free(xcb_damage_query_version_reply(c, xcb_damage_query_version(c, 1, 1), nullptr));
    const uint8_t damageNotify = damageExt->first_event + XCB_DAMAGE_NOTIFY;

    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_atom_t netWmPid = Atom(c, "_NET_WM_PID");
    const xcb_atom_t wmProtocols = Atom(c, "WM_PROTOCOLS");
    const xcb_atom_t wmDelete = Atom(c, "WM_DELETE_WINDOW");
    // Listen before the program starts, so that no creation or map can come unseen.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    // The program gets no share of this connection.
    fcntl(xcb_get_file_descriptor(c), F_SETFD, FD_CLOEXEC);

    const double start = NowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        std::perror(argv[first]);
        _exit(127);
    }

    std::set<xcb_window_t> ours;  // top-level windows whose _NET_WM_PID is the child's
    xcb_window_t shown = XCB_WINDOW_NONE;
    double shownMs = -1, paintedMs = -1;
    pollfd pfd{xcb_get_file_descriptor(c), POLLIN, 0};
    while (paintedMs < 0) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const uint8_t type = e->response_type & 0x7F;
            if (type == XCB_CREATE_NOTIFY) {
                auto* create = reinterpret_cast<xcb_create_notify_event_t*>(e);
                if (create->parent == root) {
                    xcb_damage_create(c, xcb_generate_id(c), create->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
                    // Its _NET_WM_PID is learnt as it is set, before the map,
                    // so that the map itself needs no round trip.
                    const uint32_t props = XCB_EVENT_MASK_PROPERTY_CHANGE;
                    xcb_change_window_attributes(c, create->window, XCB_CW_EVENT_MASK, &props);
                    xcb_flush(c);
                }
            } else if (type == XCB_PROPERTY_NOTIFY) {
                auto* prop = reinterpret_cast<xcb_property_notify_event_t*>(e);
                if (prop->atom == netWmPid && PidOf(c, prop->window, netWmPid) == child) ours.insert(prop->window);
            } else if (type == XCB_MAP_NOTIFY && shown == XCB_WINDOW_NONE) {
                auto* map = reinterpret_cast<xcb_map_notify_event_t*>(e);
                if (map->event == root && (ours.count(map->window) || PidOf(c, map->window, netWmPid) == child)) {
                    shown = map->window;
                    shownMs = NowMs() - start;
                }
            } else if (type == damageNotify && shown != XCB_WINDOW_NONE) {
                // Events come in the server's order: damage to the shown
                // window after its MapNotify is drawing on the mapped window.
                if (reinterpret_cast<xcb_damage_notify_event_t*>(e)->drawable == shown) paintedMs = NowMs() - start;
            }
            std::free(e);
        }
        if (paintedMs >= 0) break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            std::fprintf(stderr, "x11-probe: the program ended before %s\n",
                         shown == XCB_WINDOW_NONE ? "it showed a window" : "its window was drawn");
            return WIFEXITED(status) && WEXITSTATUS(status) != 0 ? WEXITSTATUS(status) : 125;
        }
        if (NowMs() - start > timeoutMs) {
            if (shown == XCB_WINDOW_NONE) {
                char why[64];
                std::snprintf(why, sizeof why, "no window within %d ms", timeoutMs);
                return Fail(child, why);
            }
            break;  // shown but never drawn: painted_ms stays -1
        }
        if (xcb_connection_has_error(c)) return Fail(child, "lost the display");
        poll(&pfd, 1, 5);
    }

    if (holdMs > 0) usleep(static_cast<useconds_t>(holdMs) * 1000);
    const long pss = SmapsKb(child, "Pss"), pssAnon = SmapsKb(child, "Pss_Anon");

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
        if (NowMs() - waited > timeoutMs) return Fail(child, "the program did not end after its window was closed");
    }
    xcb_disconnect(c);
    if (!WIFEXITED(status)) {
        std::fprintf(stderr, "x11-probe: the program died of signal %d\n", WTERMSIG(status));
        return 125;
    }
    std::printf("shown_ms=%.2f painted_ms=%.2f pss_kb=%ld pss_anon_kb=%ld peak_rss_kb=%ld exit=%d\n", shownMs,
                paintedMs, pss, pssAnon, usage.ru_maxrss, WEXITSTATUS(status));
    return WEXITSTATUS(status);
}
