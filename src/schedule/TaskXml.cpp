#include "schedule/TaskXml.h"

#include "schedule/RunMode.h"
#include "script/ScriptFile.h"

#include <cstdint>
#include <cstdio>
#include <stdexcept>

namespace horumina {

namespace {

std::string escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 && c != '\t')
            throw std::invalid_argument("a control character has no place in the task's XML");
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&apos;"; break;
        default: out += c;
        }
    }
    return out;
}

// Built forward, by appending: GCC 12 sees a false overlap (-Wrestrict) in
// the insert that "<" + std::string(name) makes.
std::string element(std::string_view name, std::string_view text)
{
    std::string out(1, '<');
    out += name;
    out += '>';
    out += escaped(text);
    out += "</";
    out += name;
    out += '>';
    return out;
}

std::string twoDigits(int n)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", n);
    return text;
}

std::string startBoundary(const TaskXmlInput& in)
{
    const TSchedule& s = in.schedule;
    if (s.hour < 0 || s.hour > 23 || s.minute < 0 || s.minute > 59)
        throw std::invalid_argument("no such time of day");
    if (in.year < 1000 || in.year > 9999 || in.month < 1 || in.month > 12 || in.day < 1 || in.day > 31)
        throw std::invalid_argument("no such day");
    return std::to_string(in.year) + "-" + twoDigits(in.month) + "-" + twoDigits(in.day) + "T" +
           twoDigits(s.hour) + ":" + twoDigits(s.minute) + ":00";
}

constexpr const char* kDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                      "Thursday", "Friday", "Saturday"};

// A trigger is enabled unless it says otherwise; the documentation places
// its Enabled once before and once after the boundaries, so none is written.
std::string triggers(const TaskXmlInput& in)
{
    const TSchedule& s = in.schedule;
    switch (s.kind) {
    case ScheduleKind::None: return "<Triggers/>";
    case ScheduleKind::AtLogon:
        return "<Triggers><LogonTrigger>" + element("UserId", in.userId) + "</LogonTrigger></Triggers>";
    case ScheduleKind::Daily:
        return "<Triggers><CalendarTrigger>" + element("StartBoundary", startBoundary(in)) +
               "<ScheduleByDay><DaysInterval>1</DaysInterval></ScheduleByDay>"
               "</CalendarTrigger></Triggers>";
    case ScheduleKind::Weekly: {
        std::string days;
        for (std::size_t d = 0; d < s.weekdays.size(); ++d)
            if (s.weekdays[d]) {
                days += '<';
                days += kDayNames[d];
                days += "/>";
            }
        if (days.empty())
            throw std::invalid_argument("a weekly run needs a day");
        return "<Triggers><CalendarTrigger>" + element("StartBoundary", startBoundary(in)) +
               "<ScheduleByWeek><DaysOfWeek>" + days +
               "</DaysOfWeek><WeeksInterval>1</WeeksInterval></ScheduleByWeek></CalendarTrigger></Triggers>";
    }
    }
    throw std::invalid_argument("no such schedule");
}

// The action's path, refused where the scheduler would refuse it.
std::string actionPath(std::string_view name, std::string_view path)
{
    if (path.empty() || Utf16Length(path) > kTaskPathLimit)
        throw std::invalid_argument("no task holds such a path");
    return element(name, path);
}

std::string flag(bool on)
{
    return on ? "true" : "false";
}

// The text of the first element of that name, its entities read; none when
// there is no such element. Enough for reading back a task of ours.
std::optional<std::string> elementText(std::string_view xml, std::string_view name)
{
    std::string open(1, '<');  // built forward: GCC 12 warns of a false overlap in "<" + name
    open += name;
    for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at + 1)) {
        const std::size_t after = at + open.size();
        if (after >= xml.size() || (xml[after] != '>' && xml[after] != ' ' && xml[after] != '/'))
            continue;
        const std::size_t tagEnd = xml.find('>', after);
        if (tagEnd == std::string_view::npos)
            return std::nullopt;
        if (xml[tagEnd - 1] == '/')
            return std::string();
        std::string closeTag = "</";
        closeTag += name;
        closeTag += '>';
        const std::size_t close = xml.find(closeTag, tagEnd);
        if (close == std::string_view::npos)
            return std::nullopt;
        std::string text;
        const std::string_view raw = xml.substr(tagEnd + 1, close - tagEnd - 1);
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '&') {
                text += raw[i];
                continue;
            }
            static const std::pair<std::string_view, char> kEntities[] = {
                {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool known = false;
            for (const auto& [entity, c] : kEntities)
                if (raw.substr(i).starts_with(entity)) {
                    text += c;
                    i += entity.size() - 1;
                    known = true;
                    break;
                }
            if (!known)
                text += raw[i];
        }
        return text;
    }
    return std::nullopt;
}

}  // namespace

std::size_t Utf16Length(std::string_view utf8)
{
    std::size_t units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte & 0xC0) != 0x80)
            ++units;  // a character's first byte
        if (byte >= 0xF0)
            ++units;  // past U+FFFF: two units
    }
    return units;
}

std::string TaskArguments(std::string_view scriptPath)
{
    return std::string(kScheduledRunSwitch) + " \"" + std::string(scriptPath) + "\"";
}

