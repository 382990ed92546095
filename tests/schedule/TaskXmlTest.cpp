// The task's XML: written for every schedule and read back with an XML
// reader, against the task schema; the task's name; and reading back what
// the scheduler gives.

#include "schedule/RunMode.h"
#include "schedule/Schedule.h"
#include "schedule/TaskXml.h"
#include "support/MiniXml.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

using namespace horumina;
using testsupport::ReadXml;
using testsupport::XmlElement;
namespace fs = std::filesystem;

namespace {

TaskXmlInput input(TSchedule schedule)
{
    TaskXmlInput in;
    in.schedule = schedule;
    in.scriptPath = "C:\\Users\\taro\\Desktop\\backup.bat";
    in.programPath = "C:\\Program Files\\horumina\\horumina.exe";
    in.userId = "PC\\taro";
    in.year = 2026;
    in.month = 12;
    in.day = 3;
    return in;
}

TSchedule at(ScheduleKind kind, int hour, int minute, std::array<bool, 7> days = {})
{
    TSchedule s;
    s.kind = kind;
    s.hour = hour;
    s.minute = minute;
    s.weekdays = days;
    return s;
}

}  // namespace

TEST(TaskXml, TriggersReadBack)
{
    struct Case {
        const char* what;
        TSchedule schedule;
        std::vector<std::string> triggers;  // the trigger elements
        std::string start;                  // CalendarTrigger's StartBoundary
        std::string repeat;                 // the ScheduleBy element's children, joined
    };
    const Case cases[] = {
        {"daily at midnight",
         at(ScheduleKind::Daily, 0, 0),
         {"CalendarTrigger"},
         "2026-12-03T00:00:00",
         "ScheduleByDay:DaysInterval=1"},
        {"daily a minute before midnight",
         at(ScheduleKind::Daily, 23, 59),
         {"CalendarTrigger"},
         "2026-12-03T23:59:00",
         "ScheduleByDay:DaysInterval=1"},
        {"weekly on Monday, Wednesday and Friday",
         at(ScheduleKind::Weekly, 22, 5, {false, true, false, true, false, true, false}),
         {"CalendarTrigger"},
         "2026-12-03T22:05:00",
         "ScheduleByWeek:DaysOfWeek=Monday,Wednesday,Friday;WeeksInterval=1"},
        {"weekly on the week's two ends",
         at(ScheduleKind::Weekly, 7, 30, {true, false, false, false, false, false, true}),
         {"CalendarTrigger"},
         "2026-12-03T07:30:00",
         "ScheduleByWeek:DaysOfWeek=Sunday,Saturday;WeeksInterval=1"},
        {"every day of the week",
         at(ScheduleKind::Weekly, 12, 0, {true, true, true, true, true, true, true}),
         {"CalendarTrigger"},
         "2026-12-03T12:00:00",
         "ScheduleByWeek:DaysOfWeek=Sunday,Monday,Tuesday,Wednesday,Thursday,Friday,Saturday;WeeksInterval="
         "1"},
        {"at the user's logon", at(ScheduleKind::AtLogon, 3, 3), {"LogonTrigger"}, "", ""},
        {"never on its own", at(ScheduleKind::None, 22, 0), {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto task = ReadXml(TaskXml(input(c.schedule)));
        ASSERT_TRUE(task);
        const XmlElement* triggers = task->Child("Triggers");
        ASSERT_TRUE(triggers);
        EXPECT_EQ(triggers->ChildNames(), c.triggers);
        if (c.triggers.empty())
            continue;
        const XmlElement& trigger = *triggers->children.front();
        // Enabled by default; written, its place in the trigger is read two ways.
        EXPECT_EQ(trigger.Child("Enabled"), nullptr);
        if (c.schedule.kind == ScheduleKind::AtLogon) {
            // Only this user's logon, never anyone's.
            EXPECT_EQ(trigger.TextAt("UserId"), "PC\\taro");
            EXPECT_EQ(trigger.Child("StartBoundary"), nullptr);
            continue;
        }
        EXPECT_EQ(trigger.TextAt("StartBoundary"), c.start);
        std::string repeat;
        for (const auto& by : trigger.children) {
            if (!by->name.starts_with("ScheduleBy"))
                continue;
            repeat += by->name + ":";
            for (const auto& part : by->children) {
                repeat += (repeat.back() == ':' ? "" : ";") + part->name + "=";
                if (part->children.empty())
                    repeat += part->text;
                for (const auto& day : part->children)
                    repeat += (repeat.back() == '=' ? "" : ",") + day->name;
            }
        }
        EXPECT_EQ(repeat, c.repeat);
    }
}

TEST(TaskXml, SettingsAndPrincipal)
{
    struct Case {
        bool runWhenMissed;
        bool runOnBattery;
        const char* startWhenAvailable;
        const char* batteryFlags;  // DisallowStartIfOnBatteries, StopIfGoingOnBatteries
    };
    const Case cases[] = {
        {true, true, "true", "false"},
        {false, true, "false", "false"},
        {true, false, "true", "true"},
        {false, false, "false", "true"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("missed ") + (c.runWhenMissed ? "runs" : "skipped") + ", battery " +
                     (c.runOnBattery ? "runs" : "waits"));
        TSchedule s = at(ScheduleKind::Daily, 22, 0);
        s.runWhenMissed = c.runWhenMissed;
        s.runOnBattery = c.runOnBattery;
        const auto task = ReadXml(TaskXml(input(s)));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->attributes.at("xmlns"), "http://schemas.microsoft.com/windows/2004/02/mit/task");
        EXPECT_EQ(task->TextAt("Settings/StartWhenAvailable"), c.startWhenAvailable);
        EXPECT_EQ(task->TextAt("Settings/DisallowStartIfOnBatteries"), c.batteryFlags);
        EXPECT_EQ(task->TextAt("Settings/StopIfGoingOnBatteries"), c.batteryFlags);
        EXPECT_EQ(task->TextAt("Settings/MultipleInstancesPolicy"), "IgnoreNew");
        EXPECT_EQ(task->TextAt("Settings/ExecutionTimeLimit"), kTaskTimeLimit);
        EXPECT_EQ(task->TextAt("Settings/Enabled"), "true");
        // The signed-in user, only while signed in, with no more rights than theirs.
        EXPECT_EQ(task->TextAt("Principals/Principal/UserId"), "PC\\taro");
        EXPECT_EQ(task->TextAt("Principals/Principal/LogonType"), "InteractiveToken");
        EXPECT_EQ(task->TextAt("Principals/Principal/RunLevel"), "LeastPrivilege");
        EXPECT_EQ(task->At("Principals/Principal")->attributes.at("id"),
                  task->At("Actions")->attributes.at("Context"));
    }
    // The run's own limit comes first, so that it can still write why it
    // stopped: "PT6H" is the scheduler's.
    ASSERT_TRUE(kTaskTimeLimit.starts_with("PT") && kTaskTimeLimit.ends_with("H"));
    const int taskLimitSeconds = std::stoi(std::string(kTaskTimeLimit.substr(2))) * 3600;
    EXPECT_LT(kRunTimeLimitSeconds, taskLimitSeconds);
    EXPECT_GE(kRunTimeLimitSeconds, taskLimitSeconds - 15 * 60);
}

TEST(TaskXml, TheActionCarriesEveryPathAsItIs)
{
    const char* folders[] = {
        "C:\\Users\\taro\\Desktop",
        "D:\\a b & c ^ d ! (e) ; f , g = h",
        "D:\\<tag> \"'\" & &amp;",
        "E:\\日本語のフォルダ\\ﾊﾝｶｸｶﾀｶﾅ",
        "F:\\50%off\\%%\\a%b",
        "C:",  // the drive's root
    };
    for (const char* folder : folders) {
        SCOPED_TRACE(folder);
        TaskXmlInput in = input(at(ScheduleKind::Daily, 22, 0));
        in.scriptPath = std::string(folder) + "\\バックアップ & 2.bat";
        in.programPath = std::string(folder) + "\\horumina.exe";
        in.userId = "PC\\o'brien & <co>";
        const auto task = ReadXml(TaskXml(in));
        ASSERT_TRUE(task);
        EXPECT_EQ(task->TextAt("RegistrationInfo/Description"), in.scriptPath);
        EXPECT_EQ(task->TextAt("Actions/Exec/Command"), in.programPath);
        EXPECT_EQ(task->TextAt("RegistrationInfo/Source"), in.programPath);
        EXPECT_EQ(task->TextAt("Actions/Exec/Arguments"), "--scheduled-run \"" + in.scriptPath + "\"");
        EXPECT_EQ(task->TextAt("Actions/Exec/WorkingDirectory"),
                  std::string(folder) + (std::string(folder) == "C:" ? "\\" : ""));
        EXPECT_EQ(task->TextAt("Principals/Principal/UserId"), in.userId);
    }
}

TEST(TaskXml, RefusesWhatNoTaskCanHold)
{
    const TSchedule bad[] = {
        at(ScheduleKind::Daily, 24, 0), at(ScheduleKind::Daily, 0, 60),
        at(ScheduleKind::Weekly, -1, 0, {true}), at(ScheduleKind::Weekly, 22, 0),  // no day
    };
    for (const TSchedule& s : bad)
        EXPECT_THROW(TaskXml(input(s)), std::invalid_argument);
    TaskXmlInput in = input(at(ScheduleKind::Daily, 22, 0));
    in.scriptPath =
        "C:\\a\x01"
        "b.bat";
    EXPECT_THROW(TaskXml(in), std::invalid_argument);
    // What the scheduler would refuse: a task of no user, a path past its limit.
    in = input(at(ScheduleKind::Daily, 22, 0));
    in.userId.clear();
    EXPECT_THROW(TaskXml(in), std::invalid_argument);
    // The limit counts characters as Windows does: a Japanese name of three
    // UTF-8 bytes a character is just as long as an ASCII one.
    for (const char* character : {"f", "日"}) {
        SCOPED_TRACE(character);
        const auto folderOf = [&](std::size_t units) {
            std::string folder = "C:\\";
            for (std::size_t i = 3; i < units; ++i)
                folder += character;
            return folder;
        };
        in = input(at(ScheduleKind::Daily, 22, 0));
        in.programPath = folderOf(kTaskPathLimit);
        EXPECT_NO_THROW(TaskXml(in));
        in.programPath = folderOf(kTaskPathLimit + 1);
        EXPECT_THROW(TaskXml(in), std::invalid_argument);
        in = input(at(ScheduleKind::Daily, 22, 0));
        in.scriptPath = folderOf(kTaskPathLimit) + "\\x.bat";
        EXPECT_NO_THROW(TaskXml(in));
        in.scriptPath = folderOf(kTaskPathLimit + 1) + "\\x.bat";
        EXPECT_THROW(TaskXml(in), std::invalid_argument);
    }
}

TEST(Utf16Length, CountsAsWindowsDoes)
{
    std::string japanese100;
    for (int i = 0; i < 100; ++i)
        japanese100 += "予";
    struct Row {
        const char* name;
        std::string utf8;
        std::size_t units;
    };
    const Row rows[] = {
        {"nothing", "", 0},
        {"ASCII", "C:\\data\\backup.bat", 18},
        {"100 Japanese characters, 300 bytes", japanese100, 100},
        {"half-width kana, three bytes each", "ﾊﾝｶｸ", 4},
        {"past U+FFFF: four bytes, two units", "𠮷野家", 4},
    };
    for (const Row& row : rows)
        EXPECT_EQ(Utf16Length(row.utf8), row.units) << row.name;
    // A program in such a folder is no reason to refuse the task.
    TaskXmlInput in = input(at(ScheduleKind::Daily, 22, 0));
    in.programPath = "C:\\" + japanese100 + "\\horumina.exe";
    std::string xml;
    EXPECT_NO_THROW(xml = TaskXml(in));
    const auto task = ReadXml(xml);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->TextAt("Actions/Exec/Command"), in.programPath);
}

