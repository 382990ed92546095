// The batch file proven by running it: pairs of paths from a seeded
// generator of names that Windows allows, each source made on disk, passed
// through 選択決定 as the window passes it, written as 作成 writes it, run by
// the system's cmd.exe; then every copy compared with its source byte for
// byte, and every refusal with its message. Many pairs share one batch file,
// so that cmd starts a few times, not hundreds.

#include "errors/Errors.h"
#include "platform/Text.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLog.h"
#include "script/CopyOptions.h"
#include "script/PathCharacters.h"
#include "script/ScriptComposer.h"
#include "script/ScriptFile.h"
#include "support/TestSupport.h"
#include "windows/CmdRun.h"
#include "windows/RoundTripPairs.h"
#include "windows/ScheduledAction.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

using namespace testsupport;
using roundtrip::Outcome;
using roundtrip::Pair;

namespace {

// Fixed, so that a failure comes back the same on the next run.
constexpr std::uint32_t kSeed = 20240521;
constexpr int kPairs = 480;
constexpr std::size_t kPairsPerBatchFile = 10;  // a pair that hangs cmd costs only its batch file

// Long paths are made and read past MAX_PATH, as a user's other tools would.
std::wstring Long(const std::string& utf8Path)
{
    return L"\\\\?\\" + Wide(utf8Path);
}

// The helpers of the support layer go through MAX_PATH callers; the trees
// here reach past it, so they are read and removed by "\\?\" paths.
bool IsDirectory(const std::string& utf8Path)
{
    const DWORD a = GetFileAttributesW(Wide(utf8Path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string Contents(const std::string& utf8Path)
{
    const HANDLE f = CreateFileW(Wide(utf8Path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return "<missing>";
    std::string out;
    char buffer[4096];
    DWORD n = 0;
    while (ReadFile(f, buffer, sizeof buffer, &n, nullptr) && n > 0)
        out.append(buffer, n);
    CloseHandle(f);
    return out;
}

// The names in a folder, "." and ".." left out.
std::vector<std::string> Names(const std::string& utf8Folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAW data;
    const HANDLE h = FindFirstFileW((Wide(utf8Folder) + L"\\*").c_str(), &data);
    if (h == INVALID_HANDLE_VALUE)
        return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..")
            names.push_back(Utf8(name));
    } while (FindNextFileW(h, &data));
    FindClose(h);
    return names;
}

void RemoveTree(const std::wstring& path)
{
    WIN32_FIND_DATAW data;
    const HANDLE h = FindFirstFileW((path + L"\\*").c_str(), &data);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = data.cFileName;
            if (name == L"." || name == L"..")
                continue;
            const std::wstring child = path + L"\\" + name;
            SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                RemoveTree(child);
            else
                DeleteFileW(child.c_str());
        } while (FindNextFileW(h, &data));
        FindClose(h);
    }
    RemoveDirectoryW(path.c_str());
}

std::u16string Utf16(const std::string& utf8)
{
    const std::wstring w = Wide(utf8);
    return {w.begin(), w.end()};
}

// What the window's 選択決定 handler does with the two fields: the checks
// with the options as they stand, then the entry composed onto both texts.
// The composer only appends, so a refusal leaves both texts as they were.
bool PressSelect(std::string& script, std::string& summary, const std::string& source,
                 const std::string& destination, std::string& message)
{
    const horumina::TCopyOptions options = horumina::TCopyOptions::AtStart();
    try {
        horumina::CheckEntryPaths(Utf16(source), Utf16(destination), options);
        horumina::AddBackupEntry(script, summary, source, destination, options);
        return true;
    } catch (const horumina::Exception& e) {
        message = e.what();
        return false;
    }
}

// The refusal names what was wrong: the character by its code, or the limit
// (as this test counts it) and the path that passes it.
bool MessageFits(const Pair& pair, const std::string& message)
{
    using Side = horumina::EPathCharacterError::Path;
    const Side side = pair.refusedSource ? Side::Source : Side::Destination;
    switch (pair.outcome) {
    case Outcome::RefusedCharacter: {
        // DEL and the C1 controls are controls; the rest reorder the text.
        const auto kind = pair.refusedCharacter < 0xA0
                              ? horumina::EPathCharacterError::Kind::ControlCharacter
                              : horumina::EPathCharacterError::Kind::DirectionControl;
        return message.find(pair.refusedCode) != std::string::npos &&
               message == horumina::EPathCharacterError(side, kind, pair.refusedCharacter).what();
    }
    case Outcome::RefusedPath:
        return message == horumina::EPathLengthError(side, roundtrip::kLongestPath).what();
    case Outcome::RefusedLong: return message == horumina::ELineLengthError(roundtrip::kLongestLine).what();
    case Outcome::Copied: break;
    }
    return false;
}

void MakeFolders(const std::string& path)
{
    for (std::size_t at = path.find('\\', 3); at != std::string::npos; at = path.find('\\', at + 1))
        CreateDirectoryW(Long(path.substr(0, at)).c_str(), nullptr);
    CreateDirectoryW(Long(path).c_str(), nullptr);
}

bool Make(const roundtrip::Entry& e)
{
    if (e.folder) {
        MakeFolders(e.path);
        return IsDirectory("\\\\?\\" + e.path);
    }
    MakeFolders(e.path.substr(0, e.path.rfind('\\')));
    const HANDLE f = CreateFileW(Long(e.path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    DWORD n = 0;
    const bool written =
        WriteFile(f, e.bytes.data(), static_cast<DWORD>(e.bytes.size()), &n, nullptr) && n == e.bytes.size();
    CloseHandle(f);
    return written;
}

void List(const std::string& folder, const std::string& relative, roundtrip::Tree& tree)
{
    const std::string at = relative.empty() ? folder : folder + "\\" + relative;
    for (const std::string& name : Names("\\\\?\\" + at)) {
        const std::string path = relative.empty() ? name : relative + "\\" + name;
        if (IsDirectory("\\\\?\\" + folder + "\\" + path)) {
            tree.push_back({path, true, {}});
            List(folder, path, tree);
        } else {
            tree.push_back({path, false, Contents("\\\\?\\" + folder + "\\" + path)});
        }
    }
}

// What arrived at the pair's landing; of a shared drive root only the names
// that the pair puts there.
roundtrip::Tree Arrived(const Pair& pair)
{
    roundtrip::Tree tree;
    List(pair.landing, {}, tree);
    if (pair.sharedLanding)
        std::erase_if(tree, [&](const roundtrip::Entry& e) {
            const std::string top = e.path.substr(0, e.path.find('\\'));
            return std::none_of(pair.expected.begin(), pair.expected.end(), [&](const roundtrip::Entry& x) {
                return x.path.substr(0, x.path.find('\\')) == top;
            });
        });
    return tree;
}

std::string Shown(const std::string& path)
{
    return path.size() <= 160 ? path : path.substr(0, 100) + "…(" + std::to_string(path.size()) + " bytes)";
}

// Fresh drives: under wine, dosdevices links that CTest made before the run
// (HORUMINA_SCRATCH_DRIVES); on Windows, free letters mapped here.
class ScratchDrives {
public:
    explicit ScratchDrives(const std::string& work)
    {
        if (const char* listed = std::getenv("HORUMINA_SCRATCH_DRIVES")) {
            for (std::string_view rest = listed; rest.size() >= 2;
                 rest.remove_prefix(std::min<std::size_t>(3, rest.size())))
                if (IsDirectory(std::string(rest.substr(0, 2)) + "\\") &&
                    Names(std::string(rest.substr(0, 2))).empty())
                    drives_.emplace_back(rest.substr(0, 2));
            return;
        }
        if (UnderWine())
            return;
        for (wchar_t l = L'Z'; l > L'D' && drives_.size() < 4; --l) {
            if (GetLogicalDrives() & (1u << (l - L'A')))
                continue;
            const std::string folder = work + "\\drive-" + static_cast<char>(l);
            CreateDirectoryW(Wide(folder).c_str(), nullptr);
            const std::wstring device{l, L':'};
            if (DefineDosDeviceW(0, device.c_str(), Wide(folder).c_str())) {
                drives_.push_back(Utf8(device));
                mapped_.push_back(device);
            }
        }
    }
    ~ScratchDrives()
    {
        for (const std::string& d : drives_)
            for (const std::string& name : Names(d))
                if (IsDirectory(d + "\\" + name))
                    RemoveTree(Long(d + "\\" + name));
                else
                    DeleteFileW(Long(d + "\\" + name).c_str());
        for (const std::wstring& device : mapped_)
            DefineDosDeviceW(DDD_REMOVE_DEFINITION, device.c_str(), nullptr);
    }
    std::string Get(std::size_t i) const { return i < drives_.size() ? drives_[i] : std::string(); }

private:
    std::vector<std::string> drives_;
    std::vector<std::wstring> mapped_;
};

struct Figures {
    int tried = 0, copied = 0, refused = 0, mismatched = 0;
};

class RoundTrip : public FreshFolderTest {
protected:
    void TearDown() override
    {
        RemoveTree(Long(root));  // paths past MAX_PATH too
        if (!profileScratch.empty())
            RemoveTree(Long(profileScratch));
    }
    std::string profileScratch;
};

}  // namespace

TEST_F(RoundTrip, EveryPairIsCopiedExactlyOrRefusedWithItsMessage)
{
    if (GetACP() != 932) {
        if (std::getenv("HORUMINA_REQUIRE_CP932"))
            FAIL() << "the system code page is " << GetACP() << ", not 932: is the ja_JP.UTF-8 locale there?";
        GTEST_SKIP() << "the Japanese names need a system whose code page is 932";
    }
    roundtrip::Places places;
    places.work = root;
    wchar_t profile[MAX_PATH];
    if (const DWORD n = GetEnvironmentVariableW(L"USERPROFILE", profile, MAX_PATH); n > 0 && n < MAX_PATH) {
        places.profile = Utf8(profile);
        places.profileScratch =
            "horumina-rt-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(GetTickCount64());
        profileScratch = places.profile + "\\" + places.profileScratch;
    }
    const ScratchDrives drives(root);
    places.sourceDrive = drives.Get(0);
    places.shortDrive = drives.Get(1);
    places.landingDrive = drives.Get(2);
    places.rootFileDrive = drives.Get(3);

    // A crash of XCOPY ends that XCOPY, rather than wait for a debugger; cmd
    // and XCOPY inherit the mode.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    const roundtrip::Plan plan = roundtrip::MakePlan(kSeed, kPairs, places);
    for (const auto& [name, value] : plan.environment)
        ASSERT_TRUE(SetEnvironmentVariableW(Wide(name).c_str(), Wide(value).c_str()));
    for (const Pair& pair : plan.pairs)
        for (const roundtrip::Entry& e : pair.make)
            ASSERT_TRUE(Make(e)) << "#" << pair.id << " cannot make " << e.path << ": " << GetLastError();

    std::map<std::string, Figures> figures;
    std::string failures;
    const auto mismatch = [&](const Pair& pair, const std::string& why) {
        ++figures[pair.kind].mismatched;
        failures += "#" + std::to_string(pair.id) + " (" + pair.kind + ") " + Shown(pair.source) +
                    "  --->  " + Shown(pair.destination) + "\n    " + why + "\n";
    };

    for (std::size_t first = 0; first < plan.pairs.size(); first += kPairsPerBatchFile) {
        std::string script, summary;
        std::vector<const Pair*> run;
        for (std::size_t i = first; i < std::min(first + kPairsPerBatchFile, plan.pairs.size()); ++i) {
            const Pair& pair = plan.pairs[i];
            ++figures[pair.kind].tried;
            const std::string scriptBefore = script, summaryBefore = summary;
            std::string message;
            const bool added = PressSelect(script, summary, pair.source, pair.destination, message);
            if (pair.outcome == Outcome::Copied) {
                if (added)
                    run.push_back(&pair);
                else
                    mismatch(pair, "refused: " + message);
            } else if (added) {
                // Its line is left out: running it would prove nothing more.
                script = scriptBefore;
                summary = summaryBefore;
                mismatch(pair, "added, but must be refused");
            } else if (!MessageFits(pair, message)) {
                mismatch(pair, "refused with a message that does not name the reason: " + message);
            } else {
                ++figures[pair.kind].refused;
            }
        }
        if (run.empty())
            continue;

        const std::string name = "run" + std::to_string(first / kPairsPerBatchFile + 1);
        std::string trouble;
        try {
            horumina::WriteScriptFile(horumina::ComposeScriptPath(root, name),
                                      horumina::ScriptFileBytes(script));
        } catch (const horumina::Exception& e) {
            trouble = std::string("作成 failed: ") + e.what();
        }
        CmdRun cmd;
        // Scheduled: the lines (from 1) of the entries that the run judged failed.
        std::set<std::size_t> judgedFailed;
        const bool scheduled = std::getenv("HORUMINA_ROUND_TRIP_SCHEDULED") != nullptr;
        if (trouble.empty()) {
            if (scheduled) {
                // The same batch files run as a task runs them: through the
                // program's run mode, their output in the log beside them.
                const std::string script = root + "\\" + name + ".bat";
                const ActionRun action = RunScheduledAction(script, ScheduledRunHost(), 45000);
                cmd.finished = action.finished;
                cmd.exitCode = action.exitCode;
                cmd.output = action.problem + FileBytes(horumina::ScheduleLogPath(script));
                const std::string mark = horumina::platform::EncodeCp932("ホルミナ: 失敗 ").bytes;
                for (std::size_t at = cmd.output.find(mark); at != std::string::npos;
                     at = cmd.output.find(mark, at + 1))
                    judgedFailed.insert(std::strtoul(cmd.output.c_str() + at + mark.size(), nullptr, 10));
            } else {
                cmd = RunBatchFile(root, name + ".bat", 45000);
            }
            if (!cmd.finished)
                trouble =
                    "cmd did not finish; the end of what it printed:\n" +
                    cmd.output.substr(cmd.output.size() - std::min<std::size_t>(cmd.output.size(), 2000));
        }
        for (std::size_t line = 1; line <= run.size(); ++line) {
            const Pair* pair = run[line - 1];
            if (!trouble.empty()) {
                mismatch(*pair, trouble);
                continue;
            }
            const std::vector<std::string> differences =
                roundtrip::CompareTrees(pair->expected, Arrived(*pair));
            // The run's own verdict on each entry agrees with what arrived.
            if (scheduled && judgedFailed.contains(line) != !differences.empty()) {
                mismatch(*pair, differences.empty() ? "copied, yet the scheduled run says the entry failed"
                                                    : "not copied, yet the scheduled run says it succeeded");
                continue;
            }
            if (differences.empty()) {
                ++figures[pair->kind].copied;
                continue;
            }
            std::string why;
            for (std::size_t i = 0; i < differences.size() && i < 4; ++i)
                why += (i ? "; " : "") + Shown(differences[i]);
            mismatch(*pair, why);
        }
    }

    Figures all;
    std::printf("%-32s %6s %7s %8s %11s\n", "pairs", "tried", "copied", "refused", "mismatched");
    for (const std::string& kind : roundtrip::Kinds()) {
        const Figures& f = figures[kind];
        std::printf("%-32s %6d %7d %8d %11d\n", kind.c_str(), f.tried, f.copied, f.refused, f.mismatched);
        all.tried += f.tried, all.copied += f.copied, all.refused += f.refused,
            all.mismatched += f.mismatched;
    }
    const std::string total = "all (seed " + std::to_string(kSeed) + ")";
    std::printf("%-32s %6d %7d %8d %11d\n", total.c_str(), all.tried, all.copied, all.refused,
                all.mismatched);
    std::fflush(stdout);
    EXPECT_EQ(all.mismatched, 0) << failures;
}
