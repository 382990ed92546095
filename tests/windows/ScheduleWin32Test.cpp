// 予約 against the system itself (here: wine): the task scheduler's service
// through COM, and the task's action started as the scheduler starts it.

#include "errors/Errors.h"
#include "platform/Program.h"
#include "platform/TaskScheduler.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "schedule/ScheduledRun.h"
#include "schedule/TaskXml.h"
#include "script/CopyOptions.h"
#include "script/ScriptComposer.h"
#include "script/ScriptFile.h"
#include "support/MiniXml.h"
#include "support/TestSupport.h"
#include "windows/RoundTripPairs.h"
#include "windows/ScheduledAction.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using namespace testsupport;
using horumina::EScheduleError;
using horumina::ScheduleKind;
using horumina::TSchedule;

namespace {

constexpr std::uint32_t kServiceNotRunning = 0x80041315;
constexpr std::uint32_t kFileNotFound = 0x80070002;
constexpr std::uint32_t kPathNotFound = 0x80070003;

// Starts `commandLine` (its program named in it, or `program`) with no
// console in `folder` (null: this one) and waits at most `limitMs`: its exit
// code, or the error that kept it from starting.
DWORD RunAndWait(std::wstring commandLine, const wchar_t* program, const wchar_t* folder, DWORD limitMs)
{
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(program, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                        folder, &startup, &process))
        return GetLastError();
    WaitForSingleObject(process.hProcess, limitMs);
    DWORD code = 0;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

// One of the system's programs, run in the system's folder.
DWORD RunSystemProgram(const std::wstring& commandLine)
{
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    return RunAndWait(commandLine, nullptr, system, 10000);
}

bool ServiceAnswers()
{
    horumina::platform::StoredTask task;
    horumina::platform::TaskSchedulerFailure failure;
    return horumina::platform::FindTask(horumina::kTaskFolderName, "-", task, failure) ||
           failure.code != kServiceNotRunning;
}

// Wine starts the service only when asked (Windows has it running), and
// while it is still starting, "net start" may find its database locked.
void StartService()
{
    const ULONGLONG until = GetTickCount64() + 180000;  // a fresh prefix on a loaded machine: up to minutes
    while (GetTickCount64() < until && !ServiceAnswers()) {
        RunSystemProgram(L"net.exe start schedule");
        Sleep(250);
    }
}

TSchedule daily(int hour, int minute)
{
    TSchedule s;
    s.kind = ScheduleKind::Daily;
    s.hour = hour;
    s.minute = minute;
    return s;
}

// The XML that the scheduler holds for a batch file's task.
std::unique_ptr<XmlElement> Stored(const std::string& scriptPath)
{
    horumina::platform::StoredTask task;
    horumina::platform::TaskSchedulerFailure failure;
    const std::string name = horumina::TaskName(scriptPath, horumina::platform::PathIdentity(scriptPath));
    EXPECT_TRUE(horumina::platform::FindTask(horumina::kTaskFolderName, name, task, failure))
        << failure.message;
    if (!task.found)
        return nullptr;
    return ReadXml(task.xml);
}

class TaskScheduler : public FreshFolderTest {
protected:
    void SetUp() override
    {
        StartService();
        ASSERT_TRUE(ServiceAnswers()) << "the task scheduler's service does not start";
    }

    std::string plan(const std::string& name)
    {
        const std::string path = At(name);
        horumina::WriteScriptFile(path,
                                  horumina::ScriptFileBytes("XCOPY \"C:\\a\" \"C:\\b\" /D /C /S /I\r\n"));
        return path;
    }
};

}  // namespace

