// Who else may change what a scheduled run starts: the decision over
// descriptors written in SDDL, then real files of the prefix, read through
// the system's own calls.

#include "platform/WriteAccess.h"
#include "platform/win32/WriteAccessDecision.h"
#include "support/TestSupport.h"

#include <windows.h>

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

using namespace testsupport;
using horumina::platform::WriteAccess;
using horumina::platform::WriteAccessFinding;
namespace wa = horumina::platform;

namespace {

// The five rights a file entry can give to others; the rows that give full control of a file
// expect every one of them reported.
constexpr unsigned kEvery =
    wa::kWriteData | wa::kAppend | wa::kChangePermissions | wa::kTakeOwnership | wa::kDelete;
// Folders add kDeleteChildren, because the delete-child bit counts only on a folder:
// DeleteChildBitMeansNothingOnAFile expects Safe for the same entry that DeleteChildrenOfAFolder
// reports.
constexpr unsigned kEveryInFolder = kEvery | wa::kDeleteChildren;
// Owner and writer in the TrustedInstallerOwnsAndWrites and DriveRoot rows, both expected Safe, so
// the decision does not count this account among the others.
constexpr char kTrustedInstaller[] = "S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
// A user of another machine's domain: a SID that no account of the prefix has.
constexpr char kStranger[] = "S-1-5-21-1004336348-1177238915-682003330-1001";

// What SDDL cannot say under wine: its "D:NO_ACCESS_CONTROL" gives an empty
// DACL there, and it reads no entry types beyond allow and deny.
enum class Then {
    // The descriptor is decided exactly as the SDDL converts.
    AsWritten,
    NullDacl,            // the owner kept, the DACL made NULL
    FirstIsObjectEntry,  // the first entry's type made ACCESS_ALLOWED_OBJECT_ACE_TYPE
    FirstIsConditional,  // the first entry's type made its callback (conditional) kind
};

// One case of a table: the descriptor to build, how to alter it, and the finding expected of the
// decision (kind, who, rights).
struct DescriptorRow {
    // Also the test's name through the instantiation lambda, so it must be a valid test name and
    // unique within its table.
    const char* name;
    // Passed to DecideWriteAccess as the folder flag; it decides whether the delete-child bit
    // counts.
    bool folder;
    std::string sddl;  // "{U}" stands for this process's user
    WriteAccess kind;
    std::string who;  // OthersMayWrite: the account as the system names it
    // Compared through WriteRightWords, so a mismatch prints right names rather than bits; rows
    // expecting Safe or NotUnderstood leave it 0.
    unsigned rights = 0;
    Then then = Then::AsWritten;
};
// The test framework prints a parameter with this on failure; only the name is printed, not the
// fields.
void PrintTo(const DescriptorRow& row, std::ostream* out)
{
    *out << row.name;
}

// Replaces each "{U}" (3 characters) with this process's user SID in string form; each pass
// searches again from the start.
std::string WithUser(std::string sddl)
{
    const std::string user = wa::TokenUserSid();
    for (std::size_t at; (at = sddl.find("{U}")) != std::string::npos;)
        sddl.replace(at, 3, user);
    return sddl;
}

// Builds a descriptor from the row's SDDL, alters it as row.then asks, and decides it for a fixed
// path with the process's user as the user. By default counted is ~0u, so every right counts;
// WriteAccessAbove passes kRightsAbove instead. On a failure it records a test failure and returns
// a default finding.
WriteAccessFinding Decide(const DescriptorRow& row, unsigned counted = ~0u)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const std::wstring sddl = Wide(WithUser(row.sddl));
    // The descriptor is allocated for the caller and released with LocalFree on every path that
    // follows.
    if (!ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor,
                                                              nullptr)) {
        ADD_FAILURE() << "no descriptor from " << WithUser(row.sddl) << ": error " << GetLastError();
        return {};
    }
    // Built on the stack; it borrows the owner pointer from descriptor, so descriptor is freed
    // only after the decision.
    SECURITY_DESCRIPTOR withNullDacl;
    void* decided = descriptor;
    // A DACL that is present but NULL grants everyone everything, which wine's SDDL cannot
    // express. The rows expect "Everyone" with every right: kEveryInFolder for a folder.
    if (row.then == Then::NullDacl) {
        PSID owner = nullptr;
        BOOL defaulted = FALSE;
        GetSecurityDescriptorOwner(descriptor, &owner, &defaulted);
        InitializeSecurityDescriptor(&withNullDacl, SECURITY_DESCRIPTOR_REVISION);
        SetSecurityDescriptorOwner(&withNullDacl, owner, FALSE);
        SetSecurityDescriptorDacl(&withNullDacl, TRUE, nullptr, FALSE);
        decided = &withNullDacl;
    } else if (row.then != Then::AsWritten) {
        BOOL present = FALSE;
        BOOL defaulted = FALSE;
        PACL dacl = nullptr;
        void* first = nullptr;
        // Fails when there is no DACL or it has no first entry; every object or conditional row
        // starts its DACL with an entry.
        if (!GetSecurityDescriptorDacl(descriptor, &present, &dacl, &defaulted) || !dacl ||
            !GetAce(dacl, 0, &first)) {
            ADD_FAILURE() << "no first entry in " << WithUser(row.sddl);
            LocalFree(descriptor);
            return {};
        }
        // Only the type byte changes, and the entry keeps its plain layout. The rows expect an
        // object entry to give NotUnderstood, a callback allow to count as granting, and a
        // callback deny not to count as denying.
        auto* header = static_cast<ACE_HEADER*>(first);
        if (row.then == Then::FirstIsObjectEntry)
            header->AceType = ACCESS_ALLOWED_OBJECT_ACE_TYPE;
        else
            header->AceType = header->AceType == ACCESS_ALLOWED_ACE_TYPE ? ACCESS_ALLOWED_CALLBACK_ACE_TYPE
                                                                         : ACCESS_DENIED_CALLBACK_ACE_TYPE;
    }
    // The same SID that "{U}" expanded to, so the row's "{U}" entries and owner belong to the user
    // the decision is given.
    PSID user = nullptr;
    ConvertStringSidToSidW(Wide(wa::TokenUserSid()).c_str(), &user);
    WriteAccessFinding finding =
        wa::DecideWriteAccess("C:\\Tools\\horumina.exe", decided, user, row.folder, counted);
    LocalFree(user);
    LocalFree(descriptor);
    return finding;
}

