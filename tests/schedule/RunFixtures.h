#pragma once
// The suites' plans and their run: a fresh folder with the plan, its log and
// the user's own folder for the run's files, run by sh through the run's
// system with the suites' stand-ins in it (there is no cmd here).
#ifndef _WIN32

#include "platform/Text.h"
#include "schedule/ScheduledRun.h"
#include "support/StandInRunSystem.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace runfixture {

using namespace horumina;
namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The log's own lines are in code page 932, as XCOPY's.
inline std::string sjis(std::string_view utf8)
{
    return platform::EncodeCp932(utf8).bytes;
}

class ScheduledRunTest : public testsupport::FreshFolderTest {
protected:
    ScheduledRunTest() : system((dir / "own").string())
    {
        fs::create_directories(dir / "own");
        // The program a task would start, in a folder of the test's own.
        fs::create_directories(dir / "program");
        testsupport::WriteFile((dir / "program/horumina.exe").string(), "MZ");
        system.programFiles = {(dir / "program/horumina.exe").string(), (dir / "program").string()};
    }

    std::string plan(const std::string& body)
    {
        const std::string path = (dir / "plan.bat").string();
        testsupport::WriteFile(path, body);
        return path;
    }

    std::string log() const { return testsupport::FileBytes((dir / "plan.log").string()); }

    RunReport run(const std::string& path, RunLimits limits)
    {
        const auto started = std::chrono::steady_clock::now();
        RunReport report = RunScheduledPlan(path, system, limits);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
        return report;
    }

    static RunLimits small()
    {
        RunLimits limits;
        limits.logCapBytes = 256 << 10;
        limits.timeLimit = 20s;
        limits.afterExit = 300ms;
        return limits;
    }

    double seconds = 0;
    testsupport::StandInRunSystem system;
};

// Plans the window writes run entry by entry. XCOPY here is a stand-in on
// PATH (sh reads each one-line batch file): it copies as /S does, keeping
// times, with /D only files newer than their copies, and says what it
// copied; a source whose name holds "ask" asks forever, one holding "quiet"
// copies nothing and still ends with 0 (as XCOPY does with /C when every
// copy fails), one holding "interrupted" copies and ends with 2, and one
// that is missing ends with 4. With HORUMINA_TEST_CUT set, a file whose
// name holds "big" is copied in part and the copy then hangs.
class EntryRunTest : public ScheduledRunTest {
protected:
    void SetUp() override
    {
        const fs::path bin = dir / "bin";
        fs::create_directories(bin);
        testsupport::WriteFile((bin / "XCOPY").string(), R"sh(#!/bin/sh
src=$1 dst=$2
shift 2
since=0
for switch in "$@"; do case $switch in /D*|/d*) since=1 ;; esac; done
echo "COPYCMD=[$COPYCMD]"
case $src in *ask*) while :; do echo "Overwrite $dst/a.txt (Yes/No/All)?"; done ;; esac
[ -e "$src" ] || { echo "File not found - $src"; exit 4; }
case $src in *quiet*) echo "0 File(s) copied"; exit 0 ;; esac
mkdir -p "$dst" || exit 5
cd "$src" || exit 4
find . -type f | sort | while read -r name; do
  copy=$dst/$name
  # /D: only a file newer than its copy.
  if [ $since = 1 ] && [ -e "$copy" ] && ! [ "$name" -nt "$copy" ]; then continue; fi
  mkdir -p "$(dirname "$copy")"
  # Cut short on the way: part of the file, then nothing more.
  case $name in *big*) if [ -n "$HORUMINA_TEST_CUT" ]; then head -c 3 "$name" > "$copy"; echo "$name"; exec sleep 5; fi ;; esac
  cp -p "$name" "$copy" || exit 5
  echo "$name"
done
echo "$(find . -type f | wc -l) File(s) copied"
case $src in *interrupted*) exit 2 ;; esac
)sh");
        fs::permissions(bin / "XCOPY", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        ::setenv("PATH", (bin.string() + ":" + savedPath_).c_str(), 1);
    }
    void TearDown() override { ::setenv("PATH", savedPath_.c_str(), 1); }

    // A plan as the window writes it: one XCOPY line per pair, CR LF.
    std::string windowPlan(const std::vector<std::pair<std::string, std::string>>& pairs,
                           const std::string& switches = " /D /C /S /I")
    {
        std::string text;
        for (const auto& [from, to] : pairs)
            text += "XCOPY \"" + from + "\" \"" + to + "\"" + switches + "\r\n";
        return plan(text);
    }

    std::string folderWith(const std::string& name, int files, const std::string& fileName = "")
    {
        const fs::path folder = dir / name;
        for (int i = 0; i < files; ++i) {
            const fs::path file = folder / ("d" + std::to_string(i / 50)) /
                                  (fileName.empty() ? "file-" + std::to_string(i) + ".txt" : fileName);
            fs::create_directories(file.parent_path());
            testsupport::WriteFile(file.string(), "content " + std::to_string(i));
        }
        fs::create_directories(folder);
        return folder.string();
    }

    RunReport runEntries(const std::string& path, RunLimits limits = small())
    {
        return RunScheduledPlan(path, system, limits);
    }

    std::vector<platform::RunNotice>& notices = system.notices;

private:
    std::string savedPath_;
};

}  // namespace runfixture

#endif