TEST(TaskXml, TheLastDayOfTheYearIsADay)
{
    TaskXmlInput in = input(at(ScheduleKind::Daily, 22, 0));
    in.month = 12;
    in.day = 31;
    const auto task = ReadXml(TaskXml(in));
    ASSERT_TRUE(task);
    EXPECT_EQ(task->TextAt("Triggers/CalendarTrigger/StartBoundary"), "2026-12-31T22:00:00");
}

// Checked against the task schema as its documentation gives it, by xmllint.
TEST(TaskXml, ValidAgainstTheTaskSchema)
{
#ifndef HORUMINA_XMLLINT
    GTEST_SKIP() << "xmllint is not installed";
#else
    testsupport::TemporaryFolder folder("schema");
    const std::vector<TSchedule> schedules = {
        at(ScheduleKind::None, 22, 0),
        at(ScheduleKind::Daily, 22, 0),
        at(ScheduleKind::Weekly, 6, 30, {false, true, false, true, false, true, false}),
        at(ScheduleKind::AtLogon, 22, 0),
    };
    for (const TSchedule& s : schedules) {
        std::string xml = TaskXml(input(s));
        // Declared as the UTF-16 it is handed over in; written here in UTF-8.
        const std::string declared = "encoding=\"UTF-16\"";
        ASSERT_NE(xml.find(declared), std::string::npos);
        xml.replace(xml.find(declared), declared.size(), "encoding=\"UTF-8\"");
        const std::string file = folder.text() + "/task.xml";
        testsupport::WriteFile(file, xml);
        const std::string command = std::string(HORUMINA_XMLLINT) + " --noout --schema \"" +
                                    HORUMINA_TASK_SCHEMA + "\" \"" + file + "\" 2>&1";
        FILE* pipe = popen(command.c_str(), "r");
        ASSERT_TRUE(pipe);
        std::string said;
        for (int c; (c = std::fgetc(pipe)) != EOF;)
            said += static_cast<char>(c);
        EXPECT_EQ(pclose(pipe), 0) << said << xml;
    }
#endif
}