// The owner is the user unless a row says otherwise; "D:P" keeps what a
// parent would pass on out of it.
const DescriptorRow kDescriptorRows[] = {
    // Trusted alone.
    {"UserAlone", false, "O:{U}D:P(A;;FA;;;{U})", WriteAccess::Safe, ""},
    {"UserAdministratorsSystem", true, "O:BAD:P(A;OICI;FA;;;{U})(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)",
     WriteAccess::Safe, ""},
    {"TrustedInstallerOwnsAndWrites", false,
     std::string("O:") + kTrustedInstaller + "D:P(A;;FA;;;" + kTrustedInstaller + ")(A;;0x1200a9;;;BU)",
     WriteAccess::Safe, ""},
    {"EmptyDaclLeavesOnlyTheOwner", false, "O:{U}D:P", WriteAccess::Safe, ""},
    // Others reading and running only.
    {"UsersReadAndRun", true, "O:{U}D:P(A;OICI;FA;;;{U})(A;OICI;0x1200a9;;;BU)", WriteAccess::Safe, ""},
    {"AuthenticatedUsersRead", false, "O:{U}D:P(A;;FA;;;{U})(A;;FR;;;AU)", WriteAccess::Safe, ""},
    {"EveryoneReadAndRun", false, "O:{U}D:P(A;;FA;;;{U})(A;;0x1200a9;;;WD)", WriteAccess::Safe, ""},
    {"WriteAttributesAndExtendedAttributes", false, "O:{U}D:P(A;;0x1201b9;;;BU)", WriteAccess::Safe, ""},
    // Others writing.
    {"UsersWrite", false, "O:{U}D:P(A;;FA;;;{U})(A;;FW;;;BU)", WriteAccess::OthersMayWrite, "BUILTIN\\Users",
     wa::kWriteData | wa::kAppend},
    {"AuthenticatedUsersModifyAFolderUnderTheRoot", true,
     "O:BAD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICIID;0x1301bf;;;AU)", WriteAccess::OthersMayWrite,
     "NT AUTHORITY\\Authenticated Users", wa::kWriteData | wa::kAppend | wa::kDelete},
    {"EveryoneFullControlOfAFolder", true, "O:{U}D:P(A;OICI;FA;;;WD)", WriteAccess::OthersMayWrite,
     "Everyone", kEveryInFolder},
    {"AddSubfoldersOnly", true, "O:{U}D:P(A;;0x1200ad;;;AU)", WriteAccess::OthersMayWrite,
     "NT AUTHORITY\\Authenticated Users", wa::kAppend},
    {"WriteDacOnly", false, "O:{U}D:P(A;;WD;;;BU)", WriteAccess::OthersMayWrite, "BUILTIN\\Users",
     wa::kChangePermissions},
    {"WriteOwnerOnly", false, "O:{U}D:P(A;;WO;;;BU)", WriteAccess::OthersMayWrite, "BUILTIN\\Users",
     wa::kTakeOwnership},
    {"DeleteOnly", false, "O:{U}D:P(A;;SD;;;BU)", WriteAccess::OthersMayWrite, "BUILTIN\\Users", wa::kDelete},
    {"DeleteChildrenOfAFolder", true, "O:{U}D:P(A;;0x120040;;;BU)", WriteAccess::OthersMayWrite,
     "BUILTIN\\Users", wa::kDeleteChildren},
    {"DeleteChildBitMeansNothingOnAFile", false, "O:{U}D:P(A;;0x120040;;;BU)", WriteAccess::Safe, ""},
    {"GenericWrite", false, "O:{U}D:P(A;;GW;;;BU)", WriteAccess::OthersMayWrite, "BUILTIN\\Users",
     wa::kWriteData | wa::kAppend},
    {"GenericAll", true, "O:{U}D:P(A;;GA;;;BU)", WriteAccess::OthersMayWrite, "BUILTIN\\Users",
     kEveryInFolder},
    {"AnAccountWithoutAName", false, std::string("O:{U}D:P(A;;FA;;;") + kStranger + ")",
     WriteAccess::OthersMayWrite, kStranger, kEvery},
    // Inheritance.
    {"InheritedAllow", false, "O:{U}D:(A;;FA;;;{U})(A;ID;FA;;;BU)", WriteAccess::OthersMayWrite,
     "BUILTIN\\Users", kEvery},
    {"InheritOnlyAllowIsForWhatTheFolderWillHold", true, "O:{U}D:P(A;;FA;;;{U})(A;OICIIO;FA;;;BU)",
     WriteAccess::Safe, ""},
    {"CreatorOwnerOnTheObjectMatchesNoOne", true, "O:{U}D:P(A;;FA;;;{U})(A;;FA;;;CO)(A;OICIIO;GA;;;CO)",
     WriteAccess::Safe, ""},
    {"OwnerRightsGrantOnlyTheTrustedOwner", false, "O:{U}D:P(A;;FA;;;OW)", WriteAccess::Safe, ""},
    // Deny entries.
    {"DenyForTheSameGroupFirst", false, "O:{U}D:P(D;;FW;;;BU)(A;;FW;;;BU)(A;;FA;;;{U})", WriteAccess::Safe,
     ""},
    {"DenyForEveryoneFirst", false, "O:{U}D:P(D;;0xd0116;;;WD)(A;;FA;;;AU)", WriteAccess::Safe, ""},
    {"DenyTakesOnlyItsOwnRights", false, "O:{U}D:P(D;;FW;;;BU)(A;;FA;;;BU)", WriteAccess::OthersMayWrite,
     "BUILTIN\\Users", wa::kChangePermissions | wa::kTakeOwnership | wa::kDelete},
    {"DenyAfterTheAllowComesTooLate", false, "O:{U}D:P(A;;FW;;;BU)(D;;FW;;;BU)", WriteAccess::OthersMayWrite,
     "BUILTIN\\Users", wa::kWriteData | wa::kAppend},
    {"DenyForAnotherGroupLeavesTheRest", false, "O:{U}D:P(D;;FW;;;BG)(A;;FW;;;BU)",
     WriteAccess::OthersMayWrite, "BUILTIN\\Users", wa::kWriteData | wa::kAppend},
    {"InheritOnlyDenyDoesNotApply", false, "O:{U}D:P(D;OICIIO;FW;;;BU)(A;;FW;;;BU)",
     WriteAccess::OthersMayWrite, "BUILTIN\\Users", wa::kWriteData | wa::kAppend},
    // Owner and DACL as a whole.
    {"GroupAsOwner", false, "O:BUD:P(A;;FA;;;{U})", WriteAccess::OthersMayWrite, "BUILTIN\\Users",
     wa::kOwner},
    {"AnotherUserAsOwner", false, std::string("O:") + kStranger + "D:P(A;;FA;;;{U})",
     WriteAccess::OthersMayWrite, kStranger, wa::kOwner},
    {"NullDacl", true, "O:{U}", WriteAccess::OthersMayWrite, "Everyone", kEveryInFolder, Then::NullDacl},
    {"NoDaclAtAll", false, "O:{U}", WriteAccess::OthersMayWrite, "Everyone", kEvery},
    {"ObjectEntryIsNotUnderstood", false, "O:{U}D:P(A;;FR;;;BA)(A;;FA;;;{U})", WriteAccess::NotUnderstood, "",
     0, Then::FirstIsObjectEntry},
    {"ConditionalAllowMayGrant", false, "O:{U}D:P(A;;FW;;;BU)", WriteAccess::OthersMayWrite, "BUILTIN\\Users",
     wa::kWriteData | wa::kAppend, Then::FirstIsConditional},
    {"ConditionalDenyMayNotHold", false, "O:{U}D:P(D;;FW;;;BU)(A;;FW;;;BU)", WriteAccess::OthersMayWrite,
     "BUILTIN\\Users", wa::kWriteData | wa::kAppend, Then::FirstIsConditional},
};

