#pragma once
// A task scheduler for the window suites: it holds one task in memory,
// records every call, and fails a call with a given message when told to.

#include "errors/Errors.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleTexts.h"

#include <optional>
#include <string>
#include <vector>

class FakeTaskScheduler : public horumina::TTaskScheduler {
public:
    struct Call {
        std::string name;  // "Find", "Register" or "Remove"
        std::string scriptPath;
        std::optional<horumina::TSchedule> schedule;  // what Register was given
        bool operator==(const Call&) const = default;
    };

    bool available = true;
    // The program that is running, which Register makes the task start.
    std::string runningProgram = "C:\\ツール\\horumina-0.0.0.3-win64\\horumina.exe";
    // What Find gives back. Register and Remove change it as a scheduler
    // would; `readsSchedule` false: Register keeps no schedule, nor any
    // trigger, to give back (as wine).
    horumina::TScheduledTask task;
    bool readsSchedule = true;
    // A call whose message is not empty raises EScheduleError with it and
    // changes nothing.
    std::string findFails;
    std::string registerFails;
    std::string removeFails;

    std::vector<Call> calls;

    bool Available() const override { return available; }
    std::string RunningProgram() const override { return runningProgram; }

    horumina::TScheduledTask Find(const std::string& scriptPath) override
    {
        calls.push_back({"Find", scriptPath, std::nullopt});
        failIf(findFails);
        return task;
    }

    void Register(const std::string& scriptPath, const horumina::TSchedule& schedule) override
    {
        calls.push_back({"Register", scriptPath, schedule});
        failIf(registerFails);
        task.registered = true;
        task.disabled = false;
        task.schedule = readsSchedule ? std::optional(schedule) : std::nullopt;
        task.givesTriggers = readsSchedule;
        task.program = runningProgram;
        task.programState = horumina::TaskProgram::Running;
    }

    void Remove(const std::string& scriptPath) override
    {
        calls.push_back({"Remove", scriptPath, std::nullopt});
        failIf(removeFails);
        task = {};
    }

    std::vector<std::string> callNames() const
    {
        std::vector<std::string> names;
        for (const Call& call : calls)
            names.push_back(call.name);
        return names;
    }

private:
    static void failIf(const std::string& message)
    {
        if (!message.empty())
            throw horumina::EScheduleError(0x80041315u, message);
    }
};
