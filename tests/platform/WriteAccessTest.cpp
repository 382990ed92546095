// Who else may change a file or folder on POSIX: its owner and its mode.

#include "platform/WriteAccess.h"
#include "support/TestSupport.h"

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ostream>

using namespace testsupport;
using horumina::platform::WriteAccess;
using horumina::platform::WriteAccessFinding;
namespace wa = horumina::platform;

namespace {

constexpr unsigned kFileWrite = wa::kWriteData | wa::kAppend;
constexpr unsigned kFolderWrite = kFileWrite | wa::kDeleteChildren;

std::string GroupOf(const fs::path& path)
{
    struct stat info {};
    ::stat(path.c_str(), &info);
    const group* entry = ::getgrgid(info.st_gid);
    return entry ? entry->gr_name : std::to_string(info.st_gid);
}

struct ModeRow {
    const char* name;
    mode_t folderMode;
    mode_t fileMode;
    WriteAccess kind;
    const char* refused;  // "folder" or "file": the first refusal of the two
    const char* who;      // "others", or "group" for the folder's group
    unsigned rights;
};
void PrintTo(const ModeRow& row, std::ostream* out)
{
    *out << row.name;
}

const ModeRow kModeRows[] = {
    {"Folder755", 0755, 0644, WriteAccess::Safe, "", "", 0},
    {"Folder700", 0700, 0600, WriteAccess::Safe, "", "", 0},
    {"ReadOnlyFile", 0555, 0444, WriteAccess::Safe, "", "", 0},
    {"Folder775", 0775, 0644, WriteAccess::OthersMayWrite, "folder", "group", kFolderWrite},
    {"Folder777", 0777, 0644, WriteAccess::OthersMayWrite, "folder", "others", kFolderWrite},
    {"Folder757", 0757, 0644, WriteAccess::OthersMayWrite, "folder", "others", kFolderWrite},
    // A sticky folder still takes new entries: a library planted beside the program.
    {"StickyFolder1777", 01777, 0644, WriteAccess::OthersMayWrite, "folder", "others", kFolderWrite},
    {"File664", 0755, 0664, WriteAccess::OthersMayWrite, "file", "group", kFileWrite},
    {"File666", 0755, 0666, WriteAccess::OthersMayWrite, "file", "others", kFileWrite},
};

class WriteAccessModes : public FreshFolderTest, public ::testing::WithParamInterface<ModeRow> {};

// Made through the host's own paths, asked about as the system composes
// them ("\" between the names).
TEST_P(WriteAccessModes, FileThenFolder)
{
    const ModeRow& row = GetParam();
    const fs::path hostFolder = dir / "program";
    const fs::path hostFile = hostFolder / "horumina";
    fs::create_directory(hostFolder);
    WriteFile(hostFile, "ELF");
    ASSERT_EQ(::chmod(hostFile.c_str(), row.fileMode), 0);
    ASSERT_EQ(::chmod(hostFolder.c_str(), row.folderMode), 0);

    const std::string folder = At("program");
    const std::string file = At("program\\horumina");
    const WriteAccessFinding finding = wa::FirstWriteAccessRefusal({file, folder});
    ::chmod(hostFolder.c_str(), 0755);
    EXPECT_EQ(finding.kind, row.kind);
    if (row.kind == WriteAccess::Safe)
        return;
    const bool isFolder = std::string(row.refused) == "folder";
    EXPECT_EQ(finding.path, isFolder ? folder : file);
    EXPECT_EQ(finding.who, std::string(row.who) == "group" ? GroupOf(isFolder ? hostFolder : hostFile)
                                                           : std::string(row.who));
    EXPECT_EQ(wa::WriteRightWords(finding.rights), wa::WriteRightWords(row.rights));
}

INSTANTIATE_TEST_SUITE_P(Modes, WriteAccessModes, ::testing::ValuesIn(kModeRows),
                         [](const auto& info) { return std::string(info.param.name); });

// A folder above the program's: only who may take away or rename what it
// holds counts, which a sticky folder keeps to each entry's owner.
struct AboveRow {
    const char* name;
    mode_t mode;
    WriteAccess kind;
    const char* who;  // "others", or "group" for the folder's group
};

void PrintTo(const AboveRow& row, std::ostream* out)
{
    *out << row.name;
}

const AboveRow kAboveRows[] = {
    {"Folder755", 0755, WriteAccess::Safe, ""},
    {"StickyFolder1777", 01777, WriteAccess::Safe, ""},
    {"StickyFolder1775", 01775, WriteAccess::Safe, ""},
    {"Folder777", 0777, WriteAccess::OthersMayWrite, "others"},
    {"Folder775", 0775, WriteAccess::OthersMayWrite, "group"},
};

class WriteAccessAbove : public FreshFolderTest, public ::testing::WithParamInterface<AboveRow> {};

TEST_P(WriteAccessAbove, CountsOnlyWhatTakesTheFolderBelowAway)
{
    const AboveRow& row = GetParam();
    const fs::path hostFolder = dir / "tools";
    fs::create_directories(hostFolder / "horumina");
    ASSERT_EQ(::chmod(hostFolder.c_str(), row.mode), 0);
    const WriteAccessFinding finding = wa::CheckFolderAbove(At("tools"));
    ::chmod(hostFolder.c_str(), 0755);
    EXPECT_EQ(finding.kind, row.kind);
    if (row.kind == WriteAccess::Safe)
        return;
    EXPECT_EQ(finding.path, At("tools"));
    EXPECT_EQ(finding.who, std::string(row.who) == "group" ? GroupOf(hostFolder) : std::string(row.who));
    EXPECT_EQ(finding.rights, wa::kDeleteChildren);
}

INSTANTIATE_TEST_SUITE_P(Modes, WriteAccessAbove, ::testing::ValuesIn(kAboveRows),
                         [](const auto& info) { return std::string(info.param.name); });

class WriteAccessFoldersAbove : public FreshFolderTest {};

TEST_F(WriteAccessFoldersAbove, UpToTheRoot)
{
    fs::create_directories(dir / "tools" / "horumina");
    const std::string top = dir.string();
    const std::vector<std::string> above = wa::FoldersAbove(At("tools\\horumina\\horumina"));
    ASSERT_GE(above.size(), 3u);
    EXPECT_EQ(above[0], top + "/tools/horumina");
    EXPECT_EQ(above[1], top + "/tools");
    EXPECT_EQ(above[2], top);
    EXPECT_EQ(above.back(), "/");
    EXPECT_EQ(wa::FoldersAbove("/opt/horumina/"), (std::vector<std::string>{"/opt", "/"}));
    EXPECT_EQ(wa::FoldersAbove("/"), std::vector<std::string>{});
}

class WriteAccessOwner : public FreshFolderTest {};

TEST_F(WriteAccessOwner, AFileOfAnotherUserIsRefused)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file away";
    const fs::path file = dir / "horumina";
    WriteFile(file, "ELF");
    ASSERT_EQ(::chown(file.c_str(), 65534, static_cast<gid_t>(-1)), 0);
    const WriteAccessFinding finding = wa::CheckWriteAccess(file.string());
    EXPECT_EQ(finding.kind, WriteAccess::OthersMayWrite);
    EXPECT_EQ(finding.who, "nobody");
    EXPECT_EQ(finding.rights, wa::kOwner);
}

