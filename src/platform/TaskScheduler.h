#pragma once
// The system's task scheduler: one folder of tasks, each read, registered or
// removed by its XML.

#include "platform/Client.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace horumina::platform {

// Whether the system has a task scheduler that the program can use.
bool HasTaskScheduler();

// A call into the task scheduler that failed: the system's code (Windows:
// an HRESULT) and its message ("" when the system has none).
struct TaskSchedulerFailure {
    std::uint32_t code = 0;
    std::string message;
};

// What the scheduler holds for a task; a value it cannot give stays empty.
struct StoredTask {
    bool found = false;
    std::string xml;                     // the task's XML as the scheduler gives it back
    std::optional<std::string> nextRun;  // local time, "2026/12/13 22:00"
    std::optional<std::string> lastRun;
    std::optional<std::uint32_t> lastResult;
    std::optional<bool> enabled;  // false once someone disabled it in the scheduler
};

// Whether a task scheduler's result code is a plain success; otherwise
// `failure` holds the code and the system's message for it, for an error and
// for a success that carries a warning alike (Windows: 0x0004131B,
// SCHED_S_SOME_TRIGGERS_FAILED: the task is registered, yet some of its
// triggers will never start it).
bool TaskSchedulerSucceeded(std::uint32_t result, TaskSchedulerFailure& failure);

// Each connects afresh (nothing is touched before the first call) and, on
// failure, fills `failure` and gives false. Names are of tasks inside the
// task folder `folder` (made by RegisterTaskXml when it is missing).
bool FindTask(std::string_view folder, std::string_view name, StoredTask& task,
              TaskSchedulerFailure& failure);
// A registration that the scheduler takes with a warning fails here, the
// task left registered.
bool RegisterTaskXml(std::string_view folder, std::string_view name, const std::string& xml,
                     TaskSchedulerFailure& failure);
// Removing a task that is not there fails with the system's code for it;
// the folder goes with its last task.
bool DeleteTask(std::string_view folder, std::string_view name, TaskSchedulerFailure& failure);

}  // namespace horumina::platform
