#include "errors/Errors.h"
#include "script/ScriptFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>
#endif

using namespace horumina;
namespace fs = std::filesystem;

TEST(ScriptPath, FolderBackslashNameDotBatWithNothingMerged)
{
    struct Case {
        const char* folder;
        const char* name;
        const char* path;
    };
    const Case cases[] = {
        {"C:\\Users\\me\\Desktop", "backup", "C:\\Users\\me\\Desktop\\backup.bat"},
        {"C:\\", "backup", "C:\\\\backup.bat"},  // a drive root: two backslashes
        {"C:\\work", "", "C:\\work\\.bat"},      // empty name
        {"C:\\work", "backup.bat", "C:\\work\\backup.bat.bat"},
        {"", "backup", "\\backup.bat"},  // nothing selected
        {"マイ コンピュータ", "backup", "マイ コンピュータ\\backup.bat"},
        {" C:\\My Docs ", " my backup ", " C:\\My Docs \\ my backup .bat"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ComposeScriptPath(c.folder, c.name), c.path);
    }
}

TEST(ScriptPath, SavedMessageIsTheFolderFollowedDirectlyByTheNote)
{
    EXPECT_EQ(ScriptSavedMessage("C:\\"), "C:\\に置いておきましたよ！");
    EXPECT_EQ(ScriptSavedMessage(""), "に置いておきましたよ！");
    // 11 characters, 22 bytes in Shift-JIS, ending in the full-width "！".
    EXPECT_EQ(ScriptFileBytes(ScriptSavedMessage("")).size(), 22u);
    EXPECT_EQ(ScriptFileBytes(ScriptSavedMessage("")).substr(20), "\x81\x49");
}

TEST(ScriptPath, TrialRunCommandsAreUnquoted)
{
    using Commands = std::array<std::string, 2>;
    EXPECT_EQ(TrialRunCommands("C:\\My Docs\\backup.bat", "D:\\back up"),
              (Commands{"C:\\My Docs\\backup.bat", "explorer D:\\back up"}));
    EXPECT_EQ(TrialRunCommands("\\.bat", ""), (Commands{"\\.bat", "explorer "}));
}

using testsupport::EntryNames;
using testsupport::FileBytes;

class ScriptFileTest : public testsupport::FreshFolderTest {
protected:
    // The script folder as the system composes it, with "\" before the name.
    std::string scriptPath(const std::string& name) const { return ComposeScriptPath(dir.string(), name); }
    fs::path onDisk(const std::string& name) const { return dir / (name + ".bat"); }
};

TEST_F(ScriptFileTest, WritesExactlyTheBytesAndReplacesWhatWasThere)
{
    const std::string bytes = ScriptFileBytes("XCOPY \"C:\\データ\" \"D:\\\" /D\r\nPAUSE\r\n");
    WriteScriptFile(scriptPath("backup"), bytes);
    EXPECT_EQ(FileBytes(onDisk("backup")), bytes);

    // A shorter text leaves nothing of the longer one behind.
    WriteScriptFile(scriptPath("backup"), "XCOPY \"a\" \"b\"\r\n");
    EXPECT_EQ(FileBytes(onDisk("backup")), "XCOPY \"a\" \"b\"\r\n");

    WriteScriptFile(scriptPath("backup"), "");
    EXPECT_TRUE(fs::exists(onDisk("backup")));
    EXPECT_EQ(fs::file_size(onDisk("backup")), 0u);
    EXPECT_EQ(EntryNames(dir), std::vector<std::string>{"backup.bat"});  // no temporary file beside it
}

TEST_F(ScriptFileTest, AnEmptyNameGivesDotBat)
{
    WriteScriptFile(scriptPath(""), "x");
    EXPECT_EQ(FileBytes(dir / ".bat"), "x");
}

TEST_F(ScriptFileTest, CreationErrorsNameTheScriptPathAsComposed)
{
    fs::create_directory(dir / "taken.bat");
    const std::string cases[] = {
        ComposeScriptPath((dir / "missing").string(), "backup"),  // folder missing
        scriptPath("taken"),                                      // a directory at the path
        ComposeScriptPath("マイ コンピュータ", "backup"),         // a display name, no folder
    };
    for (const std::string& path : cases) {
        SCOPED_TRACE(path);
        try {
            WriteScriptFile(path, "XCOPY\r\n");
            ADD_FAILURE() << "no error";
        } catch (const EFCreateError& e) {
            EXPECT_EQ(std::string(e.what()), "ファイル " + path + " を作成できません");
        }
    }
    EXPECT_TRUE(fs::is_directory(dir / "taken.bat"));
    EXPECT_EQ(EntryNames(dir), std::vector<std::string>{"taken.bat"});
}