// Runs every row of kDescriptorRows through Decide with every right counted.
class WriteAccessDecision : public ::testing::TestWithParam<DescriptorRow> {};

TEST_P(WriteAccessDecision, DecidesAsTheSystemWouldGrant)
{
    const DescriptorRow& row = GetParam();
    // Every row that uses "{U}" needs the user's SID to build its descriptor.
    ASSERT_FALSE(wa::TokenUserSid().empty());
    const WriteAccessFinding finding = Decide(row);
    EXPECT_EQ(finding.kind, row.kind) << WithUser(row.sddl);
    // The decision must hand back the path it was given.
    EXPECT_EQ(finding.path, "C:\\Tools\\horumina.exe");
    EXPECT_EQ(finding.who, row.who);
    EXPECT_EQ(wa::WriteRightWords(finding.rights), wa::WriteRightWords(row.rights));
}

// Each case is named after its row, for example Sddl/WriteAccessDecision.NullDacl.
INSTANTIATE_TEST_SUITE_P(Sddl, WriteAccessDecision, ::testing::ValuesIn(kDescriptorRows),
                         [](const auto& info) { return std::string(info.param.name); });

// Folders above the program's: only what lets someone put another folder in
// the place of the one below counts.
const DescriptorRow kAboveRows[] = {
    // The root of a Windows drive: every signed-in user may add folders to it,
    // and what they add inherits Modify; none may take what is there away.
    {"DriveRoot", true,
     std::string("O:") + kTrustedInstaller +
         "D:PAI(A;;FA;;;BA)(A;OICIIO;GA;;;BA)(A;;FA;;;SY)(A;OICIIO;GA;;;SY)(A;OICI;0x1200a9;;;BU)(A;;LC;;;AU)"
         "(A;OICIIO;SDGXGWGR;;;AU)",
     WriteAccess::Safe, ""},
    {"UsersProfile", true, "O:{U}D:P(A;OICI;FA;;;SY)(A;OICI;FA;;;BA)(A;OICI;FA;;;{U})", WriteAccess::Safe,
     ""},
    {"AddingFilesAndFolders", true, "O:{U}D:P(A;OICI;0x1200af;;;BU)", WriteAccess::Safe, ""},
    {"ModifyInheritedUnderTheRoot", true, "O:BAD:(A;OICI;FA;;;BA)(A;OICI;FA;;;SY)(A;OICIID;0x1301bf;;;AU)",
     WriteAccess::OthersMayWrite, "NT AUTHORITY\\Authenticated Users", wa::kDelete},
    {"DeleteChildren", true, "O:{U}D:P(A;;0x120040;;;BU)", WriteAccess::OthersMayWrite, "BUILTIN\\Users",
     wa::kDeleteChildren},
    {"WriteDac", true, "O:{U}D:P(A;;WD;;;BU)", WriteAccess::OthersMayWrite, "BUILTIN\\Users",
     wa::kChangePermissions},
    {"AnotherOwner", true, "O:BUD:P(A;;FA;;;{U})", WriteAccess::OthersMayWrite, "BUILTIN\\Users", wa::kOwner},
    {"NullDacl", true, "O:{U}", WriteAccess::OthersMayWrite, "Everyone",
     wa::kDelete | wa::kDeleteChildren | wa::kChangePermissions | wa::kTakeOwnership, Then::NullDacl},
};