std::string TaskWorkingFolder(std::string_view scriptPath)
{
    const std::size_t cut = scriptPath.find_last_of("\\/");
    if (cut == std::string_view::npos)
        return {};
    std::string folder(scriptPath.substr(0, cut));
    if (folder.empty() || folder.back() == ':')
        folder += scriptPath[cut];
    return folder;
}

std::string TaskXml(const TaskXmlInput& in)
{
    const TSchedule& s = in.schedule;
    if (in.userId.empty())
        throw std::invalid_argument("a task runs as a user");
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\r\n"
        "<Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">";
    // The program also as the task's source: a scheduler that keeps no action
    // (wine) still tells which program registered the task.
    xml += "<RegistrationInfo>" + element("Source", in.programPath) + element("Description", in.scriptPath) +
           "</RegistrationInfo>";
    xml += triggers(in);
    xml +=
        "<Principals><Principal id=\"Author\">" + element("UserId", in.userId) +
        "<LogonType>InteractiveToken</LogonType><RunLevel>LeastPrivilege</RunLevel></Principal></Principals>";
    xml += "<Settings><MultipleInstancesPolicy>IgnoreNew</MultipleInstancesPolicy>";
    xml += "<DisallowStartIfOnBatteries>" + flag(!s.runOnBattery) + "</DisallowStartIfOnBatteries>";
    xml += "<StopIfGoingOnBatteries>" + flag(!s.runOnBattery) + "</StopIfGoingOnBatteries>";
    xml += "<StartWhenAvailable>" + flag(s.runWhenMissed) + "</StartWhenAvailable>";
    xml += element("ExecutionTimeLimit", kTaskTimeLimit);
    xml += "<Enabled>true</Enabled></Settings>";
    xml += "<Actions Context=\"Author\"><Exec>" + actionPath("Command", in.programPath) +
           element("Arguments", TaskArguments(in.scriptPath)) +
           actionPath("WorkingDirectory", TaskWorkingFolder(in.scriptPath)) + "</Exec></Actions>";
    xml += "</Task>\r\n";
    return xml;
}

std::string TaskName(std::string_view scriptPath, std::string_view identity)
{
    std::string name(WithoutBatchExtension(scriptPath.substr(scriptPath.find_last_of("\\/") + 1)));
    for (char& c : name)
        if (std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos ||
            static_cast<unsigned char>(c) < 0x20)
            c = '_';
    // A task's name may not begin or end with a blank.
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    name.erase(0, name.find_first_not_of(' '));
    if (name.empty())
        name += '_';  // not name = "_": GCC 12 warns of a false overlap
    // FNV-1a, 64 bits: the same everywhere, with no table to carry.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : identity) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001b3ULL;
    }
    char hex[24];
    std::snprintf(hex, sizeof hex, "%016llX", static_cast<unsigned long long>(hash));
    return name + " (" + hex + ")";
}

std::optional<TSchedule> ScheduleOfTaskXml(std::string_view xml)
{
    TSchedule schedule;
    if (elementText(xml, "LogonTrigger")) {
        schedule.kind = ScheduleKind::AtLogon;
    } else if (elementText(xml, "CalendarTrigger")) {
        const std::optional<std::string> start = elementText(xml, "StartBoundary");
        // "2026-12-13T22:00:00", perhaps with a zone after it.
        const auto digits = [&](std::size_t at) {
            const char a = (*start)[at], b = (*start)[at + 1];
            return a >= '0' && a <= '9' && b >= '0' && b <= '9' ? (a - '0') * 10 + (b - '0') : -1;
        };
        if (!start || start->size() < 16 || (*start)[10] != 'T' || (*start)[13] != ':')
            return std::nullopt;
        schedule.hour = digits(11);
        schedule.minute = digits(14);
        if (schedule.hour < 0 || schedule.hour > 23 || schedule.minute < 0 || schedule.minute > 59)
            return std::nullopt;
        if (elementText(xml, "ScheduleByWeek")) {
            schedule.kind = ScheduleKind::Weekly;
            for (std::size_t d = 0; d < 7; ++d)
                schedule.weekdays[d] = elementText(xml, kDayNames[d]).has_value();
        } else if (elementText(xml, "ScheduleByDay")) {
            schedule.kind = ScheduleKind::Daily;
        } else {
            return std::nullopt;
        }
    } else {
        // The scheduler kept no trigger that it gives back (wine keeps none).
        return std::nullopt;
    }
    schedule.runWhenMissed = elementText(xml, "StartWhenAvailable").value_or("false") == "true";
    // Both battery flags are written together; the one that keeps a run from
    // starting decides.
    schedule.runOnBattery = elementText(xml, "DisallowStartIfOnBatteries").value_or("true") != "true";
    return schedule;
}

bool TaskXmlHasTriggers(std::string_view xml)
{
    const std::optional<std::string> triggers = elementText(xml, "Triggers");
    return triggers && triggers->find('<') != std::string::npos;
}

std::optional<std::string> ProgramOfTaskXml(std::string_view xml)
{
    for (const char* element : {"Command", "Source"})
        if (std::optional<std::string> program = elementText(xml, element); program && !program->empty())
            return program;
    return std::nullopt;
}

}  // namespace horumina
