#include "app/RepeatUntilDone.h"

#include <QElapsedTimer>
#include <QTimer>

#include <utility>

void RepeatUntilDone(QObject* owner, std::chrono::milliseconds interval,
                     std::function<bool(std::chrono::milliseconds waited)> step)
{
    auto* timer = new QTimer(owner);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, step = std::move(step)] {
        if (step(std::chrono::milliseconds(clock.elapsed())))
            timer->deleteLater();
    });
    timer->start(interval);
}
