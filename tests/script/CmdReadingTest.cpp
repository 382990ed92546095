// What cmd reads from an XCOPY line: "%" as the start of a variable, and no
// more of a line than its limit; and the path limit that XCOPY honours.

#include "script/PathCharacters.h"
#include "script/ScriptComposer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace horumina;
namespace fs = std::filesystem;

namespace {

// A system on which `existing` exist and `variables` are set.
PathFacts factsOf(std::set<std::string> existing, std::set<std::string> variables)
{
    return {[existing](const std::string& path) { return existing.count(path) > 0; },
            [variables](std::string_view name) { return variables.count(std::string(name)) > 0; }};
}

std::u16string repeated(std::u16string_view text, int times)
{
    std::u16string out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

void setVariable(const char* name, const char* value)
{
#ifdef _WIN32
    SetEnvironmentVariableA(name, value);
#else
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
#endif
}

}  // namespace

// A "%" that is part of a name reaches cmd doubled; a reference to a variable
// stays one, unless the path as typed exists.
TEST(CmdReading, PercentIsDoubledUnlessItStartsAReference)
{
    struct Case {
        const char* path;
        std::set<std::string> existing, variables;
        const char* written;
    };
    const Case cases[] = {
        {"C:\\t\\50%off", {}, {}, "C:\\t\\50%%off"},
        {"C:\\t\\100%", {}, {"t"}, "C:\\t\\100%%"},
        {"%", {}, {}, "%%"},
        {"a%%b", {}, {""}, "a%%%%b"},  // no variable has an empty name
        {"%USERPROFILE%\\Documents", {}, {"USERPROFILE"}, "%USERPROFILE%\\Documents"},
        {"%NOSUCH%\\Documents", {}, {"USERPROFILE"}, "%%NOSUCH%%\\Documents"},
        // A folder named like a reference, picked where it exists, is a name.
        {"C:\\%USERPROFILE%", {"C:\\%USERPROFILE%"}, {"USERPROFILE"}, "C:\\%%USERPROFILE%%"},
        // After a "%" that starts no reference, the next one may.
        {"50%x%HOME%", {}, {"HOME"}, "50%%x%HOME%"},
        {"%HOME%%x", {}, {"HOME"}, "%HOME%%%x"},
        {"%HOME%%HOME%", {}, {"HOME"}, "%HOME%%HOME%"},
        // Texts that cmd reads as something else than a variable.
        {"%1x%", {}, {"1x"}, "%%1x%%"},
        {"%9x%", {}, {"9x"}, "%%9x%%"},
        {"%~dp0%", {}, {"~dp0"}, "%%~dp0%%"},
        {"%*x%", {}, {"*x"}, "%%*x%%"},
        {"%PATH:~0,3%", {}, {"PATH:~0,3", "PATH"}, "%%PATH:~0,3%%"},
        {"C:\\data", {}, {}, "C:\\data"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BatchPathText(c.path, factsOf(c.existing, c.variables)), c.written);
    }
}

// The script carries what cmd must read, the summary what the user typed.
TEST(CmdReading, TheSummaryShowsThePathsAsTyped)
{
    std::string script, summary;
    AddBackupEntry(script, summary, "%DOCS%\\50%off", "D:\\100%", TCopyOptions{}, factsOf({}, {"DOCS"}));
    EXPECT_EQ(script, "XCOPY \"%DOCS%\\50%%off\" \"D:\\100%%\"\r\n");
    EXPECT_EQ(summary, "%DOCS%\\50%off  --->  D:\\100%\r\n");
}

// What the system itself answers: a file that exists, and a variable of the
// process's environment, named in any case as cmd does.
TEST(CmdReading, TheSystemSaysWhatExistsAndWhichVariablesAreSet)
{
    const fs::path folder =
        fs::temp_directory_path() /
        ("horumina-cmd-" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
    fs::create_directories(folder / "%HORUMINA_CMD_TEST%");
    std::ofstream(folder / "50%off") << "x";
    const std::string base = folder.string() + static_cast<char>(fs::path::preferred_separator);
    setVariable("HORUMINA_CMD_TEST", "C:\\x");

    struct Case {
        std::string path, written;
    };
    const Case cases[] = {
        {base + "50%off", base + "50%%off"},
        {base + "%HORUMINA_CMD_TEST%", base + "%%HORUMINA_CMD_TEST%%"},
        {"%HORUMINA_CMD_TEST%\\50%off", "%HORUMINA_CMD_TEST%\\50%%off"},
        {"%horumina_cmd_test%\\a", "%horumina_cmd_test%\\a"},
        {"%HORUMINA_CMD_TEST_UNSET%\\a", "%%HORUMINA_CMD_TEST_UNSET%%\\a"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(BatchPathText(c.path), c.written);
    }
    setVariable("HORUMINA_CMD_TEST", nullptr);
    EXPECT_EQ(BatchPathText("%HORUMINA_CMD_TEST%\\a"), "%%HORUMINA_CMD_TEST%%\\a");
    fs::remove_all(folder);
}

// The line is counted as cmd counts it or more: a character outside ASCII
// and a "%" count twice, each ticked switch three. Below cmd's limit, a path
// past Windows' limit is refused for that.
TEST(CmdReading, LinesPastCmdsLimitAndPathsPastWindowsLimitAreRefused)
{
    enum class Refusal { None, Line, Source, Destination };
    struct Case {
        const char* name;
        std::u16string source, destination;
        TCopyOptions options;
        Refusal refusal;
    };
    TCopyOptions all;
    for (const CopyOption& option : kCopyOptions)
        all.*option.state = true;
    const std::u16string d = u"D:\\";
    const Case cases[] = {
        {"both at Windows' limit", u"C:\\" + std::u16string(256, u'x'), d + std::u16string(256, u'y'),
         TCopyOptions::AtStart(), Refusal::None},
        {"a source one past it", u"C:\\" + std::u16string(257, u'x'), d, TCopyOptions::AtStart(),
         Refusal::Source},
        {"a destination one past it", u"C:\\", d + std::u16string(257, u'y'), TCopyOptions{},
         Refusal::Destination},
        {"pairs at it, counted in UTF-16", u"C:\\" + repeated(u"\U0001F37A", 128), d, TCopyOptions{},
         Refusal::None},
        {"pairs past it", u"C:\\" + repeated(u"\U0001F37A", 129), d, TCopyOptions{}, Refusal::Source},
        // 11 + 8,165 + 3 + 12 = 8,191: cmd reads it whole.
        {"a line at cmd's limit", std::u16string(8165, u'x'), d, TCopyOptions::AtStart(), Refusal::Source},
        {"a line one past it", std::u16string(8166, u'x'), d, TCopyOptions::AtStart(), Refusal::Line},
        {"switches count", std::u16string(8165, u'x'), d, all, Refusal::Line},
        {"Japanese at the limit", std::u16string(4082, u'デ') + u"x", d, TCopyOptions::AtStart(),
         Refusal::Source},
        {"Japanese counts twice", std::u16string(4083, u'デ'), d, TCopyOptions::AtStart(), Refusal::Line},
        {"a percent sign counts twice", std::u16string(4083, u'%'), d, TCopyOptions::AtStart(),
         Refusal::Line},
        {"a tail that would run as a command", std::u16string(8300, u'x') + u" & echo INJECTED>C:\\p.txt", d,
         TCopyOptions::AtStart(), Refusal::Line},
        {"a pasted million characters", std::u16string(1000000, u'x'), d, TCopyOptions::AtStart(),
         Refusal::Line},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<Refusal> got = Refusal::None;
        try {
            CheckEntryPaths(c.source, c.destination, c.options);
        } catch (const ELineLengthError& e) {
            got = Refusal::Line;
            EXPECT_EQ(
                std::string(e.what()),
                "XCOPY の行が cmd で 1 行として読める長さ (8,191 文字) を超えるため、追加しませんでした");
        } catch (const EPathLengthError& e) {
            const bool source = std::string(e.what()).starts_with("バックアップ対象のパスが");
            got = source ? Refusal::Source : Refusal::Destination;
            EXPECT_EQ(std::string(e.what()),
                      std::string(source ? "バックアップ対象のパス" : "保存先のパス") +
                          "が Windows で扱えるパスの長さ (259 文字) を超えるため、追加しませんでした");
        }
        EXPECT_EQ(got, c.refusal);
    }
}
