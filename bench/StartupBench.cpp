// Start-up benchmark: starts the program (StartupProbe: ホルミナ's own
// start-up and windows, reporting its first paint) and the floor program (one
// plain window with the same texts in the same font) as whole processes, in
// turns, and prints for each the median time from process start to the first
// paint of its main window and the median peak RSS, then the two ratios.
//
//   StartupBench [--runs N] [--warmup N] [--verbose] [--launcher PROGRAM] [probe floor]
//
// The programs' own messages (stderr) are dropped unless --verbose.
//
// The display comes from the environment: QT_QPA_PLATFORM=offscreen for
// headless, or DISPLAY (e.g. under xvfb-run) for X11.
//
// --launcher starts each program through PROGRAM (wine, for the Windows
// builds of the probe and the floor). A program under it does not share this
// process's clock, so the time is taken here, when its report arrives: from
// starting the launcher to the first paint, the launcher's own start-up
// included. What the program itself counted (under wine: from the moment the
// Windows process was created) is printed beside it.

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

struct Sample {
    double firstPaintMs = -1;
    double reportedMs = -1;  // as the program counted it
    long peakRssKb = 0;
};

long long monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// One whole run of a program: the child gets the launch time in its
// environment and reports how long after it the first paint came.
// With a launcher, the time is the arrival of the report on this clock.
bool runOnce(const std::string& launcher, const std::string& program, bool quietChildren, Sample& sample)
{
    int out[2];
    if (pipe(out) != 0)
        return false;

    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "HORUMINA_LAUNCHED_AT_NS=", 24) != 0)
            env.emplace_back(*e);
    const std::size_t launchedAt = env.size();
    env.emplace_back();
    std::vector<char*> envp;
    for (std::string& s : env)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (quietChildren)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::vector<std::string> args;
    if (!launcher.empty())
        args.push_back(launcher);
    args.push_back(program);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const long long started = monotonicNs();
    long long reportArrived = -1;
    env[launchedAt] = "HORUMINA_LAUNCHED_AT_NS=" + std::to_string(started);
    envp[launchedAt] = env[launchedAt].data();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
        return false;
    }

    std::string text;
    char buffer[512];
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        text.append(buffer, static_cast<std::size_t>(n));
        if (reportArrived < 0 && text.find('\n', text.find("first-paint-ms ")) != std::string::npos)
            reportArrived = monotonicNs();
    }
    close(out[0]);

    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    const auto at = text.find("first-paint-ms ");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || at == std::string::npos) {
        std::fprintf(stderr, "%s did not report its first paint (status %d)%s\n", program.c_str(), status,
                     quietChildren ? "; run with --verbose to see its messages" : "");
        return false;
    }
    sample.reportedMs = std::strtod(text.c_str() + at + 15, nullptr);
    sample.firstPaintMs =
        launcher.empty() ? sample.reportedMs : static_cast<double>(reportArrived - started) / 1e6;
    sample.peakRssKb = usage.ru_maxrss;
    return true;
}

template <typename T>
T median(std::vector<T> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv)
{
    int runs = 15;
    int warmup = 2;
    bool quietChildren = true;
    std::string launcher;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--warmup" && i + 1 < argc)
            warmup = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--launcher" && i + 1 < argc)
            launcher = argv[++i];
        else if (arg == "--verbose")
            quietChildren = false;
        else
            programs.push_back(arg);
    }
    if (programs.empty())
        programs = {HORUMINA_PROGRAM, HORUMINA_FLOOR_PROGRAM};
    if (programs.size() != 2) {
        std::fprintf(stderr,
                     "usage: %s [--runs N] [--warmup N] [--verbose] [--launcher PROGRAM] [probe floor]\n",
                     argv[0]);
        return 2;
    }

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    // Under a launcher (wine) the default platform is that system's own,
    // drawing on the same display.
    const std::string native = launcher.empty() ? "xcb on " : "the system's own on display ";
    const std::string where = platform ? platform : (display ? native + display : "default");
    std::printf("platform: %s, %d runs each after %d warm-up\n", where.c_str(), runs, warmup);
    if (!launcher.empty())
        std::printf(
            "started through %s; time from its start to the report's arrival here (no polling: the "
            "programs report their own first paint)\n",
            launcher.c_str());

    std::vector<Sample> samples[2];
    for (int round = 0; round < warmup + runs; ++round) {
        // Alternate which one goes first, so neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            Sample sample;
            if (!runOnce(launcher, programs[which], quietChildren, sample))
                return 1;
            if (round >= warmup)
                samples[which].push_back(sample);
        }
    }

    const char* names[] = {"program", "floor"};
    double ms[2];
    double rssMb[2];
    for (int which = 0; which < 2; ++which) {
        std::vector<double> times, reported;
        std::vector<long> rss;
        for (const Sample& s : samples[which]) {
            times.push_back(s.firstPaintMs);
            reported.push_back(s.reportedMs);
            rss.push_back(s.peakRssKb);
        }
        ms[which] = median(times);
        rssMb[which] = static_cast<double>(median(rss)) / 1024.0;
        std::printf("%-8s first paint median %8.1f ms (min %.1f, max %.1f)   peak RSS median %6.1f MB   %s\n",
                    names[which], ms[which], *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), rssMb[which], programs[which].c_str());
        if (!launcher.empty())
            std::printf("         as the program counted it: median %.1f ms\n", median(reported));
    }
    std::printf("ratio    time %.2fx   peak RSS %.2fx\n", ms[0] / ms[1], rssMb[0] / rssMb[1]);
    return 0;
}
