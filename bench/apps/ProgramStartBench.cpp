// The configuration program's start as a user sees it, beside the least a Qt Widgets program needs.
//
// Each round starts, as separate processes from exec, first the minimal program (one QWidget shown)
// and then the configuration program, each in the same home of this run (a fresh folder, as a new
// user's: the first round is the very first start and is left out of the figures), and times each
// from its fork to the map of its first top-level window whose title begins with the program's
// caption. The map is seen as an X event on the root window, so nothing is polled. Each program is
// then ended with SIGTERM, with whatever it started in that home.
//
// Needs an X server (xvfb-run -a; bench/program-start runs it so). Counters, medians over the
// rounds: plemora_ms, minimal_ms, x_start = plemora / minimal of the same round.
#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>
#include "QuorTestPaths.h"

namespace {

using TClock = std::chrono::steady_clock;

constexpr const char* PlemoraCaption = "OSTREL Plemora Wizard";
constexpr const char* MinimalCaption = "Minimal Qt Widgets window";
// How long a start may take on a loaded machine.
constexpr auto StartLimit = std::chrono::seconds(120);

// A fresh home folder, as a new user's, removed at the end of the run.
class THome
{
public:
    THome()
    {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quor-start-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (mkdtemp(buffer.data()))
            m_path = buffer.data();
        if (!m_path.empty()) {
            mkdir((m_path + "/run").c_str(), 0700);
            mkdir((m_path + "/tmp").c_str(), 0700);
        }
    }
    ~THome()
    {
        EndLeftovers();
        std::error_code ignored;
        if (!m_path.empty())
            std::filesystem::remove_all(m_path, ignored);
    }
    THome(const THome&) = delete;
    THome& operator=(const THome&) = delete;

    bool IsValid() const { return !m_path.empty(); }

    // Nothing of the caller's environment but the display and its authority.
    std::vector<std::string> Environment() const
    {
        std::vector<std::string> env = {
            "PATH=/usr/bin:/bin",
            "LANG=C.UTF-8",
            "QT_QPA_PLATFORM=xcb",
            "HOME=" + m_path,
            "XDG_CONFIG_HOME=" + m_path + "/.config",
            "XDG_DATA_HOME=" + m_path + "/.local/share",
            "XDG_STATE_HOME=" + m_path + "/.local/state",
            "XDG_CACHE_HOME=" + m_path + "/.cache",
            "XDG_RUNTIME_DIR=" + m_path + "/run",
            // A temporary folder of the user's own: the home lies in the system's, and the program
            // installs nothing it runs below the temporary folder (it would refuse to start Kestra).
            "TMPDIR=" + m_path + "/tmp",
        };
        for (const char* name : {"DISPLAY", "XAUTHORITY"})
            if (const char* value = std::getenv(name))
                env.push_back(std::string(name) + "=" + value);
        return env;
    }

    // The processes that run with this home (what the programs started).
    std::vector<pid_t> Processes() const
    {
        std::vector<pid_t> found;
        const std::string mark = "HOME=" + m_path;
        DIR* proc = opendir("/proc");
        if (!proc)
            return found;
        while (dirent* entry = readdir(proc)) {
            char* end = nullptr;
            const long pid = std::strtol(entry->d_name, &end, 10);
            if (!end || *end || pid <= 0)
                continue;
            std::ifstream environ("/proc/" + std::string(entry->d_name) + "/environ", std::ios::binary);
            const std::string text((std::istreambuf_iterator<char>(environ)), std::istreambuf_iterator<char>());
            for (size_t at = 0; at < text.size();) {
                const size_t next = text.find('\0', at);
                if (text.compare(at, (next == std::string::npos ? text.size() : next) - at, mark) == 0) {
                    found.push_back(pid_t(pid));
                    break;
                }
                if (next == std::string::npos)
                    break;
                at = next + 1;
            }
        }
        closedir(proc);
        return found;
    }

    // SIGTERM to what still runs with this home, SIGKILL after a bounded wait.
    void EndLeftovers() const
    {
        if (m_path.empty())
            return;
        for (int signal : {SIGTERM, SIGKILL}) {
            std::vector<pid_t> left = Processes();
            if (left.empty())
                return;
            for (pid_t pid : left)
                ::kill(pid, signal);
            const auto until = TClock::now() + std::chrono::seconds(10);
            while (!Processes().empty() && TClock::now() < until) {
                while (waitpid(-1, nullptr, WNOHANG) > 0) {
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
    }

private:
    std::string m_path;
};

// The X server's root window, watched for the maps of its children.
class TRootWatch
{
public:
    TRootWatch()
    {
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection))
            return;
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection);
        m_ok = true;
    }
    ~TRootWatch() { xcb_disconnect(m_connection); }
    TRootWatch(const TRootWatch&) = delete;
    TRootWatch& operator=(const TRootWatch&) = delete;