TEST_F(TaskScheduler, RegistersFindsUpdatesAndRemovesOneTaskPerFile)
{
    const auto scheduler = horumina::SystemTaskScheduler();
    ASSERT_TRUE(scheduler->Available());
    ASSERT_EQ(CreateDirectoryW(Wide(At("二つ目")).c_str(), nullptr), TRUE);
    const std::string first = plan("backup.bat");
    const std::string second = plan("二つ目\\backup.bat");
    EXPECT_FALSE(scheduler->Find(first).registered);

    TSchedule quiet = daily(22, 0);
    quiet.runWhenMissed = false;
    quiet.runOnBattery = false;
    scheduler->Register(first, quiet);
    scheduler->Register(second, daily(6, 30));
    {
        const auto task = Stored(first);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->TextAt("RegistrationInfo/Description"), first);
        EXPECT_EQ(task->TextAt("Settings/StartWhenAvailable"), "false");
        EXPECT_EQ(task->TextAt("Settings/DisallowStartIfOnBatteries"), "true");
        EXPECT_EQ(task->TextAt("Settings/StopIfGoingOnBatteries"), "true");
        EXPECT_EQ(task->TextAt("Settings/MultipleInstancesPolicy"), "IgnoreNew");
        EXPECT_EQ(task->TextAt("Settings/ExecutionTimeLimit"), "PT6H");
        // Wine keeps neither the action nor the principal (the suite of the
        // action starts it from the XML itself).
        if (!UnderWine()) {
            EXPECT_EQ(task->TextAt("Actions/Exec/Command"), horumina::platform::ProgramPath());
            EXPECT_EQ(task->TextAt("Actions/Exec/Arguments"), "--scheduled-run \"" + first + "\"");
            EXPECT_EQ(task->TextAt("Actions/Exec/WorkingDirectory"), root);
            EXPECT_EQ(task->TextAt("Principals/Principal/LogonType"), "InteractiveToken");
        }
    }
    // Registered again: the same task, changed.
    scheduler->Register(first, daily(23, 59));
    {
        const auto task = Stored(first);
        ASSERT_TRUE(task);
        EXPECT_EQ(task->TextAt("Settings/StartWhenAvailable"), "true");
        EXPECT_EQ(task->TextAt("Settings/DisallowStartIfOnBatteries"), "false");
    }
    const horumina::TScheduledTask found = scheduler->Find(first);
    EXPECT_TRUE(found.registered);
    // A task just registered is switched on, and has not run yet: in words,
    // where the system tells (wine tells neither).
    EXPECT_FALSE(found.disabled);
    std::printf("a task just registered: last result %s, %s\n",
                found.lastResult ? std::to_string(*found.lastResult).c_str() : "none",
                horumina::LastResultText(found.lastResult).c_str());
    if (!UnderWine()) {
        EXPECT_EQ(found.lastResult, 0x00041303u);
    }
    if (UnderWine()) {
        // Wine keeps no trigger and knows no run: all unknown, none made up.
        EXPECT_EQ(found.schedule, std::nullopt);
        EXPECT_EQ(found.nextRun, std::nullopt);
        EXPECT_EQ(found.lastRun, std::nullopt);
    } else {
        EXPECT_EQ(found.schedule, daily(23, 59));
    }
    // The same file, its path typed otherwise.
    std::string shouted = first;
    for (char& c : shouted)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    EXPECT_TRUE(scheduler->Find(shouted).registered);
    EXPECT_TRUE(scheduler->Find(second).registered);

    scheduler->Remove(first);
    EXPECT_FALSE(scheduler->Find(first).registered);
    EXPECT_TRUE(scheduler->Find(second).registered) << "the other backup.bat keeps its task";
    scheduler->Remove(second);
    EXPECT_FALSE(scheduler->Find(second).registered);
}

// A copy of the probe, which does 予約 as horumina.exe does from its folder,
// run there with the given arguments; its exit code.
static DWORD RunProbe(const std::string& copy, const std::vector<std::string>& arguments)
{
    std::wstring line = L"\"" + Wide(copy) + L"\"";
    for (const std::string& argument : arguments)
        line += L" \"" + Wide(argument) + L"\"";
    return RunAndWait(line, Wide(copy).c_str(), nullptr, 60000);
}

