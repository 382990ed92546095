// Who else may change a file or folder on POSIX: its owner and its mode.

#include "platform/WriteAccess.h"
#include "support/TestSupport.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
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

// As an ordinary user, a file of root's is no one else's: the system's own
// files are root's, and so are the folders above the program (/opt, /usr).
TEST_F(WriteAccessOwner, AFileOfRootsIsSafeForAnOrdinaryUser)
{
    struct stat info {};
    if (::stat("/bin/sh", &info) != 0 || info.st_uid != 0 || (info.st_mode & (S_IWGRP | S_IWOTH)))
        GTEST_SKIP() << "/bin/sh here is no file of root's that only root may change";
    // Root asks as nobody, and takes its own id back before anything can fail.
    const bool asNobody = ::geteuid() == 0;
    if (asNobody && ::seteuid(65534) != 0)
        GTEST_SKIP() << "root may not take another user's id here";
    const WriteAccessFinding finding = wa::CheckWriteAccess("/bin/sh");
    if (asNobody) {
        ASSERT_EQ(::seteuid(0), 0);
    }
    EXPECT_EQ(finding.kind, WriteAccess::Safe) << finding.who;
}

// A missing file, a path through a file, a link to nothing, a link to
// itself: whatever keeps a file's permissions from being read, the file is
// refused, never passed, also behind one that passes.
class WriteAccessUnread : public FreshFolderTest {};

TEST_F(WriteAccessUnread, IsARefusal)
{
    WriteFile(dir / "horumina", "ELF");
    ASSERT_EQ(::chmod((dir / "horumina").c_str(), 0755), 0);
    WriteFile(dir / "plugins", "not a folder");
    fs::create_symlink(dir / "nothing.so", dir / "dangling.so");
    fs::create_symlink(dir / "loop.so", dir / "loop.so");
    struct Row {
        const char* path;
        int code;
    };
    const Row rows[] = {
        {"gone.so", ENOENT},
        {"plugins\\qoffscreen.so", ENOTDIR},
        {"dangling.so", ENOENT},
        {"loop.so", ELOOP},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        const WriteAccessFinding finding = wa::FirstWriteAccessRefusal({At("horumina"), At(row.path)});
        EXPECT_EQ(finding.kind, WriteAccess::CannotBeRead);
        EXPECT_EQ(finding.path, At(row.path));
        EXPECT_EQ(finding.code, row.code);
        EXPECT_EQ(finding.message, std::strerror(row.code));
    }
}

// A link is judged by what it leads to, which is what gets loaded: its own
// mode (every bit set, on Linux) says nothing.
struct LinkRow {
    const char* name;
    bool folder;  // the target: a folder, else a file
    mode_t mode;  // the target's
    WriteAccess kind;
    const char* who;  // "others", or "group" for the target's group
    unsigned rights;
};
void PrintTo(const LinkRow& row, std::ostream* out)
{
    *out << row.name;
}

const LinkRow kLinkRows[] = {
    {"ToFile644", false, 0644, WriteAccess::Safe, "", 0},
    {"ToFolder755", true, 0755, WriteAccess::Safe, "", 0},
    {"ToFile666", false, 0666, WriteAccess::OthersMayWrite, "others", kFileWrite},
    {"ToFolder775", true, 0775, WriteAccess::OthersMayWrite, "group", kFolderWrite},
};

class WriteAccessLinks : public FreshFolderTest, public ::testing::WithParamInterface<LinkRow> {};

TEST_P(WriteAccessLinks, JudgedByTheirTarget)
{
    const LinkRow& row = GetParam();
    const fs::path target = dir / "elsewhere" / "target";
    fs::create_directories(target.parent_path());
    if (row.folder)
        fs::create_directory(target);
    else
        WriteFile(target, "ELF");
    ASSERT_EQ(::chmod(target.c_str(), row.mode), 0);
    fs::create_directory(dir / "program");
    fs::create_symlink(target, dir / "program" / "link");
    const WriteAccessFinding finding = wa::CheckWriteAccess(At("program\\link"));
    EXPECT_EQ(finding.kind, row.kind);
    if (row.kind == WriteAccess::Safe)
        return;
    EXPECT_EQ(finding.who, std::string(row.who) == "group" ? GroupOf(target) : std::string(row.who));
    EXPECT_EQ(wa::WriteRightWords(finding.rights), wa::WriteRightWords(row.rights));
}

