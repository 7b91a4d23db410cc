// Tervalen started from outside beside a minimal Qt window program
// (minimal_window.cpp), bare and with one caption, all three in every round,
// taking turns at going first, each in a throwaway home: the time from
// starting the process to its window being mapped, the peak resident memory
// once the window has been shown and painted, and the processor time each
// spends over the same five idle seconds, no input given. Medians over the
// rounds; the first round only warms the loader and the page cache.
#include "figures.h"
#include "program_rounds.h"

#include <xcb/xcb.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

// The parent's environment is copied into each child's, with HOME and XDG_RUNTIME_DIR replaced by
// the child's own.
extern char** environ;

namespace {

using bench::Differences;
using bench::kDecodedCoverBytes;
using bench::Median;
using bench::PrintFigure;
using namespace std::chrono_literals;

// Milliseconds on the steady clock as a double; the epoch means nothing, so only differences such
// as map time minus spawn time are used.
double Now() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// xcb hands back replies and events as malloc'd memory that the caller must free, so ReplyPtr
// frees them with std::free on every return path.
struct Free {
    void operator()(void* pointer) const noexcept { std::free(pointer); }
};
template <class Reply>
using ReplyPtr = std::unique_ptr<Reply, Free>;

// The display, watched for windows being mapped anywhere on it.
class Display {
public:
    // DISPLAY picks the display (nullptr). Substructure-notify on the root makes the map events of
    // the root's children arrive on this connection, so it must be selected before any program is
    // spawned.
    Display() : connection_(xcb_connect(nullptr, nullptr)) {
        if (xcb_connection_has_error(connection_)) throw std::runtime_error("no display");
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
        pid_ = Atom("_NET_WM_PID");
        protocols_ = Atom("WM_PROTOCOLS");
        deleteWindow_ = Atom("WM_DELETE_WINDOW");
        xcb_flush(connection_);
    }
    ~Display() { xcb_disconnect(connection_); }
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    // The first window of process `pid` mapped from now on, and when.
    std::pair<xcb_window_t, double> WaitForMappedWindowOf(pid_t pid, const std::string& name) {
        // Queued events are drained first, then the connection's descriptor is polled for at most
        // 1 ms, so the loop neither spins nor notices a map more than about a millisecond late.
        const double deadline = Now() + std::chrono::duration<double, std::milli>(bench::kWindowWait).count();
        pollfd watch{xcb_get_file_descriptor(connection_), POLLIN, 0};
        while (Now() < deadline) {
            while (auto* event = xcb_poll_for_event(connection_)) {
                // The time is taken before the _NET_WM_PID round trip, so the query is not counted
                // in the start time.
                const double when = Now();
                const ReplyPtr<xcb_generic_event_t> owned(event);
                // The high bit marks events delivered by SendEvent; masking it treats them like
                // real map notifications.
                if ((event->response_type & 0x7F) != XCB_MAP_NOTIFY) continue;
                const xcb_window_t window = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                if (ProcessOf(window) == pid) return {window, when};
            }
            poll(&watch, 1, 1);
        }
        throw std::runtime_error(name + " showed no window");
    }

    // What a window manager's close button does.
    void AskToClose(xcb_window_t window) {
        // A format-32 WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. An empty event mask
        // sends it to the client that created the window.
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols_;
        message.data.data32[0] = deleteWindow_;
        xcb_send_event(connection_, false, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(connection_);
    }

private:
    // only_if_exists is false, so a missing atom is created rather than returned as none; no reply
    // at all throws.
    xcb_atom_t Atom(const char* name) {
        const ReplyPtr<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_, xcb_intern_atom(connection_, false, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
        if (!reply) throw std::runtime_error(std::string("no atom ") + name);
        return reply->atom;
    }

    pid_t ProcessOf(xcb_window_t window) {
        const ReplyPtr<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_, xcb_get_property(connection_, false, window, pid_, XCB_ATOM_CARDINAL, 0, 1), nullptr));
        // Only a single 32-bit CARDINAL (4 bytes) is accepted. Anything else gives 0, which
        // matches no spawned pid, so the window is skipped.
        if (!reply || xcb_get_property_value_length(reply.get()) != 4) return 0;
        return static_cast<pid_t>(*static_cast<uint32_t*>(xcb_get_property_value(reply.get())));
    }

    xcb_connection_t* connection_;
    xcb_window_t root_ = 0;
    xcb_atom_t pid_ = 0, protocols_ = 0, deleteWindow_ = 0;
};

// Returns what follows "FIELD:" on its line, leading blanks and unit included: "VmHWM:   123456
// kB" gives "   123456 kB". std::stod skips the blanks and stops at " kB", so PeakBytes yields
// 123456 * 1024 bytes.
std::string StatusField(pid_t pid, const std::string& field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field + ":", 0) == 0) return line.substr(field.size() + 1);
    }
    throw std::runtime_error("no " + field + " for process " + std::to_string(pid));
}

