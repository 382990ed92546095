// Start-up benchmark: starts the program (StartupProbe: ホルミナ's own
// start-up and windows, reporting its first paint) and the floor program (one
// plain window with the same texts in the same font) as whole processes, in
// turns, and prints for each the median time from process start to the first
// paint of its main window and the median peak RSS, then the two ratios.
//
//   StartupBench [--runs N] [--warmup N] [--verbose] [probe floor]
//
// The programs' own messages (stderr) are dropped unless --verbose.
//
// The display comes from the environment: QT_QPA_PLATFORM=offscreen for
// headless, or DISPLAY (e.g. under xvfb-run) for X11.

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
bool runOnce(const std::string& program, bool quietChildren, Sample& sample)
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
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    if (quietChildren)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addclose(&actions, out[1]);
    std::string argv0 = program;
    char* argv[] = {argv0.data(), nullptr};

    env[launchedAt] = "HORUMINA_LAUNCHED_AT_NS=" + std::to_string(monotonicNs());
    envp[launchedAt] = env[launchedAt].data();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    if (spawned != 0) {
        close(out[0]);
        std::fprintf(stderr, "cannot start %s: %s\n", program.c_str(), std::strerror(spawned));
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
    sample.firstPaintMs = std::strtod(text.c_str() + at + 15, nullptr);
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
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--warmup" && i + 1 < argc)
            warmup = std::max(0, std::atoi(argv[++i]));
        else if (arg == "--verbose")
            quietChildren = false;
        else
            programs.push_back(arg);
    }
    if (programs.empty())
        programs = {HORUMINA_PROGRAM, HORUMINA_FLOOR_PROGRAM};
    if (programs.size() != 2) {
        std::fprintf(stderr, "usage: %s [--runs N] [--warmup N] [--verbose] [probe floor]\n", argv[0]);
        return 2;
    }

    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const char* display = std::getenv("DISPLAY");
    std::printf("platform: %s, %d runs each after %d warm-up\n",
                platform ? platform : (display ? (std::string("xcb on ") + display).c_str() : "default"),
                runs, warmup);

    std::vector<Sample> samples[2];
    for (int round = 0; round < warmup + runs; ++round) {
        // Alternate which one goes first, so neither always follows the other.
        for (int k = 0; k < 2; ++k) {
            const int which = (round + k) % 2;
            Sample sample;
            if (!runOnce(programs[which], quietChildren, sample))
                return 1;
            if (round >= warmup)
                samples[which].push_back(sample);
        }
    }

    const char* names[] = {"program", "floor"};
    double ms[2];
    double rssMb[2];
    for (int which = 0; which < 2; ++which) {
        std::vector<double> times;
        std::vector<long> rss;
        for (const Sample& s : samples[which]) {
            times.push_back(s.firstPaintMs);
            rss.push_back(s.peakRssKb);
        }
        ms[which] = median(times);
        rssMb[which] = static_cast<double>(median(rss)) / 1024.0;
        std::printf("%-8s first paint median %8.1f ms (min %.1f, max %.1f)   peak RSS median %6.1f MB   %s\n",
                    names[which], ms[which], *std::min_element(times.begin(), times.end()),
                    *std::max_element(times.begin(), times.end()), rssMb[which], programs[which].c_str());
    }
    std::printf("ratio    time %.2fx   peak RSS %.2fx\n", ms[0] / ms[1], rssMb[0] / rssMb[1]);
    return 0;
}