TEST_F(TaskScheduler, ACopyOfTheProgramElsewhereSeesTheTaskStartTheOneThatRegisteredIt)
{
    // An old version registers; the user unpacks a new one beside it and
    // opens 予約 there.
    wchar_t self[MAX_PATH];
    std::wstring probe(self, GetModuleFileNameW(nullptr, self, MAX_PATH));
    probe = probe.substr(0, probe.rfind(L'\\')) + L"\\horumina_schedule_probe.exe";
    const std::string tools = At("ツール & 試験!");
    const std::string oldCopy = tools + "\\horumina-0.0.0.2-win64\\horumina.exe";
    const std::string newCopy = tools + "\\horumina-0.0.0.3-win64\\horumina.exe";
    for (const std::string& copy : {oldCopy, newCopy}) {
        std::filesystem::create_directories(std::filesystem::path(Wide(copy)).parent_path());
        ASSERT_EQ(CopyFileW(probe.c_str(), Wide(copy).c_str(), FALSE), TRUE) << GetLastError();
    }
    const std::string path = plan("backup.bat");
    const std::string report = At("report.txt");
    ASSERT_EQ(RunProbe(oldCopy, {"register", path}), 0u);

    const auto seen = [&](const std::string& from) {
        EXPECT_EQ(RunProbe(from, {"find", path, report}), 0u);
        return FileBytes(report);
    };
    // Wine gives no schedule back; Windows does.
    const bool shown = horumina::SystemTaskScheduler()->Find(path).schedule.has_value();
    const std::string other = horumina::TaskProgramNoteText(horumina::TaskProgramNote::Other, shown);
    const std::string gone = horumina::TaskProgramNoteText(horumina::TaskProgramNote::Gone, shown);
    EXPECT_EQ(seen(oldCopy), oldCopy + "\nrunning\n\n");
    EXPECT_EQ(seen(newCopy), oldCopy + "\nother\n" + other + "\n");
    // The old folder deleted: the task starts nothing.
    ASSERT_EQ(DeleteFileW(Wide(oldCopy).c_str()), TRUE);
    EXPECT_EQ(seen(newCopy), oldCopy + "\ngone\n" + gone + "\n");
    // 登録 from the new one points the task there.
    ASSERT_EQ(RunProbe(newCopy, {"register", path}), 0u);
    EXPECT_EQ(seen(newCopy), newCopy + "\nrunning\n\n");
    horumina::SystemTaskScheduler()->Remove(path);
}

TEST_F(TaskScheduler, FailuresCarryTheSystemsMessage)
{
    const auto scheduler = horumina::SystemTaskScheduler();
    const std::string path = plan("never.bat");
    std::uint32_t code = 0;
    const std::string text = ErrorText<EScheduleError>([&] {
        try {
            scheduler->Remove(path);
        } catch (const EScheduleError& e) {
            code = e.code();
            throw;
        }
    });
    std::printf("removing a missing task: %s\n", text.c_str());
    EXPECT_EQ(code, kFileNotFound) << text;
    EXPECT_NE(text.find("0x80070002"), std::string::npos) << text;
    EXPECT_GT(text.find("0x80070002"), std::string("タスク スケジューラの操作に失敗しました。\n").size())
        << "no system message before the code: " << text;

    // A registration that fails leaves no folder made for it.
    const std::string folder = "ホルミナ試験" + std::to_string(GetCurrentProcessId());
    horumina::platform::TaskSchedulerFailure failure;
    EXPECT_FALSE(horumina::platform::RegisterTaskXml(folder, "x", "<Task><no", failure));
    EXPECT_NE(failure.code, 0u);
    std::printf("a refused task: 0x%08X %s\n", failure.code, failure.message.c_str());
    horumina::platform::StoredTask task;
    EXPECT_TRUE(horumina::platform::FindTask(folder, "x", task, failure));
    EXPECT_FALSE(task.found);
    EXPECT_FALSE(horumina::platform::DeleteTask(folder, "x", failure));
    EXPECT_EQ(failure.code, kPathNotFound) << "the folder itself is gone: " << failure.message;
}

// Every spelling of one file names the file itself, and so one task.
static std::vector<std::string> Spellings(const std::string& folder, const std::string& path)
{
    wchar_t shortPath[MAX_PATH] = {};
    EXPECT_GT(GetShortPathNameW(Wide(path).c_str(), shortPath, MAX_PATH), 0u);
    EXPECT_NE(Utf8(shortPath), path) << "no short name to spell it with";
    std::string upper = path;
    for (char& c : upper)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    std::string slashed = path;
    for (char& c : slashed)
        c = c == '\\' ? '/' : c;
    const std::string name = path.substr(path.find_last_of('\\') + 1);
    const std::string last = folder.substr(folder.find_last_of('\\') + 1);
    return {
        Utf8(shortPath), "\\\\?\\" + path, path + ".", ".\\" + name, folder + "\\..\\" + last + "\\" + name,
        upper,           slashed};
}