INSTANTIATE_TEST_SUITE_P(Targets, WriteAccessLinks, ::testing::ValuesIn(kLinkRows),
                         [](const auto& info) { return std::string(info.param.name); });

// FilesBelow in a child process that the alarm ends, so that a walk that
// never ends fails its row rather than the suite: what it listed, or none.
std::optional<std::vector<std::string>> filesBelowWithin(const std::string& folder, unsigned seconds)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return std::nullopt;
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        ::alarm(seconds);
        std::string listed;
        for (const std::string& path : wa::FilesBelow(folder))
            listed += path + '\0';
        for (std::size_t at = 0; at < listed.size();) {
            const ssize_t n = ::write(pipeEnds[1], listed.data() + at, listed.size() - at);
            if (n <= 0)
                ::_exit(1);
            at += static_cast<std::size_t>(n);
        }
        ::_exit(0);
    }
    ::close(pipeEnds[1]);
    std::string listed;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        listed.append(buffer, static_cast<std::size_t>(n));
    ::close(pipeEnds[0]);
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    std::vector<std::string> paths;
    for (std::size_t at = 0; at < listed.size();) {
        const std::size_t end = listed.find('\0', at);
        paths.push_back(listed.substr(at, end - at));
        at = end + 1;
    }
    return paths;
}

class WriteAccessFilesBelow : public FreshFolderTest {};

// A link below the program's folder is listed, and the walk never goes
// through it: not into a folder elsewhere, not round in circles through its
// own folder or the one above.
TEST_F(WriteAccessFilesBelow, ListsLinksAndNeverWalksThroughThem)
{
    struct Row {
        const char* name;
        std::vector<std::pair<const char*, const char*>> links;  // name in the folder, target
    };
    const Row rows[] = {
        {"a link to its own folder", {{"self", "."}}},
        {"a link to the folder above", {{"up", ".."}}},
        {"a link to a folder elsewhere", {{"outside", "../elsewhere"}}},
        {"a link to a file elsewhere", {{"outside.so", "../elsewhere/secret.so"}}},
        {"links to its own folder and the one above", {{"self", "."}, {"up", ".."}}},
    };
    int n = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row in a folder of its own, beside a folder elsewhere.
        const fs::path top = dir / std::to_string(++n);
        const fs::path folder = top / "horumina";
        fs::create_directories(folder / "plugins");
        fs::create_directories(top / "elsewhere");
        WriteFile(folder / "Qt6Core.dll", "MZ");
        WriteFile(folder / "plugins" / "qwindows.dll", "MZ");
        WriteFile(top / "elsewhere" / "secret.so", "ELF");
        std::vector<std::string> expected = {"Qt6Core.dll", "plugins", "plugins/qwindows.dll"};
        for (const auto& [name, target] : row.links) {
            fs::create_symlink(target, folder / name);
            expected.push_back(name);
        }
        const std::optional<std::vector<std::string>> listed = filesBelowWithin(folder.string(), 10);
        if (!listed) {
            ADD_FAILURE() << "the walk did not end within 10 seconds";
            continue;
        }
        // Below the folder, as the walk names them; a folder before what it holds.
        std::vector<std::string> below;
        for (const std::string& path : *listed)
            below.push_back(path.starts_with(folder.string() + "/") ? path.substr(folder.string().size() + 1)
                                                                    : path);
        const auto plugins = std::find(below.begin(), below.end(), "plugins");
        EXPECT_LT(plugins, std::find(below.begin(), below.end(), "plugins/qwindows.dll"));
        std::sort(below.begin(), below.end());
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(below, expected);
    }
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
