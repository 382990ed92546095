#include "FirstPaint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace horumina::bench {

namespace {

#ifdef _WIN32

// Milliseconds since Windows created this process. The launcher's clock is
// not this process's (under wine the bench runs on the host and takes the
// time itself when the report arrives), so the launch time is not read.
double sinceKernelStart()
{
    FILETIME created{}, exited{}, kernel{}, user{}, now{};
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user))
        return -1;
    GetSystemTimePreciseAsFileTime(&now);
    const auto ticks = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) |
                                   t.dwLowDateTime);
    };
    return (ticks(now) - ticks(created)) / 1e4;  // 100 ns steps
}

double monotonicNow()
{
    return 0;
}

double launchedAtMs()
{
    return -1;
}

#else

double monotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Milliseconds since the kernel started this process, or -1 where unknown.
double sinceKernelStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    if (!std::getline(stat, line))
        return -1;
    // The command name in parentheses may hold blanks; field 22 counts from after it.
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {
        if (i == 22) {
            // Read against /proc/uptime, the clock the start time counts on
            // (CLOCK_BOOTTIME is not that clock in every container).
            double uptimeSeconds = 0;
            if (!(std::ifstream("/proc/uptime") >> uptimeSeconds))
                return -1;
            const double ticks = static_cast<double>(sysconf(_SC_CLK_TCK));
            return (uptimeSeconds - std::stod(field) / ticks) * 1e3;
        }
    }
    return -1;
}

double launchedAtMs()
{
    if (const char* launched = std::getenv("HORUMINA_LAUNCHED_AT_NS")) {
        char* end = nullptr;
        const double ns = std::strtod(launched, &end);
        if (end != launched && ns > 0)
            return ns / 1e6;
    }
    return -1;
}

#endif

class FirstPaintFilter : public QObject {
public:
    FirstPaintFilter(QWidget* window, double launchedAtMs) : QObject(window), launchedAtMs_(launchedAtMs) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !seen_) {
            seen_ = true;
            // The window's own Paint comes first in a pass that then paints
            // every child; the queued call runs once the whole pass is done.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    const double ms =
                        launchedAtMs_ >= 0 ? monotonicNow() - launchedAtMs_ : sinceKernelStart();
                    std::printf("first-paint-ms %.3f\n", ms);
                    std::fflush(stdout);
                    QCoreApplication::exit(0);
                },
                Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    double launchedAtMs_;
    bool seen_ = false;
};

}  // namespace

void ReportFirstPaint(QWidget* window)
{
    window->installEventFilter(new FirstPaintFilter(window, launchedAtMs()));
}

}  // namespace horumina::bench