// The same descriptors judged as a folder above the program's folder, with only kRightsAbove
// counted.
class WriteAccessAbove : public ::testing::TestWithParam<DescriptorRow> {};

TEST_P(WriteAccessAbove, CountsOnlyWhatReplacesTheFolderBelow)
{
    const DescriptorRow& row = GetParam();
    // ModifyInheritedUnderTheRoot has the descriptor for which the table above reports write data,
    // append and delete; with kRightsAbove only kDelete is left. NullDacl keeps delete, delete
    // children, change permissions and take ownership, but not write data or append.
    const WriteAccessFinding finding = Decide(row, wa::kRightsAbove);
    EXPECT_EQ(finding.kind, row.kind) << WithUser(row.sddl);
    EXPECT_EQ(finding.who, row.who);
    EXPECT_EQ(wa::WriteRightWords(finding.rights), wa::WriteRightWords(row.rights));
}

INSTANTIATE_TEST_SUITE_P(Sddl, WriteAccessAbove, ::testing::ValuesIn(kAboveRows),
                         [](const auto& info) { return std::string(info.param.name); });

// FoldersAbove lists the folders nearest first, ending at the drive or share root. A trailing
// separator makes the path itself a folder that is not listed; forward slashes become backslashes;
// ".." is resolved; a drive root has nothing above it; a UNC path stops at the share root, written
// with a trailing backslash.
TEST(WriteAccessFoldersAbove, UpToTheRootOfTheDrive)
{
    const struct {
        const char* path;
        std::vector<std::string> above;
    } rows[] = {
        {"C:\\Tools\\horumina\\horumina.exe", {"C:\\Tools\\horumina", "C:\\Tools", "C:\\"}},
        {"C:\\Tools\\horumina\\", {"C:\\Tools", "C:\\"}},
        {"C:/Tools/horumina", {"C:\\Tools", "C:\\"}},
        {"C:\\Tools\\..\\Programs\\horumina.exe", {"C:\\Programs", "C:\\"}},
        {"C:\\", {}},
        {"\\\\server\\share\\plans\\backup.bat", {"\\\\server\\share\\plans", "\\\\server\\share\\"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(wa::FoldersAbove(row.path), row.above) << row.path;
}

// A descriptor as the system wrote it, for the report of a failed case.
std::string SddlOf(const std::string& path)
{
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    // Only the owner and DACL are requested, the same parts the conversion below writes out.
    if (GetNamedSecurityInfoW(Wide(path).c_str(), SE_FILE_OBJECT,
                              OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              nullptr, nullptr, &descriptor) != ERROR_SUCCESS)
        return "(unreadable)";
    wchar_t* text = nullptr;
    std::string sddl = "(no text)";
    if (ConvertSecurityDescriptorToStringSecurityDescriptorW(
            descriptor, SDDL_REVISION_1, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &text,
            nullptr)) {
        // The wide text is turned into the suite's narrow path text through fs::path.
        sddl = PathText(fs::path(text));
        LocalFree(text);
    }
    LocalFree(descriptor);
    return sddl;
}

class WriteAccessOfFiles : public FreshFolderTest {};

// A file and a folder that this process made for itself are expected Safe. A failure prints the
// system's descriptor and whoever the finding named.
TEST_F(WriteAccessOfFiles, AFileOfTheUsersOwnIsSafe)
{
    // Two bytes are enough, since only the file's descriptor is read.
    WriteFile(At("horumina.exe"), "MZ");
    for (const std::string& path : {At("horumina.exe"), root}) {
        const WriteAccessFinding finding = wa::CheckWriteAccess(path);
        EXPECT_EQ(finding.kind, WriteAccess::Safe) << path << " " << SddlOf(path) << " " << finding.who;
    }
}

// A missing file is reported, not judged: it carries the system error code and a non-empty
// message.
TEST_F(WriteAccessOfFiles, AMissingFileCannotBeReadAndSaysWhy)
{
    const WriteAccessFinding finding = wa::CheckWriteAccess(At("gone.dll"));
    EXPECT_EQ(finding.kind, WriteAccess::CannotBeRead);
    EXPECT_EQ(finding.path, At("gone.dll"));
    EXPECT_EQ(finding.code, ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(finding.message.empty());
}

// The first finding that is not Safe, in list order: gone.dll comes before missing.dll. When
// nothing refuses, the kind is Safe.
TEST_F(WriteAccessOfFiles, TheFirstRefusalOfAList)
{
    WriteFile(At("a.dll"), "MZ");
    const std::vector<std::string> paths{At("a.dll"), At("gone.dll"), At("missing.dll")};
    EXPECT_EQ(wa::FirstWriteAccessRefusal(paths).path, At("gone.dll"));
    EXPECT_EQ(wa::FirstWriteAccessRefusal({At("a.dll"), root}).kind, WriteAccess::Safe);
}

// The program itself: this suite's executable, its folder and what lies below
// it, down into subfolders (the plugins' place beside the program).
TEST(WriteAccessProgram, ListsTheProgramItsFolderAndEverythingBelow)
{
    wchar_t self[MAX_PATH]{};
    // The call returns the path's length, and 0 on failure.
    ASSERT_GT(GetModuleFileNameW(nullptr, self, MAX_PATH), 0u);
    const std::string program = PathText(fs::path(self));
    const std::string folder = PathText(fs::path(self).parent_path());
    const std::vector<std::string> paths = wa::ProgramFilesToCheck();
    // paths[0] is the executable and paths[1] its folder; the rest is what lies below.
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], program);
    EXPECT_EQ(paths[1], folder);
    // The program appears only once, although the walk below the folder would find it again.
    EXPECT_EQ(std::count(paths.begin(), paths.end(), program), 1);
    // Everything below the folder, subfolders' contents too (the plugins'
    // place), each once, and nothing else.
    std::vector<std::string> below;
    // Builds the expected list by walking the folder recursively, leaving out the program itself.
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(self).parent_path()))
        if (PathText(entry.path()) != program)
            below.push_back(PathText(entry.path()));
    // Both sides are sorted, so only membership is checked, not the order of the walk.
    std::vector<std::string> listed(paths.begin() + 2, paths.end());
    std::sort(below.begin(), below.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, below);
    // Without a subfolder beside the suite, the recursion would go unexercised, so one is
    // required.
    EXPECT_TRUE(std::any_of(below.begin(), below.end(), [&](const std::string& path) {
        return fs::is_directory(FromPathText(path));
    })) << "no subfolder beside the suite: the row shows nothing of the walk down";
}