TEST(TaskName, OneTaskPerFile)
{
    const std::string a = TaskName("C:\\Users\\taro\\backup.bat", "C:\\USERS\\TARO\\BACKUP.BAT");
    const std::string b = TaskName("D:\\work\\backup.bat", "D:\\WORK\\BACKUP.BAT");
    EXPECT_TRUE(a.starts_with("backup (")) << a;
    EXPECT_TRUE(b.starts_with("backup (")) << b;
    EXPECT_NE(a, b);
    // The same file, however its path was typed, is the same task.
    EXPECT_EQ(TaskName("c:\\users\\TARO\\Backup.BAT", "C:\\USERS\\TARO\\BACKUP.BAT"),
              "Backup" + a.substr(std::string("backup").size()));
    EXPECT_EQ(TaskName("/home/u/Desktop\\日次.bat", "x"), TaskName("/home/u/Desktop\\日次.bat", "x"));
    EXPECT_TRUE(TaskName("/home/u/Desktop\\日次.bat", "x").starts_with("日次 ("));
    // A Linux name may hold what a task name cannot.
    EXPECT_TRUE(TaskName("/tmp/a:b*c?.bat", "y").starts_with("a_b_c_ (")) << TaskName("/tmp/a:b*c?.bat", "y");
    // Two paths of the same characters in another order are two files.
    EXPECT_NE(TaskName("C:\\x.bat", "C:\\AB\\X.BAT"), TaskName("C:\\x.bat", "C:\\BA\\X.BAT"));
}