TEST_F(ScriptFileTest, CharacterOutsideShiftJisIsRefusedByName)
{
    try {
        ScriptFileBytes("XCOPY \"C:\\日記🍺\" \"D:\\\"\r\n");
        FAIL() << "no error";
    } catch (const EEncodingError& e) {
        EXPECT_EQ(e.character(), U'\U0001F37A');
        EXPECT_NE(std::string(e.what()).find("U+1F37A"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("🍺"), std::string::npos) << e.what();
    }
}

#ifndef _WIN32
// What a save does to the file it replaces and around it, each row saved in a
// child process (so that a size limit or a crash cannot touch the test). The
// earlier file, "backup.bat", holds kEarlier with mode 0660; the folder
// holds nothing else unless the row says so.
namespace {

const std::string kEarlier = "XCOPY \"old\" \"file\"\r\n";
const std::string kLater = "XCOPY \"new\" \"file\"\r\n";

enum class Outcome { Saved, CannotCreate, WriteError, Killed };

struct SaveRow {
    const char* name;
    // Sets the folder up beyond the earlier file; returns why the row cannot
    // be shown here, or "" when it can.
    std::function<std::string(const fs::path& dir)> prepare = {};
    std::string bytes = kLater;
    rlim_t sizeLimit = RLIM_INFINITY;
    bool crashAtTheLimit = false;  // the save dies where the limit stops it
    Outcome outcome = Outcome::Saved;
    std::vector<std::string> entries = {"backup.bat"};  // all the folder holds afterwards
    std::function<void(const fs::path& dir)> check = {};
};

void PrintTo(const SaveRow& row, std::ostream* os)
{
    *os << row.name;
}

mode_t modeOf(const fs::path& p)
{
    struct stat st {};
    return ::stat(p.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

// Sets or clears the immutable flag, with which even root may not add an
// entry to a folder; false where the file system or the rights refuse.
bool setImmutable(const fs::path& p, bool on)
{
    const int fd = ::open(p.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
}

// An access control list granting one more user read access, in the form the
// kernel keeps it as an extended attribute.
std::string aclGrantingReadTo(uint32_t user)
{
    struct Entry {
        uint16_t tag, perm;
        uint32_t id;
    };
    const uint32_t version = 2, none = 0xFFFFFFFF;
    const Entry entries[] = {
        {0x01, 6, none}, {0x02, 4, user}, {0x04, 6, none}, {0x10, 6, none}, {0x20, 0, none},
    };
    std::string value(reinterpret_cast<const char*>(&version), sizeof version);
    value.append(reinterpret_cast<const char*>(entries), sizeof entries);
    return value;
}

std::string attribute(const fs::path& p, const char* name)
{
    std::string value(256, '\0');
    const ssize_t n = ::getxattr(p.c_str(), name, value.data(), value.size());
    return n < 0 ? std::string("<none>") : value.substr(0, static_cast<std::size_t>(n));
}

std::vector<SaveRow> SaveRows()
{
    return {
        {.name = "ANewFileGetsTheOrdinaryPermissions",
         .prepare =
             [](const fs::path& dir) {
                 fs::remove(dir / "backup.bat");
                 return std::string();
             },
         .check = [](const fs::path& dir) { EXPECT_EQ(modeOf(dir / "backup.bat"), 0644u); }},
        // Group write is more than the umask of 022 lets a new file have.
        {.name = "KeepsThePermissionBits",
         .check = [](const fs::path& dir) { EXPECT_EQ(modeOf(dir / "backup.bat"), 0660u); }},
        {.name = "KeepsTheAccessControlListAndExtendedAttributes",
         .prepare =
             [](const fs::path& dir) {
                 const fs::path file = dir / "backup.bat";
                 const std::string acl = aclGrantingReadTo(4242);
                 if (::setxattr(file.c_str(), "user.horumina", "kept", 4, 0) != 0 ||
                     ::setxattr(file.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
                     return "the file system keeps no extended attributes or lists here: " +
                            std::string(std::strerror(errno));
                 if (::geteuid() == 0 && ::chown(file.c_str(), 4242, 4343) != 0)
                     return std::string("cannot give the file to another owner");
                 return std::string();
             },
         .check =
             [](const fs::path& dir) {
                 const fs::path file = dir / "backup.bat";
                 EXPECT_EQ(attribute(file, "user.horumina"), "kept");
                 EXPECT_EQ(attribute(file, "system.posix_acl_access"), aclGrantingReadTo(4242));
                 EXPECT_EQ(modeOf(file), 0660u);
                 if (::geteuid() == 0) {
                     struct stat st {};
                     ASSERT_EQ(::stat(file.c_str(), &st), 0);
                     EXPECT_EQ(st.st_uid, 4242u);
                     EXPECT_EQ(st.st_gid, 4343u);
                 }
             }},
        {.name = "ALinkStaysAndItsTargetGetsTheBytes",
         .prepare =
             [](const fs::path& dir) {
                 fs::create_directory(dir / "real");
                 fs::rename(dir / "backup.bat", dir / "real" / "target.bat");
                 fs::create_symlink("real/target.bat", dir / "backup.bat");
                 return std::string();
             },
         .entries = {"backup.bat", "real"},
         .check =
             [](const fs::path& dir) {
                 ASSERT_TRUE(fs::is_symlink(dir / "backup.bat"));
                 EXPECT_EQ(fs::read_symlink(dir / "backup.bat"), "real/target.bat");
                 EXPECT_EQ(FileBytes(dir / "real" / "target.bat"), kLater);
                 EXPECT_EQ(modeOf(dir / "real" / "target.bat"), 0660u);
                 EXPECT_EQ(EntryNames(dir / "real"), std::vector<std::string>{"target.bat"});
             }},
        // As on Windows, where a read-only file is never replaced; the mode
        // stops root too, whom the permission bits alone would not.
        {.name = "AReadOnlyFileIsRefused",
         .prepare =
             [](const fs::path& dir) {
                 fs::permissions(dir / "backup.bat", fs::perms(0444));
                 return std::string();
             },
         .outcome = Outcome::CannotCreate,
         .check = [](const fs::path& dir) { EXPECT_EQ(modeOf(dir / "backup.bat"), 0444u); }},
        // Writing in place would give up the promise that a failed save
        // leaves the earlier file whole: refused.
        {.name = "AFolderThatRefusesNewFilesIsRefused",
         .prepare =
             [](const fs::path& dir) {
                 fs::permissions(dir, fs::perms(0555));
                 const fs::path probe = dir / "probe";
                 if (std::ofstream(probe).good()) {
                     fs::remove(probe);
                     fs::permissions(dir, fs::perms(0755));
                     if (!setImmutable(dir, true))
                         return std::string("cannot make a folder refuse new files here");
                 }
                 return std::string();
             },
         .outcome = Outcome::CannotCreate,
         .check =
             [](const fs::path& dir) {
                 setImmutable(dir, false);
                 fs::permissions(dir, fs::perms(0755));
             }},
        // A disk that fills up, made with a file-size limit: the program must
        // not die of the limit's signal but report the write error.
        {.name = "ASizeLimitGivesTheWriteError",
         .bytes = std::string(100000, 'x'),
         .sizeLimit = 4096,
         .outcome = Outcome::WriteError},
        // Killed while the bytes go out: nothing of the save may be left.
        {.name = "ACrashDuringTheSaveLeavesNothingBehind",
         .prepare =
             [](const fs::path& dir) {
                 const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY, 0600);
                 if (fd < 0)
                     return "no unnamed files here: " + std::string(std::strerror(errno));
                 ::close(fd);
                 return std::string();
             },
         .bytes = std::string(100000, 'x'),
         .sizeLimit = 4096,
         .crashAtTheLimit = true,
         .outcome = Outcome::Killed},
    };
}

}  // namespace

class SaveTest : public ScriptFileTest, public ::testing::WithParamInterface<SaveRow> {};

TEST_P(SaveTest, WhatTheSaveKeepsRefusesAndLeaves)
{
    const SaveRow& row = GetParam();
    const fs::path earlier = onDisk("backup");
    {
        std::ofstream(earlier, std::ios::binary) << kEarlier;
    }
    fs::permissions(earlier, fs::perms(0660));
    if (row.prepare) {
        const std::string unable = row.prepare(dir);
        if (!unable.empty())
            GTEST_SKIP() << unable;
    }

    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::umask(022);
        if (row.sizeLimit != RLIM_INFINITY) {
            const rlimit limit{row.sizeLimit, row.sizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        std::signal(SIGXFSZ, row.crashAtTheLimit ? [](int) { ::raise(SIGKILL); } : SIG_DFL);
        try {
            WriteScriptFile(scriptPath("backup"), row.bytes);
            _exit(0);
        } catch (const EFCreateError&) {
            _exit(10);
        } catch (const EWriteError&) {
            _exit(11);
        } catch (...) {
            _exit(12);
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const std::string how = WIFEXITED(status) ? "exit " + std::to_string(WEXITSTATUS(status))
                                              : "signal " + std::to_string(WTERMSIG(status));
    const std::string expected = row.outcome == Outcome::Saved          ? "exit 0"
                                 : row.outcome == Outcome::CannotCreate ? "exit 10"
                                 : row.outcome == Outcome::WriteError   ? "exit 11"
                                                                        : "signal " + std::to_string(SIGKILL);
    EXPECT_EQ(how, expected);

    if (row.check)
        row.check(dir);
    EXPECT_EQ(EntryNames(dir), row.entries);
    if (!fs::is_symlink(earlier)) {
        EXPECT_EQ(FileBytes(earlier), row.outcome == Outcome::Saved ? row.bytes : kEarlier);
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, SaveTest, ::testing::ValuesIn(SaveRows()),
                         [](const ::testing::TestParamInfo<SaveRow>& info) {
                             return std::string(info.param.name);
                         });
#endif