// Folders that the host made with Unix modes (CTest: win32_write_access_modes):
// wine reads a mode back as a DACL, so that a folder of mode 777 lets Everyone
// write, as a folder made under C:\ lets every signed-in user on Windows. The
// group's bits it leaves out: 775 reads back as 755 does.
struct ModeRow {
    // The folder's name under the host's folder, and the test name's suffix.
    const char* mode;
    WriteAccess kind;
    std::string who;
};
void PrintTo(const ModeRow& row, std::ostream* out)
{
    *out << row.mode;
}

class WriteAccessModes : public ::testing::TestWithParam<ModeRow> {};

TEST_P(WriteAccessModes, AFolderOfTheHostReadBackFromItsMode)
{
    // Set by the CTest case that makes the folders; without it the test is skipped.
    const char* host = std::getenv("HORUMINA_WRITE_ACCESS_FOLDER");
    if (!host)
        GTEST_SKIP() << "needs the folders that the host makes (CTest: win32_write_access_modes)";
    // Under wine the Z: drive reaches the host's root, so the host path gets Z: and backslashes.
    std::string folder = std::string("Z:") + host + "/" + GetParam().mode;
    std::replace(folder.begin(), folder.end(), '/', '\\');
    // A folder the host did not make passes with nothing checked.
    if (!Exists(folder)) {
        // Only a run that may give a folder away makes the other user's.
        std::printf("%s: not made by the host, nothing to check\n", GetParam().mode);
        return;
    }
    const std::string file = folder + "\\horumina.exe";
    std::printf("%s: folder %s, file %s\n", GetParam().mode, SddlOf(folder).c_str(), SddlOf(file).c_str());

    // The file is listed before its folder. For OthersMayWrite the finding must name the folder,
    // so the file passes and the folder refuses.
    const WriteAccessFinding finding = wa::FirstWriteAccessRefusal({file, folder});
    EXPECT_EQ(finding.kind, GetParam().kind) << SddlOf(folder);
    EXPECT_EQ(finding.who, GetParam().who);
    if (finding.kind == WriteAccess::OthersMayWrite) {
        EXPECT_EQ(finding.path, folder);
    }
    // The same folder above a folder of the program's.
    const WriteAccessFinding above = wa::CheckFolderAbove(folder);
    EXPECT_EQ(above.kind, GetParam().kind);
    EXPECT_EQ(above.who, GetParam().who);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, WriteAccessModes,
    ::testing::Values(ModeRow{"755", WriteAccess::Safe, ""}, ModeRow{"700", WriteAccess::Safe, ""},
                      ModeRow{"777", WriteAccess::OthersMayWrite, "Everyone"},
                      ModeRow{"other-owner", WriteAccess::OthersMayWrite, "NT AUTHORITY\\ANONYMOUS LOGON"}),
    [](const auto& info) {
        std::string name = info.param.mode;
        // Test names cannot contain '-', so "other-owner" becomes ModeOtherowner's suffix
        // "otherowner".
        std::erase(name, '-');
        return "Mode" + name;
    });

}  // namespace