TEST(TaskName, NoBlankAtEitherEnd)
{
    struct Case {
        const char* path;
        const char* starts;
    };
    const Case cases[] = {
        {"C:\\data\\.bat", "_ ("},
        {"C:\\data\\ backup.bat", "backup ("},
        {"C:\\data\\backup .bat", "backup ("},
        {"C:\\data\\  .bat", "_ ("},
        {"C:\\data\\a b.bat", "a b ("},
    };
    for (const Case& c : cases) {
        const std::string name = TaskName(c.path, "C:\\DATA");
        EXPECT_TRUE(name.starts_with(c.starts)) << c.path << " -> \"" << name << '"';
        EXPECT_NE(name.front(), ' ') << c.path;
        EXPECT_NE(name.back(), ' ') << c.path;
    }
}

TEST(ScheduleOfTaskXml, ReadsBackWhatWasRegistered)
{
    std::vector<TSchedule> schedules = {
        at(ScheduleKind::Daily, 0, 0),
        at(ScheduleKind::Daily, 23, 59),
        at(ScheduleKind::Weekly, 6, 7, {false, true, false, true, false, true, false}),
        at(ScheduleKind::AtLogon, 22, 0),
    };
    TSchedule quiet = at(ScheduleKind::Daily, 1, 2);
    quiet.runWhenMissed = false;
    quiet.runOnBattery = false;
    schedules.push_back(quiet);
    for (TSchedule s : schedules) {
        SCOPED_TRACE(TaskXml(input(s)));
        if (s.kind == ScheduleKind::AtLogon) {
            // No time of its own: the window's stays.
            s.hour = 22;
            s.minute = 0;
        }
        EXPECT_EQ(ScheduleOfTaskXml(TaskXml(input(s))), s);
    }
    // As the system gives a task back: laid out, days written "<Monday />".
    const std::string system = R"(<?xml version="1.0" encoding="UTF-16"?>
<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">
  <Triggers>
    <CalendarTrigger>
      <StartBoundary>2026-12-03T21:30:00+09:00</StartBoundary>
      <ScheduleByWeek>
        <DaysOfWeek>
          <Monday />
          <Sunday />
        </DaysOfWeek>
        <WeeksInterval>1</WeeksInterval>
      </ScheduleByWeek>
    </CalendarTrigger>
  </Triggers>
  <Settings>
    <DisallowStartIfOnBatteries>true</DisallowStartIfOnBatteries>
    <StartWhenAvailable>true</StartWhenAvailable>
  </Settings>
</Task>)";
    TSchedule expected = at(ScheduleKind::Weekly, 21, 30, {true, true, false, false, false, false, false});
    expected.runOnBattery = false;
    EXPECT_EQ(ScheduleOfTaskXml(system), expected);
    // The flags left out, as the task format reads them: no run when missed,
    // no start on battery.
    TSchedule bare = at(ScheduleKind::Daily, 21, 30);
    bare.runWhenMissed = false;
    bare.runOnBattery = false;
    EXPECT_EQ(
        ScheduleOfTaskXml("<Task><Triggers><CalendarTrigger><StartBoundary>2026-12-03T21:30:00"
                          "</StartBoundary><ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>"
                          "</CalendarTrigger></Triggers><Settings /></Task>"),
        bare);
    // A time that is none is no schedule.
    EXPECT_EQ(ScheduleOfTaskXml("<Task><CalendarTrigger><StartBoundary>2026-12-03Tab:cd:00</StartBoundary>"
                                "<ScheduleByDay/></CalendarTrigger></Task>"),
              std::nullopt);
    // Wine keeps no trigger: the schedule is unknown, not "never".
    EXPECT_EQ(ScheduleOfTaskXml("<Task><Triggers /><Settings><StartWhenAvailable>true</StartWhenAvailable>"
                                "</Settings></Task>"),
              std::nullopt);
}

