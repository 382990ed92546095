// Nights as users have them, each run by the program as the task starts it
// (the zip's horumina.exe where HORUMINA_NIGHTS_PROGRAM names it, else the
// build's, copied where a user keeps it), with cmd and XCOPY themselves:
// every night's verdict must be true both ways, no false alarm on a normal
// night and no success over a broken copy, and one bad entry or one bad night
// never ends the backup.

#include "platform/Text.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduledRun.h"
#include "script/CopyOptions.h"
#include "script/ScriptComposer.h"
#include "script/ScriptFile.h"
#include "support/TestSupport.h"
#include "windows/RoundTripPairs.h"
#include "windows/ScheduledAction.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace testsupport;

namespace {

void MakeFolders(std::initializer_list<std::string> folders)
{
    for (const std::string& folder : folders)
        CreateDirectoryW(Wide(folder).c_str(), nullptr);
}

// A file's last write moved back by `hours`, as a file the user left a
// while ago.
void Age(const std::string& path, int hours)
{
    const HANDLE file =
        CreateFileW(Wide(path).c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{};
    t.LowPart = now.dwLowDateTime;
    t.HighPart = now.dwHighDateTime;
    t.QuadPart -= static_cast<ULONGLONG>(hours) * 3600ULL * 10000000ULL;
    FILETIME then{t.LowPart, t.HighPart};
    SetFileTime(file, nullptr, nullptr, &then);
    CloseHandle(file);
}

std::string Program()
{
    const char* zip = std::getenv("HORUMINA_NIGHTS_PROGRAM");
    if (zip && *zip)
        return zip;
    const std::string built = UserProgramFolder() + "\\horumina.exe";
    return Exists(built) ? built : ScheduledRunHost();
}

struct Night {
    DWORD result = 0;
    std::string log;
    double seconds = 0;
};

class ScheduledNights : public ScheduledPlanTest {
protected:
    // A tree of `files` files in `folders` folders, left a day ago.
    std::string tree(const std::string& folder, int folders, int files)
    {
        MakeFolders({folder});
        for (int f = 0; f < folders; ++f) {
            const std::string sub = folder + "\\folder-" + std::to_string(f);
            MakeFolders({sub});
            for (int i = 0; i < files; ++i) {
                const std::string file =
                    sub + "\\a-file-with-a-name-of-some-length-" + std::to_string(i) + ".txt";
                WriteFile(file, "file " + std::to_string(i));
                Age(file, 24);
            }
        }
        return folder;
    }

    Night night(const std::string& plan, DWORD limitMs = 180000, const std::string& program = Program())
    {
        const ActionRun run = RunScheduledAction(plan, program, limitMs);
        Night n;
        n.result = run.exitCode;
        n.seconds = run.seconds;
        n.log = FileBytes(horumina::ScheduleLogPath(plan));
        EXPECT_TRUE(run.finished) << run.problem;
        return n;
    }

    // The copy at `b` holds the tree at `a`; the first difference where it does not.
    static ::testing::AssertionResult Same(const std::string& a, const std::string& b)
    {
        const std::vector<std::string> differences = roundtrip::CompareTrees(TreeAt(a), TreeAt(b));
        if (differences.empty())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << differences.size() << " differences, first " << differences.front();
    }
};

}  // namespace

// Each row: what a user's nights do, each night's result and copy checked.
// Every row fails with the program as it was before these verdicts were
// made true.
TEST_F(ScheduledNights, EveryNightsVerdictIsTrue)
{
    struct Row {
        const char* what;
        std::function<void()> nights;
    };
    const Row rows[] = {
        {"1: the plan on the desktop it backs up",
         [&] {
             const std::string desktop = tree(At("desktop"), 2, 5);
             const std::string plan = save(desktop, "backup", entry(desktop, At("copy1")));
             for (int n = 1; n <= 2; ++n) {
                 const Night done = night(plan);
                 EXPECT_EQ(done.result, 0u) << "night " << n << "\n" << done.log;
                 EXPECT_NE(done.log.find(Sjis("1 件すべて成功しました")), std::string::npos) << done.log;
             }
         }},
        {"2: a night cut off in the middle of a large file, then a whole night",
         [&] {
             MakeFolders({At("large"), At("plans2"), At("copy2")});
             const std::string big = At("large\\big.bin");
             // 96 MiB that end in a mark of their own: a copy cut short, or
             // made whole in size at once and filled in as it goes, lacks it.
             const std::string end = "THE END OF FILE!";
             {
                 std::string chunk(1 << 20, '\0');
                 for (std::size_t i = 0; i < chunk.size(); ++i)
                     chunk[i] = static_cast<char>('a' + i % 26);
                 const HANDLE file =
                     CreateFileW(Wide(big).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
                 DWORD wrote = 0;
                 for (int i = 0; i < 96; ++i)
                     WriteFile(file, chunk.data(),
                               static_cast<DWORD>(chunk.size() - (i == 95 ? end.size() : 0)), &wrote,
                               nullptr);
                 WriteFile(file, end.data(), static_cast<DWORD>(end.size()), &wrote, nullptr);
                 CloseHandle(file);
             }
             Age(big, 24);
             const auto tail = [&](const std::string& path) {
                 const std::string bytes = FileBytes(path);
                 return bytes.size() >= end.size() ? bytes.substr(bytes.size() - end.size()) : bytes;
             };
             const std::string plan = save(At("plans2"), "plan", entry(big, At("copy2")));
             // Cut off from outside, as a shutdown does: the job ends the
             // program, cmd and XCOPY together once the copy has begun.
             RunScheduledActionUntil(plan, Program(),
                                     [&] { return FileSize(At("copy2\\big.bin")).has_value(); });
             ASSERT_NE(tail(At("copy2\\big.bin")), end) << "the copy was not caught half way";
             const Night whole = night(plan);
             EXPECT_EQ(whole.result, 0u) << whole.log;
             EXPECT_EQ(FileSize(At("copy2\\big.bin")), FileSize(big));
             EXPECT_EQ(tail(At("copy2\\big.bin")), end) << whole.log;
         }},
        {"2: a copy in the backup changed by the user is reported, never replaced",
         [&] {
             const std::string src = tree(At("src3"), 1, 3);
             MakeFolders({At("plans3")});
             const std::string plan = save(At("plans3"), "plan", entry(src, At("copy3")));
             EXPECT_EQ(night(plan).result, 0u);
             const std::string mine = At("copy3\\folder-0\\a-file-with-a-name-of-some-length-1.txt");
             WriteFile(mine, "my own notes");
             Age(mine, 2);
             for (int n = 2; n <= 3; ++n) {
                 const Night done = night(plan);
                 EXPECT_EQ(done.result, horumina::kScheduledRunFilesLeft) << done.log;
                 EXPECT_EQ(FileBytes(mine), "my own notes");
             }
         }},
        {"3: a log left empty by a full disk",
         [&] {
             const std::string src = tree(At("src4"), 1, 3);
             MakeFolders({At("plans4")});
             const std::string plan = save(At("plans4"), "plan", entry(src, At("copy4")));
             WriteFile(horumina::ScheduleLogPath(plan), "");
             const Night done = night(plan);
             EXPECT_EQ(done.result, 0u) << done.log;
             EXPECT_TRUE(Same(src, At("copy4")));
         }},
        {"4: a plan refused for who may change its folder writes nothing there",
         [&] {
             const std::string src = tree(At("src5"), 1, 2);
             MakeFolders({At("shared5")});
             const std::string plan = save(At("shared5"), "plan", entry(src, At("copy5")));
             ASSERT_TRUE(OpenToEveryone(At("shared5")));
             const Night done = night(plan);
             EXPECT_EQ(done.result, horumina::kScheduledRunNotStarted);
             EXPECT_EQ(EntryNames(At("shared5")), std::vector<std::string>{"plan.bat"});
             EXPECT_FALSE(Exists(At("copy5")));
         }},
        {"5: one entry stuck on a question, the others run",
         [&] {
             const std::string src = tree(At("src6"), 1, 3);
             // One file copied to a folder that is not there tonight: XCOPY
             // asks whether it names a file or a folder.
             MakeFolders({At("plans6")});
             const std::string plan =
                 save(At("plans6"), "plan",
                      entry(src + "\\folder-0\\a-file-with-a-name-of-some-length-0.txt", At("gone6\\folder"),
                            [] {
                                horumina::TCopyOptions o = horumina::TCopyOptions::AtStart();
                                o.CheckBox12 = false;
                                return o;
                            }()) +
                          entry(src, At("copy6")));
             const Night done = night(plan);
             EXPECT_EQ(done.result, horumina::kScheduledRunStopped) << done.log;
             EXPECT_TRUE(Same(src, At("copy6"))) << "the healthy entry after it ran\n" << done.log;
             EXPECT_NE(done.log.find(Sjis("失敗 1 行目")), std::string::npos) << done.log;
         }},
        {"6: a remark in the window's plan keeps each entry's verdict",
         [&] {
             const std::string src = tree(At("src7"), 1, 2);
             MakeFolders({At("plans7")});
             const std::string plan =
                 save(At("plans7"), "plan",
                      "@echo off\r\nREM 毎晩のバックアップ\r\n" + entry(At("no such folder"), At("copy7a")) +
                          entry(src, At("copy7b")));
             const Night done = night(plan);
             EXPECT_NE(done.result, 0u) << done.log;
             EXPECT_NE(done.log.find(Sjis("2 件中 1 件が失敗しました")), std::string::npos) << done.log;
         }},
        {"7: @echo off, one source to two drives",
         [&] {
             const std::string src = tree(At("src8"), 50, 50);
             MakeFolders({At("plans8")});
             const std::string plan =
                 save(At("plans8"), "plan",
                      "@echo off\r\n" + entry(src, At("first8")) + entry(src, At("second8")));
             const Night done = night(plan, 600000);
             std::printf("2 x 2,500 files, echo off: %.1f s\n", done.seconds);
             EXPECT_EQ(done.result, 0u)
                 << done.log.substr(done.log.size() - std::min<std::size_t>(done.log.size(), 2000));
             EXPECT_TRUE(Same(src, At("first8")));
             EXPECT_TRUE(Same(src, At("second8")));
         }},
        {"8: an empty plan",
         [&] {
             MakeFolders({At("empty9")});
             const std::string plan = save(At("empty9"), "plan", "");
             const Night done = night(plan);
             EXPECT_EQ(done.result, horumina::kScheduledRunNotStarted) << done.log;
             EXPECT_NE(done.log.find(Sjis("コピーする項目がない")), std::string::npos) << done.log;
         }},
        {"10: a typed wildcard, a drive alone, a path from the drive's root",
         [&] {
             const std::string src = tree(At("src10"), 1, 3);
             WriteFile(src + "\\notes.log", "not a text file");
             Age(src + "\\notes.log", 24);
             // The folder the plan lies on, from its drive's root: "\users\...".
             const std::string fromRoot = src.substr(2);
             MakeFolders({At("plans10")});
             const std::string plan =
                 save(At("plans10"), "plan",
                      entry(src + "\\folder-0\\*.txt", At("copy10a")) + entry(fromRoot, At("copy10b")));
             const Night done = night(plan);
             EXPECT_EQ(done.result, 0u) << done.log;
             EXPECT_EQ(EntryNames(At("copy10a")).size(), 3u);
             EXPECT_TRUE(Same(src, At("copy10b")));
         }},
        {"11: a folder above the plan that every account may change",
         [&] {
             const std::string src = tree(At("src11"), 1, 2);
             MakeFolders({At("open11"), At("open11\\mine")});
             const std::string plan = save(At("open11\\mine"), "plan", entry(src, At("copy11")));
             ASSERT_TRUE(OpenToEveryone(At("open11")));
             const Night done = night(plan);
             EXPECT_EQ(done.result, horumina::kScheduledRunNotStarted) << done.log;
             EXPECT_FALSE(Exists(At("copy11")));
         }},
        {"12: a temporary folder where others may write holds nothing of the run's",
         [&] {
             const std::string src = tree(At("src12"), 1, 2);
             MakeFolders({At("temp12")});
             ASSERT_TRUE(OpenToEveryone(At("temp12")));
             MakeFolders({At("plans12")});
             const std::string plan = save(At("plans12"), "plan", entry(src, At("copy12")));
             wchar_t saved[MAX_PATH];
             GetEnvironmentVariableW(L"TEMP", saved, MAX_PATH);
             SetEnvironmentVariableW(L"TEMP", Wide(At("temp12")).c_str());
             SetEnvironmentVariableW(L"TMP", Wide(At("temp12")).c_str());
             std::vector<std::string> seen;
             const ActionRun run = RunScheduledActionUntil(plan, Program(), [&] {
                 for (const std::string& name : EntryNames(At("temp12")))
                     seen.push_back(name);
                 return false;
             });
             SetEnvironmentVariableW(L"TEMP", saved);
             SetEnvironmentVariableW(L"TMP", saved);
             EXPECT_EQ(run.exitCode, 0u) << FileBytes(horumina::ScheduleLogPath(plan));
             EXPECT_TRUE(seen.empty()) << seen.front();
             EXPECT_TRUE(Same(src, At("copy12")));
         }},
        {"13: the plan as it was read and checked is what runs: nobody changes it meanwhile",
         [&] {
             MakeFolders({At("plans13")});
             WriteFile(At("plans13\\a.txt"), "waiting\r\n");
             const std::string raw = "\"" + Utf8(SuiteFolder()) + "\\horumina_raw_output.exe\"";
             // A plan run as one file, which cmd reads from the disk as it goes.
             const std::string plan =
                 save(At("plans13"), "plan", "@echo off\r\n" + raw + " a.txt 3000\r\necho done\r\n");
             DWORD refused = 0;
             bool tried = false;
             const ULONGLONG started = GetTickCount64();
             const ActionRun run = RunScheduledActionUntil(plan, Program(), [&] {
                 if (tried || GetTickCount64() - started < 1500)
                     return false;
                 tried = true;
                 const HANDLE file = CreateFileW(Wide(plan).c_str(), GENERIC_WRITE,
                                                 FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                                 nullptr, OPEN_EXISTING, 0, nullptr);
                 refused = file == INVALID_HANDLE_VALUE ? GetLastError() : 0;
                 if (file != INVALID_HANDLE_VALUE)
                     CloseHandle(file);
                 return false;
             });
             EXPECT_TRUE(tried);
             EXPECT_EQ(refused, static_cast<DWORD>(ERROR_SHARING_VIOLATION))
                 << "the plan could be changed while it ran";
             EXPECT_EQ(run.exitCode, 0u) << FileBytes(horumina::ScheduleLogPath(plan));
         }},
        {"17: output that fills the log's room to a lead byte, its trail later",
         [&] {
             MakeFolders({At("cap17")});
             const std::string planPath = At("cap17\\plan.bat");
             // The log's first line, as the run writes it: the mark, the time
             // (19 characters), the plan's path.
             const std::size_t head =
                 Sjis(std::string(horumina::kScheduleLogMarker) + " 2026/12/14 22:00:00 " + planPath + "\r\n")
                     .size();
             const std::size_t room = horumina::kScheduleLogCapBytes - horumina::kScheduleLogTailBytes - head;
             // Lines that differ, as a copy's names do: output, not a loop.
             std::string text;
             for (int i = 0; text.size() + 32 < room; ++i)
                 text += "C:\\data\\file-" + std::to_string(i) + ".txt\r\n";
             text += std::string(room - 1 - text.size(), 'x') + "\x82";
             WriteFile(At("cap17\\a.txt"), text);
             WriteFile(At("cap17\\b.txt"), "\xA0 and more");
             // Each file's bytes as they are, the second half a second
             // later, so that the pipe hands them over in two pieces.
             const std::string raw = "\"" + Utf8(SuiteFolder()) + "\\horumina_raw_output.exe\"";
             const std::string plan =
                 save(At("cap17"), "plan", "@echo off\r\n" + raw + " a.txt\r\n" + raw + " b.txt 1000\r\n");
             ASSERT_EQ(plan, planPath);
             const Night done = night(plan);
             EXPECT_EQ(done.result, 0u);
             EXPECT_LE(done.log.size(), horumina::kScheduleLogCapBytes);
             EXPECT_NE(done.log.find(Sjis("に終わりました")), std::string::npos)
                 << "the run ended as it should";
         }},
    };
    std::printf("program: %s\n", Program().c_str());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const auto started = GetTickCount64();
        row.nights();
        std::printf("%-72s %6.1f s\n", row.what, static_cast<double>(GetTickCount64() - started) / 1000.0);
    }
}