TEST_F(WriteAccessOwner, AMissingFileCannotBeReadAndSaysWhy)
{
    const WriteAccessFinding finding = wa::CheckWriteAccess(At("gone.so"));
    EXPECT_EQ(finding.kind, WriteAccess::CannotBeRead);
    EXPECT_EQ(finding.path, At("gone.so"));
    EXPECT_EQ(finding.code, ENOENT);
    EXPECT_EQ(finding.message, std::strerror(ENOENT));
}

// This suite's own executable, its folder and what lies below it.
TEST(WriteAccessProgram, ListsTheProgramItsFolderAndEverythingBelow)
{
    const std::string program = fs::read_symlink("/proc/self/exe").string();
    const std::string folder = fs::path(program).parent_path().string();
    const std::vector<std::string> paths = wa::ProgramFilesToCheck();
    ASSERT_GE(paths.size(), 2u);
    EXPECT_EQ(paths[0], program);
    EXPECT_EQ(paths[1], folder);
    EXPECT_EQ(std::count(paths.begin(), paths.end(), program), 1);
    EXPECT_NE(std::find(paths.begin(), paths.end(), folder + "/CMakeFiles"), paths.end());
    EXPECT_NE(std::find(paths.begin(), paths.end(), folder + "/CMakeFiles/write_access_tests.dir"),
              paths.end());
}

}  // namespace
