#pragma once
// A step repeated on a timer while the window goes on.

#include <QObject>

#include <chrono>
#include <functional>

// Calls `step` every `interval` while the window goes on, with the time since
// this call, until it returns true or `owner` goes.
void RepeatUntilDone(QObject* owner, std::chrono::milliseconds interval,
                     std::function<bool(std::chrono::milliseconds waited)> step);