class TaskIdentityTest : public FreshFolderTest {
protected:
    void SetUp() override
    {
        folder = At("長いフォルダの名前");
        ASSERT_EQ(CreateDirectoryW(Wide(folder).c_str(), nullptr), TRUE);
        path = folder + "\\毎晩のバックアップ.bat";
        horumina::WriteScriptFile(path,
                                  horumina::ScriptFileBytes("XCOPY \"C:\\a\" \"C:\\b\" /D /C /S /I\r\n"));
        GetCurrentDirectoryW(MAX_PATH, current_);
        // ".\name" is read from the folder the program is in.
        ASSERT_TRUE(SetCurrentDirectoryW(Wide(folder).c_str()));
    }
    void TearDown() override { SetCurrentDirectoryW(current_); }
    std::string folder, path;

private:
    wchar_t current_[MAX_PATH] = {};
};

TEST_F(TaskIdentityTest, EverySpellingNamesTheFileItself)
{
    const std::string task = horumina::TaskName(path, horumina::platform::PathIdentity(path));
    for (const std::string& spelling : Spellings(folder, path)) {
        SCOPED_TRACE(spelling);
        const std::string own = horumina::platform::OwnPath(spelling);
        EXPECT_EQ(own, path);
        EXPECT_EQ(horumina::TaskName(own, horumina::platform::PathIdentity(own)), task);
    }
    // A file not there yet: its folder's long name, its own name as given.
    wchar_t shortFolder[MAX_PATH] = {};
    ASSERT_GT(GetShortPathNameW(Wide(folder).c_str(), shortFolder, MAX_PATH), 0u);
    EXPECT_EQ(horumina::platform::OwnPath(Utf8(shortFolder) + "\\new.bat"), folder + "\\new.bat");
}

// 予約 from one spelling and 解除 from another meet the same task.
TEST_F(TaskScheduler, EverySpellingOfOneFileIsOneTask)
{
    const auto scheduler = horumina::SystemTaskScheduler();
    const std::string folder = At("長いフォルダの名前");
    ASSERT_EQ(CreateDirectoryW(Wide(folder).c_str(), nullptr), TRUE);
    const std::string path = folder + "\\毎晩のバックアップ.bat";
    horumina::WriteScriptFile(path, horumina::ScriptFileBytes("XCOPY \"C:\\a\" \"C:\\b\" /D /C /S /I\r\n"));
    wchar_t current[MAX_PATH];
    GetCurrentDirectoryW(MAX_PATH, current);
    ASSERT_TRUE(SetCurrentDirectoryW(Wide(folder).c_str()));
    const std::vector<std::string> spellings = Spellings(folder, path);
    scheduler->Register(path, daily(22, 0));
    for (const std::string& spelling : spellings)
        EXPECT_TRUE(scheduler->Find(spelling).registered) << spelling;
    scheduler->Remove(spellings.front());
    SetCurrentDirectoryW(current);
    EXPECT_FALSE(scheduler->Find(path).registered) << "解除 from the short name left the task";
}

