// What a save and a folder creation do when the system fails them, with the
// failures put in at the system calls (SyscallFaults.h), each row once with
// unnamed temporary files and once without them (as on a file system that has
// none).

#include "errors/Errors.h"
#include "platform/ErrorCodes.h"
#include "platform/Files.h"
#include "platform/SyscallFaults.h"
#include "script/ScriptFile.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace horumina;
using testsupport::EntryNames;
using testsupport::FileBytes;

namespace {

const std::string kEarlier = "XCOPY \"old\" \"file\"\r\n";
const std::string kLater = "XCOPY \"new\" \"file\"\r\n";

class FaultTest : public testsupport::FreshFolderTest {
protected:
    void SetUp() override { syscallfaults::ClearAll(); }
    void TearDown() override { syscallfaults::ClearAll(); }
    // The path as the system composes it, with "\" before the name.
    std::string scriptPath() const { return ComposeScriptPath(dir.string(), "backup"); }
    fs::path onDisk() const { return dir / "backup.bat"; }
};

enum class Outcome { Saved, CannotCreate, WriteError };

Outcome save(const std::string& path, const std::string& bytes)
{
    try {
        WriteScriptFile(path, bytes);
        return Outcome::Saved;
    } catch (const EFCreateError&) {
        return Outcome::CannotCreate;
    } catch (const EWriteError&) {
        return Outcome::WriteError;
    }
}

struct FaultRow {
    const char* name;
    std::function<void()> fault;
    Outcome outcome;
};

}  // namespace

// The earlier file is whole unless the save went through, and nothing else
// is ever left in the folder.
TEST_F(FaultTest, AFailedSystemCallNeverCostsTheEarlierFile)
{
    const FaultRow rows[] = {
        // Without the flush a power cut could leave a cut script under the
        // user's name: the flush must happen, and its failure must count.
        {"a failing flush gives the write error", [] { syscallfaults::FailNextFsync(EIO); },
         Outcome::WriteError},
        {"a flush that finds the disk full", [] { syscallfaults::FailNextFsync(ENOSPC); },
         Outcome::WriteError},
        {"an interrupted write is tried again", [] { syscallfaults::InterruptNextWrite(); }, Outcome::Saved},
    };
    for (const bool unnamed : {true, false}) {
        for (const FaultRow& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (unnamed ? "" : ", without unnamed files"));
            std::ofstream(onDisk(), std::ios::binary) << kEarlier;
            syscallfaults::SetNoUnnamedFiles(!unnamed);
            row.fault();
            EXPECT_EQ(save(scriptPath(), kLater), row.outcome);
            syscallfaults::ClearAll();
            EXPECT_EQ(FileBytes(onDisk()), row.outcome == Outcome::Saved ? kLater : kEarlier);
            EXPECT_EQ(EntryNames(dir), std::vector<std::string>{"backup.bat"});
        }
    }
}

// Only a regular file is ever replaced: whatever else stands at the path (or
// at the end of a link from it) stays, and the save is refused.
TEST_F(FaultTest, AnythingButARegularFileAtTheScriptPathIsRefused)
{
    struct Row {
        const char* name;
        std::function<std::string(const fs::path& at)> make;  // "" or why it cannot be made here
    };
    const Row rows[] = {
        {"a FIFO",
         [](const fs::path& at) { return ::mkfifo(at.c_str(), 0666) == 0 ? "" : std::strerror(errno); }},
        {"a socket",
         [](const fs::path& at) {
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             if (at.string().size() >= sizeof address.sun_path)
                 return std::string("the folder's path is too long for a socket");
             std::strcpy(address.sun_path, at.c_str());
             const bool bound = ::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
             ::close(s);
             return bound ? std::string() : std::string(std::strerror(errno));
         }},
        // A character device of its own, never one of the machine's: as
        // root, the old fault replaced whatever device the link led to.
        {"a device",
         [](const fs::path& at) {
             return ::mknod(at.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? "" : std::strerror(errno);
         }},
        {"a link to a FIFO",
         [](const fs::path& at) {
             if (::mkfifo((at.parent_path() / "pipe").c_str(), 0666) != 0)
                 return std::string(std::strerror(errno));
             fs::create_symlink("pipe", at);
             return std::string();
         }},
    };
    for (const bool unnamed : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(std::string(row.name) + (unnamed ? "" : ", without unnamed files"));
            testsupport::EmptyFolder(dir);
            const std::string unable = row.make(onDisk());
            if (!unable.empty()) {
                std::cout << "not shown here: " << row.name << ": " << unable << "\n";
                continue;
            }
            const std::vector<std::string> before = EntryNames(dir);
            const fs::file_status status = fs::symlink_status(onDisk());
            syscallfaults::SetNoUnnamedFiles(!unnamed);
            EXPECT_EQ(save(scriptPath(), kLater), Outcome::CannotCreate);
            syscallfaults::ClearAll();
            EXPECT_EQ(fs::symlink_status(onDisk()).type(), status.type());
            EXPECT_EQ(EntryNames(dir), before);
        }
    }
}