// One copy of a program in a home of its own, from its start until it has
// been closed.
class Launched {
public:
    // Each copy gets a fresh home under /tmp, and its runtime folder is made owner-only (0700).
    Launched(Display& display, const std::string& name, const std::string& executable, const char* option = nullptr)
        : display_(display), name_(name) {
        char pattern[] = "/tmp/tervalen-bench-home-XXXXXX";
        if (!mkdtemp(pattern)) throw std::runtime_error("no home for " + name_);
        home_ = pattern;
        std::filesystem::create_directory(home_ / "runtime");
        std::filesystem::permissions(home_ / "runtime", std::filesystem::perms::owner_all);
        std::vector<std::string> settings{"HOME=" + home_.string(), "XDG_RUNTIME_DIR=" + (home_ / "runtime").string()};
        for (char** variable = environ; *variable; ++variable) {
            // strncmp is non-zero when the prefix differs, so a variable is kept only if it is
            // neither HOME nor XDG_RUNTIME_DIR.
            if (std::strncmp(*variable, "HOME=", 5) && std::strncmp(*variable, "XDG_RUNTIME_DIR=", 16)) {
                settings.emplace_back(*variable);
            }
        }
        std::vector<char*> environment;
        // These pointers point into the strings in settings, which must stay alive until
        // posix_spawn has copied them. Without an option, argv ends right after the program.
        for (std::string& setting : settings) environment.push_back(setting.data());
        environment.push_back(nullptr);
        std::string program = executable;
        std::string argument = option ? option : "";
        char* arguments[] = {program.data(), option ? argument.data() : nullptr, nullptr};

        // The clock starts just before the spawn, so the start figure covers exec, loading and
        // startup up to the window's MapNotify.
        const double begin = Now();
        // posix_spawn does no PATH search and reports failure as its return value, not through
        // errno.
        if (posix_spawn(&pid_, program.c_str(), nullptr, nullptr, arguments, environment.data()) != 0) {
            throw std::runtime_error("cannot start " + name_);
        }
        const auto [window, shown] = display_.WaitForMappedWindowOf(pid_, name_);
        window_ = window;
        startMilliseconds_ = shown - begin;
    }
    // A program still running is killed and reaped so that no zombie is left. Close sets pid_ to
    // 0, so a program that ended is not signalled again.
    ~Launched() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        std::filesystem::remove_all(home_);
    }
    Launched(const Launched&) = delete;
    Launched& operator=(const Launched&) = delete;

    // Milliseconds from just before the spawn to the MapNotify of the first window carrying this
    // process's pid.
    double StartMilliseconds() const { return startMilliseconds_; }

    // Peak resident memory.
    double PeakBytes() const { return std::stod(StatusField(pid_, "VmHWM")) * 1024; }

    // User and system time from /proc, in the kernel's clock ticks.
    double ProcessorMilliseconds() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        std::getline(stat, line);
        // The command name in parentheses may hold spaces, so fields are read from just after the
        // last ')'. Counting starts at 3 (the state), so 14 and 15 are utime and stime. For
        // example, 250 ticks at 100 ticks per second gives 2500 ms.
        std::istringstream fields(line.substr(line.rfind(')') + 2));
        std::string field;
        double ticks = 0;
        for (int index = 3; fields >> field; ++index) {
            if (index == 14 || index == 15) ticks += std::stod(field);
        }
        return ticks * 1000.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
    }

    // The program has to end with 0 once its window is closed.
    void Close() {
        // Sends what a close button sends, then checks waitpid once a millisecond for up to 10
        // seconds.
        display_.AskToClose(window_);
        int status = 0;
        const double deadline = Now() + 10'000;
        while (waitpid(pid_, &status, WNOHANG) == 0) {
            if (Now() > deadline) throw std::runtime_error(name_ + " did not end when its window was closed");
            std::this_thread::sleep_for(1ms);
        }
        // Once the process is reaped, pid_ is cleared before the exit status is judged. A throw
        // below therefore never makes the destructor kill or wait on a pid that may have been
        // reused.
        pid_ = 0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            throw std::runtime_error(name_ + " did not end with 0 when its window was closed");
        }
    }

private:
    // A reference, so the Display must outlive every Launched built on it.
    Display& display_;
    std::string name_;
    std::filesystem::path home_;
    pid_t pid_ = 0;
    xcb_window_t window_ = 0;
    double startMilliseconds_ = 0;
};

// The three factories build each program in place in a slot handed to them. The figures come back
// in the same order: Tervalen, bare, captioned.
int Run() {
    Display display;
    const auto figures = bench::ProgramRounds<Launched>(
        {[&](auto& slot) { slot.emplace(display, "Tervalen", TERVALEN_PROGRAM); },
         [&](auto& slot) { slot.emplace(display, "the minimal program", MINIMAL_WINDOW_PROGRAM); },
         [&](auto& slot) {
             slot.emplace(display, "the minimal program with a caption", MINIMAL_WINDOW_PROGRAM, "--caption");
         }});
    const bench::ProgramFigures& tervalen = figures[0];
    const bench::ProgramFigures& bare = figures[1];
    const bench::ProgramFigures& captioned = figures[2];

    // Decimal megabytes, with both sides of each memory figure divided alike.
    constexpr double kMegabyte = 1e6;
    const double coverMegabytes = kDecodedCoverBytes / kMegabyte;
    PrintFigure("start to main window shown", Median(tervalen.start), "ms", "minimal Qt window program",
                Median(bare.start));
    PrintFigure("start to main window shown, against a window with a caption", Median(tervalen.start), "ms",
                "minimal Qt window with one caption", Median(captioned.start));
    // The peaks are subtracted by bench::Differences before the median is taken. The result is set
    // beside the size of the decoded cover.
    PrintFigure("peak working set beyond a bare window's",
                Median(Differences(tervalen.peak, bare.peak)) / kMegabyte, "MB", "decoded cover", coverMegabytes);
    PrintFigure("peak working set beyond a captioned window's",
                Median(Differences(tervalen.peak, captioned.peak)) / kMegabyte, "MB", "decoded cover",
                coverMegabytes);
    // Idle processor time is compared only with the bare window.
    PrintFigure("processor time over 5 idle seconds", Median(tervalen.idle), "ms", "minimal Qt window program",
                Median(bare.idle));
    return 0;
}

}  // namespace

// bench::Main runs Run under the name "program_bench".
int main() { return bench::Main("program_bench", Run); }