// What the Task Scheduler of Windows would refuse or read otherwise is
// refused first, with a message, and nothing is registered.
TEST_F(TaskScheduler, WhatWouldBeReadAsAnotherIsNeverRegistered)
{
    const auto scheduler = horumina::SystemTaskScheduler();
    // A folder of exactly `length` characters below the test's folder: a
    // task holds 260, but cmd cannot stand in one past 258.
    const auto folderOf = [&](std::size_t length) {
        std::string folder = root;
        while (horumina::Utf16Length(folder) < length) {
            const std::size_t more = std::min<std::size_t>(100, length - horumina::Utf16Length(folder) - 1);
            folder += '\\';
            folder.append(std::max<std::size_t>(more, 1), static_cast<char>('a' + length % 26));
            CreateDirectoryW(Wide("\\\\?\\" + folder).c_str(), nullptr);
        }
        EXPECT_EQ(horumina::Utf16Length(folder), length);
        return folder.substr(root.size() + 1);
    };
    struct Row {
        const char* what;
        std::string folder;  // below the test's folder
        std::string text;
        const char* said;
    };
    const Row rows[] = {
        {"cmd's %ERRORLEVEL%", "e%ERRORLEVEL%", "XCOPY \"C:\\a\" \"C:\\b\"\r\n", "%ERRORLEVEL%"},
        {"cmd's %CD%", "%cd%", "XCOPY \"C:\\a\" \"C:\\b\"\r\n", "%cd%"},
        {"a hidden variable", "%=ExitCode%", "XCOPY \"C:\\a\" \"C:\\b\"\r\n", "%=ExitCode%"},
        {"/P written by hand behind CALL", "p", "call xcopy \"C:\\a\" \"C:\\b\" /p>>out.txt\r\n", "(/P)"},
        {"/P behind IF", "p", "if exist C:\\a xcopy C:\\a C:\\b /s/p\r\n", "(/P)"},
        {"a folder of 259 characters", folderOf(259), "XCOPY \"C:\\a\" \"C:\\b\"\r\n", "258 文字"},
        {"a folder of 260 characters", folderOf(260), "XCOPY \"C:\\a\" \"C:\\b\"\r\n", "258 文字"},
        {"a folder past 260 characters", folderOf(261), "XCOPY \"C:\\a\" \"C:\\b\"\r\n", "258 文字"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string folder = At(row.folder);
        CreateDirectoryW(Wide("\\\\?\\" + folder).c_str(), nullptr);
        const std::string path = folder + "\\plan.bat";
        horumina::WriteScriptFile(path, row.text);
        const std::string text =
            ErrorText<horumina::ESchedulePlanError>([&] { scheduler->Register(path, daily(22, 0)); });
        std::printf("%s: %s\n", row.what, text.c_str());
        EXPECT_NE(text.find(row.said), std::string::npos) << text;
        EXPECT_FALSE(scheduler->Find(path).registered);
    }
}

// What a task would run in the user's name: the batch file and its folder
// may be changed by nobody else, or 登録 refuses, naming which and who.
TEST_F(TaskScheduler, APlanThatOthersMayChangeIsNeverRegistered)
{
    const auto scheduler = horumina::SystemTaskScheduler();
    ASSERT_EQ(CreateDirectoryW(Wide(At("shared")).c_str(), nullptr), TRUE);
    ASSERT_EQ(CreateDirectoryW(Wide(At("own")).c_str(), nullptr), TRUE);
    const std::string inShared = plan("shared\\plan.bat");
    const std::string openFile = plan("own\\plan.bat");
    ASSERT_TRUE(OpenToEveryone(At("shared")));
    ASSERT_TRUE(OpenToEveryone(openFile));
    const struct {
        std::string plan;
        std::string named;  // the file or folder the refusal names
    } rows[] = {{inShared, At("shared")}, {openFile, openFile}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.plan);
        const std::string text =
            ErrorText<horumina::ESchedulePlanError>([&] { scheduler->Register(row.plan, daily(22, 0)); });
        std::printf("%s\n", text.c_str());
        EXPECT_TRUE(text.starts_with(row.named + " は Everyone も変更できるため、予約できません。")) << text;
        EXPECT_NE(text.find("%LOCALAPPDATA%\\Programs"), std::string::npos) << text;
        EXPECT_FALSE(scheduler->Find(row.plan).registered);
    }
}

