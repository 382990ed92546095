// An entry's paths as XCOPY meets them in a scheduled run, and the names a
// pattern surely takes.

#include "schedule/RunPaths.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace horumina;

TEST(ResolveRunPath, WhereXcopyLooks)
{
    const std::map<std::string, std::string> environment = {
        {"DATA", "E:\\data"}, {"=E:", "E:\\work\\today"}, {"HOME", "/home/u"}};
    const auto variable = [&](std::string_view name) -> std::optional<std::string> {
        const auto found = environment.find(std::string(name));
        return found == environment.end() ? std::nullopt : std::optional<std::string>(found->second);
    };
    struct Case {
        const char* line;
        const char* folder;
        bool pattern;
        const char* path;
        const char* wildcard;
        bool followed;
    };
    const Case cases[] = {
        {"C:\\data\\a.txt", "C:\\plans", true, "C:\\data\\a.txt", "", true},
        {"C:\\data\\", "C:\\plans", true, "C:\\data", "", true},
        {"C:\\", "C:\\plans", true, "C:\\", "", true},
        {"\\\\server\\share\\x", "C:\\plans", true, "\\\\server\\share\\x", "", true},
        {"%DATA%\\x", "C:\\plans", true, "E:\\data\\x", "", true},
        {"50%%off", "C:\\plans", true, "C:\\plans\\50%off", "", true},
        {"data\\x", "C:\\plans", true, "C:\\plans\\data\\x", "", true},
        // A drive alone: where cmd stands on it. On the plan's own drive
        // that is the plan's folder; on another, where cmd last stood there
        // ("=E:"), else its root.
        {"U:", "C:\\plans", false, "U:\\", "", true},
        {"u:backup", "C:\\plans", false, "U:\\backup", "", true},
        {"C:sub", "C:\\plans", false, "C:\\plans\\sub", "", true},
        {"E:", "C:\\plans", false, "E:\\work\\today", "", true},
        // From the root of the drive cmd stands on.
        {"\\data\\x", "D:\\plans", true, "D:\\data\\x", "", true},
        {"/data/x", "D:\\plans", true, "D:/data/x", "", true},
        // A pattern in the last name of a source: matched in its folder.
        {"C:\\data\\*.txt", "C:\\plans", true, "C:\\data", "*.txt", true},
        {"C:\\*.txt", "C:\\plans", true, "C:\\", "*.txt", true},
        {"report?.xls", "C:\\plans", true, "C:\\plans", "report?.xls", true},
        // Where XCOPY looks cannot be told: judged by its exit code.
        {"C:\\*\\a.txt", "C:\\plans", true, "C:\\*\\a.txt", "", false},
        {"D:\\backup\\*", "C:\\plans", false, "D:\\backup\\*", "", false},
        {"data", "\\\\server\\share\\plans", true, "\\\\server\\share\\plans\\data", "", false},
        {"\\data", "\\\\server\\share\\plans", true, "\\data", "", false},
        // POSIX (the suites): "/" begins a path in full.
        {"/tmp/x/src", "/tmp/x", true, "/tmp/x/src", "", true},
        {"src", "/tmp/x", true, "/tmp/x/src", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line) + " in " + c.folder);
        const RunPath run = ResolveRunPath(c.line, c.folder, variable, c.pattern);
        EXPECT_EQ(run.path, c.path);
        EXPECT_EQ(run.pattern, c.wildcard);
        EXPECT_EQ(run.followed, c.followed);
    }
}

TEST(MatchesPattern, OnlyWhatXcopySurelyTakes)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    const Case cases[] = {
        {"a.txt", "*.txt", true},
        {"A.TXT", "*.txt", true},
        {"a.txt.bak", "*.txt", false},
        {".txt", "*.txt", true},
        {"report1.xls", "report?.xls", true},
        {"report.xls", "report?.xls", false},  // Windows may take it; a file it may leave is not demanded
        {"report12.xls", "report?.xls", false},
        {"anything", "*", true},
        {"a.b.c", "*.*", true},
        {"abc", "a*c", true},
        {"ac", "a*c", true},
        {"ab", "a*c", false},
        {"日記.txt", "*.txt", true},
        {"aXbXc", "a*b*c", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches) << c.name << " ~ " << c.pattern;
}