TEST(ProgramOfTaskXml, TheActionFirstThenTheSourceWhereTheSchedulerKeptNoAction)
{
    const std::string ours = TaskXml(input(at(ScheduleKind::Daily, 22, 0)));
    // How wine gives a task of ours back: no trigger, an empty action.
    const std::string wine = R"(<!-- Task definition created by Wine -->
<Task version="1.2" xmlns="http://schemas.microsoft.com/windows/2004/02/mit/task">
  <RegistrationInfo>
    <Source>D:\ツール &amp; 試験!\horumina.exe</Source>
    <Description>C:\a\backup.bat</Description>
  </RegistrationInfo>
  <Triggers/>
  <Principals/>
  <Settings>
    <StartWhenAvailable>true</StartWhenAvailable>
  </Settings>
  <Actions>
    <Exec/>
  </Actions>
</Task>)";
    struct Row {
        const char* name;
        std::string xml;
        std::optional<std::string> program;
        bool triggers;
    };
    const Row rows[] = {
        {"as registered", ours, "C:\\Program Files\\horumina\\horumina.exe", true},
        {"as wine keeps it", wine, "D:\\ツール & 試験!\\horumina.exe", false},
        {"registered before the source was written",
         "<Task><Triggers><LogonTrigger/></Triggers><Actions><Exec><Command>E:\\old\\horumina.exe</Command>"
         "</Exec></Actions></Task>",
         "E:\\old\\horumina.exe", true},
        {"its action changed by hand in the task scheduler",
         "<Task><RegistrationInfo><Source>E:\\a\\horumina.exe</Source></RegistrationInfo><Triggers>"
         "<CalendarTrigger/></Triggers><Actions><Exec><Command>E:\\b\\horumina.exe</Command></Exec></Actions>"
         "</Task>",
         "E:\\b\\horumina.exe", true},
        {"neither", "<Task><Triggers /><Actions><Exec><Command></Command></Exec></Actions></Task>",
         std::nullopt, false},
        {"no trigger, laid out as the scheduler gives a task back",
         "<Task>\r\n  <Triggers>\r\n  \t\r\n  </Triggers>\r\n  <Actions>\r\n    <Exec>\r\n"
         "      <Command>E:\\a\\horumina.exe</Command>\r\n    </Exec>\r\n  </Actions>\r\n</Task>",
         "E:\\a\\horumina.exe", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(ProgramOfTaskXml(row.xml), row.program);
        EXPECT_EQ(TaskXmlHasTriggers(row.xml), row.triggers);
    }
}