    bool IsValid() const { return m_ok; }

    // Drops the events of the programs before.
    void Drain()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection))
            std::free(event);
    }

    // The time of the first map of a top-level window whose title begins with `caption`; none when
    // the program ends first or the limit passes.
    std::optional<TClock::time_point> WaitForMap(const std::string& caption, pid_t program)
    {
        const auto until = TClock::now() + StartLimit;
        pollfd watch{xcb_get_file_descriptor(m_connection), POLLIN, 0};
        while (TClock::now() < until) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(m_connection)) {
                const auto seen = TClock::now();
                const bool mapped = (event->response_type & 0x7F) == XCB_MAP_NOTIFY;
                const xcb_window_t window = mapped ? reinterpret_cast<xcb_map_notify_event_t*>(event)->window : 0;
                std::free(event);
                if (mapped && Title(window).rfind(caption, 0) == 0)
                    return seen;
            }
            if (xcb_connection_has_error(m_connection) || waitpid(program, nullptr, WNOHANG) == program)
                return std::nullopt;
            poll(&watch, 1, 100);
        }
        return std::nullopt;
    }

private:
    std::string Title(xcb_window_t window)
    {
        xcb_get_property_cookie_t cookie =
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(m_connection, cookie, nullptr);
        if (!reply)
            return {};
        std::string title(static_cast<const char*>(xcb_get_property_value(reply)),
                          size_t(xcb_get_property_value_length(reply)));
        std::free(reply);
        return title;
    }

    xcb_connection_t* m_connection = nullptr;
    xcb_window_t m_root = 0;
    bool m_ok = false;
};

pid_t Start(const char* program, const THome& home)
{
    std::vector<std::string> env = home.Environment();
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    char* argv[] = {const_cast<char*>(program), nullptr};
    // Its output is not part of the start.
    if (FILE* null = std::fopen("/dev/null", "w")) {
        dup2(fileno(null), STDOUT_FILENO);
        dup2(fileno(null), STDERR_FILENO);
    }
    execve(program, argv, envp.data());
    _exit(127);
}

// Ends the program and what it started; answers when it could not be started or shown.
std::optional<double> TimedStart(const char* program, const std::string& caption, const THome& home,
                                 TRootWatch& watch)
{
    watch.Drain();
    const auto start = TClock::now();
    const pid_t pid = Start(program, home);
    if (pid < 0)
        return std::nullopt;
    const std::optional<TClock::time_point> shown = watch.WaitForMap(caption, pid);
    ::kill(pid, SIGTERM);
    const auto until = TClock::now() + std::chrono::seconds(60);
    while (waitpid(pid, nullptr, WNOHANG) == 0 && TClock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (waitpid(pid, nullptr, WNOHANG) == 0) {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    home.EndLeftovers();
    if (!shown)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(*shown - start).count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_ProgramStart(benchmark::State& state)
{
    TRootWatch watch;
    if (!watch.IsValid()) {
        state.SkipWithError("no X server (run it under xvfb-run -a)");
        return;
    }
    THome home;
    if (!home.IsValid()) {
        state.SkipWithError("no home folder");
        return;
    }
    // The very first start of a new user (the program sets up the home's folders and installs the
    // server it carries): timed once, left out of the rounds.
    const std::optional<double> first = TimedStart(QUOR_PLEMORA_PROGRAM, PlemoraCaption, home, watch);
    if (!first) {
        state.SkipWithError("the configuration program showed no main window");
        return;
    }
    std::vector<double> plemora, minimal, ratio;
    for (auto _ : state) {
        const std::optional<double> least = TimedStart(QUOR_MINIMAL_WINDOW_PROGRAM, MinimalCaption, home, watch);
        const std::optional<double> full = TimedStart(QUOR_PLEMORA_PROGRAM, PlemoraCaption, home, watch);
        if (!least || !full) {
            state.SkipWithError(!least ? "the minimal program showed no window"
                                       : "the configuration program showed no main window");
            return;
        }
        minimal.push_back(*least);
        plemora.push_back(*full);
        ratio.push_back(*full / *least);
        state.SetIterationTime((*least + *full) / 1e3);
    }
    state.counters["first_start_ms"] = *first;
    state.counters["plemora_ms"] = Median(plemora);
    state.counters["minimal_ms"] = Median(minimal);
    state.counters["x_start"] = Median(ratio);
}

BENCHMARK(BM_ProgramStart)->Iterations(7)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