// A save killed between naming its temporary file and the rename leaves that
// file; the next save into the folder removes it, and only temporaries of
// processes that are gone.
TEST_F(FaultTest, TheNextSaveSweepsWhatAKilledSaveLeft)
{
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "with unnamed files" : "without unnamed files");
        testsupport::EmptyFolder(dir);
        std::ofstream(onDisk(), std::ios::binary) << kEarlier;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            syscallfaults::SetNoUnnamedFiles(!unnamed);
            syscallfaults::KillAtNextRename();
            save(scriptPath(), kLater);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        std::vector<std::string> left = EntryNames(dir);
        ASSERT_EQ(left.size(), 2u) << "the killed save left no temporary file";
        const std::string leftName = left[0] == "backup.bat" ? left[1] : left[0];
        EXPECT_EQ(leftName.rfind(".horumina-" + std::to_string(child) + "-", 0), 0u) << leftName;
        EXPECT_EQ(FileBytes(onDisk()), kEarlier);

        // Alongside: names like ours that are no stale temporary of ours.
        const std::string stale = ".horumina-" + std::to_string(child);
        const std::string live = ".horumina-" + std::to_string(::getppid()) + "-1-0";
        const std::vector<std::string> kept = {
            live,                 // its process runs
            stale + "-1-0.keep",  // not our pattern
            ".horumina-notes",    // not our pattern
            stale + "-9-0",       // a folder
            stale + "-8-0",       // a FIFO
            stale + "-7-0",       // a link to the user's file
        };
        for (std::size_t i = 0; i < 3; ++i)
            std::ofstream(dir / kept[i]) << "x";
        fs::create_directory(dir / kept[3]);
        ASSERT_EQ(::mkfifo((dir / kept[4]).c_str(), 0600), 0);
        fs::create_symlink("backup.bat", dir / kept[5]);

        EXPECT_EQ(save(scriptPath(), kLater), Outcome::Saved);
        EXPECT_EQ(FileBytes(onDisk()), kLater);
        std::vector<std::string> expected = kept;
        expected.push_back("backup.bat");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(EntryNames(dir), expected);
    }
}

// A stale temporary of another user is theirs to remove, even where we may:
// the folder may be shared, and a process id names a process of this machine
// only.
TEST_F(FaultTest, TheSweepLeavesAnotherUsersTemporary)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give a file to another user";
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        ::_exit(0);
    ASSERT_EQ(::waitpid(child, nullptr, 0), child);
    const std::string name = ".horumina-" + std::to_string(child) + "-1-0";
    std::ofstream(dir / name) << "x";
    ASSERT_EQ(::chown((dir / name).c_str(), 65534, 65534), 0);  // nobody

    EXPECT_EQ(save(scriptPath(), kLater), Outcome::Saved);
    EXPECT_EQ(EntryNames(dir), (std::vector<std::string>{name, "backup.bat"}));
}

// The system's errors at folder creation, in the Windows numbering that the
// messages are looked up by.
TEST_F(FaultTest, FolderCreationErrorsMapToWindowsNumbers)
{
    struct Row {
        int error;
        int code;
    };
    const Row rows[] = {
        {ENOSPC, platform::error::kDiskFull},      {EDQUOT, platform::error::kDiskFull},
        {EACCES, platform::error::kAccessDenied},  {EPERM, platform::error::kAccessDenied},
        {EROFS, platform::error::kAccessDenied},   {ENAMETOOLONG, platform::error::kInvalidName},
        {EEXIST, platform::error::kAlreadyExists}, {ENOENT, platform::error::kPathNotFound},
        {ENOTDIR, platform::error::kPathNotFound}, {ELOOP, platform::error::kPosixUnmappedBase + ELOOP},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::strerror(row.error));
        syscallfaults::FailNextMkdir(row.error);
        EXPECT_EQ(platform::CreateDirectoryOneLevel(dir.string() + "\\new"), row.code);
    }
    EXPECT_EQ(EntryNames(dir), std::vector<std::string>{});
}