TEST_F(TaskScheduler, NamesWithBlanksAtTheirEndsAreTasksOfTheirOwn)
{
    const auto scheduler = horumina::SystemTaskScheduler();
    for (const char* name : {".bat", " backup.bat", "backup .bat"}) {
        SCOPED_TRACE(std::string("\"") + name + "\"");
        const std::string path = plan(name);
        const std::string own = horumina::platform::OwnPath(path);
        const std::string task = horumina::TaskName(own, horumina::platform::PathIdentity(own));
        EXPECT_NE(task.front(), ' ');
        EXPECT_NE(task.back(), ' ');
        scheduler->Register(path, daily(22, 0));
        horumina::platform::StoredTask stored;
        horumina::platform::TaskSchedulerFailure failure;
        EXPECT_TRUE(horumina::platform::FindTask(horumina::kTaskFolderName, task, stored, failure))
            << failure.message;
        EXPECT_TRUE(stored.found) << task;
        scheduler->Remove(path);
        EXPECT_FALSE(scheduler->Find(path).registered);
    }
}

// The task runs as the account of the process's token, whatever the
// environment it inherited says.
TEST(TaskIdentity, TheUserIsTheAccountOfTheProcess)
{
    const std::string user = horumina::platform::SignedInUser();
    std::printf("signed in: %s\n", user.c_str());
    ASSERT_FALSE(user.empty());
    EXPECT_NE(user.find('\\'), std::string::npos) << "no domain: " << user;
    wchar_t domain[256] = {};
    const DWORD kept = GetEnvironmentVariableW(L"USERDOMAIN", domain, 256);
    SetEnvironmentVariableW(L"USERDOMAIN", L"ELSEWHERE");
    const std::string asElsewhere = horumina::platform::SignedInUser();
    SetEnvironmentVariableW(L"USERDOMAIN", nullptr);
    const std::string asNowhere = horumina::platform::SignedInUser();
    SetEnvironmentVariableW(L"USERDOMAIN", kept > 0 && kept < 256 ? domain : nullptr);
    EXPECT_EQ(asElsewhere, user);
    EXPECT_EQ(asNowhere, user);
}

// A registration that the scheduler takes with a warning is no success: the
// trigger that will not start the task is told with the system's message.
TEST(TaskIdentity, ASuccessWithAWarningIsToldAsSuch)
{
    constexpr std::uint32_t kSomeTriggersFailed = 0x0004131B;
    horumina::platform::TaskSchedulerFailure failure;
    EXPECT_TRUE(horumina::platform::TaskSchedulerSucceeded(0, failure));
    EXPECT_FALSE(horumina::platform::TaskSchedulerSucceeded(kSomeTriggersFailed, failure));
    EXPECT_EQ(failure.code, kSomeTriggersFailed);
    const std::string text = EScheduleError(failure.code, failure.message).what();
    std::printf("some triggers failed: %s\n", text.c_str());
    EXPECT_TRUE(text.starts_with("タスクは登録しましたが")) << text;
    EXPECT_NE(text.find("0x0004131B"), std::string::npos) << text;
    EXPECT_FALSE(horumina::platform::TaskSchedulerSucceeded(kServiceNotRunning, failure));
    EXPECT_EQ(failure.code, kServiceNotRunning);
}

// Run by CTest in a prefix of its own, whose service nobody starts: wine's
// service takes no stop request.
TEST(TaskSchedulerStopped, AStoppedServiceIsAFailureNeverASuccess)
{
    if (!std::getenv("HORUMINA_SCHEDULE_SERVICE_STOPPED"))
        GTEST_SKIP() << "needs a system whose task scheduler's service is not running";
    TemporaryFolder folder("stopped");
    const std::string path = folder.text() + "\\stopped.bat";
    horumina::WriteScriptFile(path, horumina::ScriptFileBytes("XCOPY \"C:\\a\" \"C:\\b\"\r\n"));
    const auto scheduler = horumina::SystemTaskScheduler();
    std::vector<std::uint32_t> codes;
    std::string texts;
    const auto attempt = [&](auto&& call) {
        try {
            call();
            codes.push_back(0);
        } catch (const EScheduleError& e) {
            codes.push_back(e.code());
            texts += std::string(e.what()) + "\n";
        }
    };
    attempt([&] { scheduler->Find(path); });
    attempt([&] { scheduler->Register(path, daily(22, 0)); });
    attempt([&] { scheduler->Remove(path); });
    std::printf("with the service stopped:\n%s", texts.c_str());
    EXPECT_EQ(codes, (std::vector<std::uint32_t>{kServiceNotRunning, kServiceNotRunning, kServiceNotRunning}))
        << texts;
}
