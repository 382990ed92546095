#pragma once
// The operating system as ホルミナ needs it. Standard C++ only; each system
// (posix/, win32/) implements it in one file per concern: text, files,
// launching, folders. Every text is UTF-8.
// Paths may use "\" or "/" as separator: the system composes paths with "\".
// On POSIX, where a name may itself hold a "\", each call into the OS reads a
// "\" as a separator only where no entry of the literal name exists, so that
// a path the system handed out reaches it as it is.

#if !defined(HORUMINA_PLATFORM_CLIENT)
#error "Only the script core and the shell namespace reach the operating system; forms ask them."
#endif

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace horumina::platform {

// --- Text -------------------------------------------------------------------

// UTF-8 to code page 932 (Shift-JIS as Windows writes it). On failure `ok` is
// false and `badCharacter` names the first character that the code page
// cannot hold (U+FFFD for bytes that are no UTF-8).
struct Cp932Result {
    bool ok = false;
    std::string bytes;
    char32_t badCharacter = 0;
};
Cp932Result EncodeCp932(std::string_view utf8);

// Code page 932 to UTF-8, strictly: on failure `ok` is false and `badOffset`
// is where the first byte sequence starts that the code page does not define.
struct Cp932Decoded {
    bool ok = false;
    std::string utf8;
    std::size_t badOffset = 0;
};
Cp932Decoded DecodeCp932(std::string_view bytes);

// --- Files ------------------------------------------------------------------

enum class WriteResult {
    Ok,
    CannotCreate,  // folder missing or refusing us, a directory at the path, bad name
    WriteFailed,   // the bytes did not all go to disk (a full disk, a size limit)
};

// Replaces the file at `path` whole with `bytes`: written to a temporary file
// in the same folder, flushed, then renamed over the target. Whatever fails,
// an earlier file at `path` stays as it was and no temporary file is left.
// Only a regular file (links followed) is replaced: a folder, a FIFO, a
// socket or a device there gives CannotCreate (Windows: a reserved device
// name, or a file that is no disk file). A temporary file of an earlier
// save killed before its rename is removed by the next save into the folder:
// a regular file of this user whose process has ended (Windows: also the
// earlier file's backup name left by a kill after the replace; where one
// process left both, the kill fell inside the replace, and both stay).
WriteResult ReplaceFileAtomically(const std::string& path, std::string_view bytes);

// Where a path's "\" may be read both ways and two of the readings name
// existing entries (POSIX: "a\b\backup.bat" where the folder "a\b" holds a
// backup.bat and so does the folder "b" inside "a"): those two, in the
// system's own form, the reading that every call takes first. Empty where
// the path is read one way only (always on Windows). The operations that
// write, create or start something refuse such a path rather than guess.
std::vector<std::string> ConflictingReadings(std::string_view path);

// A whole file read for opening, at most `limit` bytes of it.
struct ReadResult {
    enum class Status {
        Ok,
        Folder,      // the path names a folder
        Unreadable,  // missing, refused, or no regular file
        TooLarge,    // more than `limit` bytes
    } status = Status::Unreadable;
    std::string bytes;
};
ReadResult ReadFileUpTo(const std::string& path, std::size_t limit);

// The folder and the file name of a file's path (no check that either
// exists): POSIX splits at the last "/", Windows at the last "\" or "/". A
// root keeps its separator ("/", "C:\").
struct FolderAndName {
    std::string folder;
    std::string name;
};
FolderAndName SplitFolderAndName(std::string_view path);

// Creates one directory level. Returns 0, or the system's error code in the
// Windows numbering (ErrorCodes.h): exists already, a missing parent, refused,
// a bad name, a full disk. Other POSIX errors map to codes that collide with
// none of the table's.
int CreateDirectoryOneLevel(const std::string& path);

// Whether `path`, as written, names an existing entry of any kind: a file, a
// folder, a link (even one that leads nowhere). A relative path is taken
// from the current directory. POSIX reads "\" as the top of this file says.
bool PathExists(const std::string& path);

// --- Processes --------------------------------------------------------------

// What to start: a folder to open in the file manager, or one path, unsplit,
// for the system's opener.
struct Launch {
    enum class Kind { OpenInFileManager, OpenWithSystem } kind;
    std::string path;
    bool operator==(const Launch&) const = default;
};

// Starts what the launch names, detached and never waited for. A failure is
// silent: nothing looks at the result.
void StartLaunch(const Launch& launch);

// The programs that carry out a Launch on this system (program, arguments).
std::vector<std::string> LaunchArguments(const Launch& launch);

// --- Environment ------------------------------------------------------------

// Whether `name` is a variable of this process's environment, compared
// without regard to case as cmd compares names (POSIX: ASCII case, over the
// names of the process's environment). Never for an empty name or one that
// holds "=" or NUL.
bool IsEnvironmentVariable(std::string_view name);

// The value of the process's environment variable `name` (compared as
// IsEnvironmentVariable compares), or none.
std::optional<std::string> EnvironmentValue(std::string_view name);

// --- Unattended runs --------------------------------------------------------

// What an unattended run starts.
struct WatchedCommand {
    std::string program;                 // full path
    std::string commandLine;             // Windows: the whole command line, as the program reads it
    std::vector<std::string> arguments;  // POSIX: the arguments after the program
    std::string workingFolder;           // "": this process's
    // Variables set for the program over this process's environment.
    std::vector<std::pair<std::string, std::string>> environment;
};

// The command that runs a batch file unattended. Windows: the system's
// cmd.exe with /d (no AutoRun of the user's) and the path quoted whole, so
// that every character a path may hold reaches cmd as it is. POSIX (no cmd):
// the file handed to sh, which the suites' stand-in plans are written for.
WatchedCommand BatchFileCommand(const std::string& scriptPath);

// A program started for an unattended run: its standard input the null
// device, its standard output and errors one pipe read here, no window. It
// and every process it starts are ended together (Windows: a job that ends
// them when its last handle closes, also when this process ends; POSIX: a
// process group of its own), by Kill or when the object goes.
class WatchedProcess {
public:
    virtual ~WatchedProcess() = default;

    struct Output {
        enum class Kind {
            Bytes,   // `bytes` holds what came
            Quiet,   // nothing came within the wait
            Closed,  // no process holds the pipe any more
        } kind = Kind::Quiet;
        std::string bytes;
    };
    // Waits at most `waitMs` for output.
    virtual Output Read(int waitMs) = 0;
    // The program's exit code once it has ended (its own, not that of what it
    // started), waiting at most `waitMs`.
    virtual std::optional<std::uint32_t> ExitCode(int waitMs) = 0;
    // Ends the program and everything it started.
    virtual void Kill() = 0;
};

// Starts the command, or gives nullptr and the system's error code in `error`.
std::unique_ptr<WatchedProcess> StartWatchedProcess(const WatchedCommand& command, int& error);

// A file written from its start as a run goes on, readable by others
// meanwhile. Replaces a file at the path (no folder, no device).
class OutputFile {
public:
    virtual ~OutputFile() = default;
    virtual bool Write(std::string_view bytes) = 0;
};
std::unique_ptr<OutputFile> ReplaceWithOutputFile(const std::string& path);

// A notice to the signed-in user that an unattended run needs a look.
// Windows: a balloon from an icon of its own in the notification area
// (Windows 10 and 11 show it as a toast), titled `title`, saying `text`; a
// click on it while it shows opens `openOnClick` with the system's opener.
// Returns once the notice is gone, at most `stay` after it was shown, and
// takes the icon away: nothing stays resident. False where the system could
// not show it (POSIX: there is none).
bool ShowRunNotice(const std::string& title, const std::string& text, const std::string& openOnClick,
                   std::chrono::milliseconds stay);

// A file of `bytes` made afresh under a new name in the user's own
// temporary folder, its name ending in `suffix`: its path, or none (and the
// system's error code in `error`). RemoveFile takes it away again.
std::optional<std::string> WriteTemporaryFile(std::string_view suffix, std::string_view bytes, int& error);
bool RemoveFile(const std::string& path);

// --- What a run left in a folder ----------------------------------------------

// A file or folder as a copy is judged by: its kind, size, last write and
// whether the system hides it (Windows: hidden or system; POSIX: a name
// that begins with ".").
struct FileFacts {
    bool folder = false;
    bool link = false;  // a symbolic link or junction: never followed into
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // last write, in 100 ns since 1601 (as Windows counts)
    bool hidden = false;
};
// None when nothing is at `path` (or it cannot be looked at).
std::optional<FileFacts> ReadFileFacts(const std::string& path);
struct FolderEntry {
    std::string name;
    FileFacts facts;
};
// The entries of a folder, "." and ".." left out; false when it cannot be listed.
bool ListFolderEntries(const std::string& folder, std::vector<FolderEntry>& entries);

// The program's own arguments as UTF-8 (Windows: read from the UTF-16
// command line, so that a name outside the ANSI code page comes whole).
std::vector<std::string> CommandLineArguments(int argc, char** argv);

// --- The task scheduler -------------------------------------------------------

// The running program's full path.
std::string ProgramPath();

// The file's own full path, the same however `path` spells it: Windows the
// final path of a handle open on it (long names, the file system's case, a
// UNC path for a network drive, no "\\?\"), for a file that cannot be
// opened its full path with long names; POSIX as given.
std::string OwnPath(const std::string& path);

// OwnPath in the form in which the system compares two paths: Windows
// upper-cased as file names compare; POSIX as given.
std::string PathIdentity(const std::string& path);

// Whether the system has a task scheduler that the program can use.
bool HasTaskScheduler();

// A call into the task scheduler that failed: the system's code (Windows:
// an HRESULT) and its message ("" when the system has none).
struct TaskSchedulerFailure {
    std::uint32_t code = 0;
    std::string message;
};

// What the scheduler holds for a task; a value it cannot give stays empty.
struct StoredTask {
    bool found = false;
    std::string xml;                     // the task's XML as the scheduler gives it back
    std::optional<std::string> nextRun;  // local time, "2026/12/13 22:00"
    std::optional<std::string> lastRun;
    std::optional<std::uint32_t> lastResult;
    std::optional<bool> enabled;  // false once someone disabled it in the scheduler
};

// Whether a task scheduler's result code is a plain success; otherwise
// `failure` holds the code and the system's message for it, for an error and
// for a success that carries a warning alike (Windows: 0x0004131B,
// SCHED_S_SOME_TRIGGERS_FAILED: the task is registered, yet some of its
// triggers will never start it).
bool TaskSchedulerSucceeded(std::uint32_t result, TaskSchedulerFailure& failure);

// Each connects afresh (nothing is touched before the first call) and, on
// failure, fills `failure` and gives false. Names are of tasks inside the
// task folder `folder` (made by RegisterTaskXml when it is missing).
bool FindTask(std::string_view folder, std::string_view name, StoredTask& task,
              TaskSchedulerFailure& failure);
// A registration that the scheduler takes with a warning fails here, the
// task left registered.
bool RegisterTaskXml(std::string_view folder, std::string_view name, const std::string& xml,
                     TaskSchedulerFailure& failure);
// Removing a task that is not there fails with the system's code for it;
// the folder goes with its last task.
bool DeleteTask(std::string_view folder, std::string_view name, TaskSchedulerFailure& failure);

// The user this process runs as, as a task names it ("PC\taro": the name
// Windows gives the process's account), "" when unknown.
std::string SignedInUser();

// Whether `path` lies inside the user's temporary folder (Windows: the one
// GetTempPath names, long names compared without regard to case; POSIX:
// TMPDIR, else /tmp), where a zip viewer unpacks a program it starts.
bool IsInTemporaryFolder(const std::string& path);

// --- Dialogs ----------------------------------------------------------------

// The system's own dialog for opening a file, where the system has one of its
// own; elsewhere the caller shows the toolkit's.
struct FileType {
    std::string name;     // as the dialog lists it
    std::string pattern;  // "*.bat", several joined by ";"
};
struct OpenFileRequest {
    void* ownerWindow = nullptr;  // the native window it is modal to (Windows: an HWND)
    std::string initialName;      // the file-name box starts with it (a full path or "")
    std::string initialFolder;    // where it starts when there is no initial name ("": the system's choice)
    std::vector<FileType> types;  // the types listed, the first chosen; none: every file
    bool mustExist = false;       // only an existing file may be chosen
    std::string title;            // its caption ("": the system's own)
};
struct OpenFileAnswer {
    enum class Kind {
        Unavailable,  // no dialog of the system's own here (POSIX)
        Cancelled,
        Chosen,  // `path`: the full path, in the system's own form
    } kind = Kind::Unavailable;
    std::string path;
};
// Windows: IFileOpenDialog, one file, file-system paths only, the working
// folder left alone. With a full initial name it starts in that file's folder
// with the name alone in its box (where the folder is gone: in the nearest
// folder above, the whole name in the box).
OpenFileAnswer ShowOpenFileDialog(const OpenFileRequest& request);

}  // namespace horumina::platform

// --- Folders ------------------------------------------------------------------
// What the shell namespace (src/shell) asks of the system. Paths handed in may
// use "\" or "/". Paths handed out are in the system's own form and are
// absolute: POSIX "/home/u/Desktop", the root "/"; Windows
// "C:\Users\u\Desktop", a drive root "C:\". A path handed out never ends in a
// separator unless it is a drive root. Display names are UTF-8.

namespace horumina::platform {

// The special folders that the shell namespace resolves through the system.
enum class SpecialFolder {
    Desktop,     // the user's desktop, top of the namespace
    MyComputer,  // the drives
    Favorites,   // the user's favourite places
    AppData,     // the user's application-data folder
};

struct SpecialFolderLocation {
    enum class Kind {
        Missing,     // the system has no such folder, or its directory does not exist
        FileSystem,  // an existing directory, in `path`
        Virtual,     // no place in the file system; SpecialFolderItems lists it
    };
    Kind kind = Kind::Missing;
    std::string path;  // FileSystem only
};

// Where a special folder lives, looked up afresh on every call.
// POSIX:
//   Desktop    FileSystem: the XDG desktop directory (XDG_DESKTOP_DIR from
//              $XDG_CONFIG_HOME/user-dirs.dirs, else $HOME/Desktop) when it
//              exists as a directory, else HomeFolder(); Missing when neither exists.
//   MyComputer Virtual.
//   Favorites  Virtual.
//   AppData    FileSystem: $XDG_CONFIG_HOME when set and absolute, else
//              $HOME/.config; Missing when that directory does not exist.
// Windows:
//   Desktop    FileSystem: SHGetKnownFolderPath(FOLDERID_Desktop).
//   MyComputer Virtual.
//   Favorites  FileSystem: SHGetKnownFolderPath(FOLDERID_Favorites).
//   AppData    FileSystem: SHGetKnownFolderPath(FOLDERID_RoamingAppData).
//   Missing when the known folder is unknown to the system or its directory
//   does not exist.
SpecialFolderLocation LocateSpecialFolder(SpecialFolder folder);

// One item of a virtual special folder: a folder with a place in the file system.
struct Place {
    std::string path;         // handed-out form; a drive root keeps its separator
    std::string displayName;  // the text the folder controls show for it
};

// The items of a Virtual special folder, in the order to show them; empty for
// any other special folder.
// MyComputer, POSIX: first "/" (display name "/", a drive), then the mount
//   points of real devices (a device under /dev/) below /media, /mnt and
//   /run/media, as /proc/self/mounts lists them, each a drive whose display
//   name is the mount point's last path element.
// MyComputer, Windows: the drive roots "C:\", "D:\", ... of
//   GetLogicalDriveStringsW in that order, each a drive; display name as the
//   shell shows it (SHGetFileInfoW with SHGFI_DISPLAYNAME, e.g.
//   "ローカル ディスク (C:)"), else the root itself.
// Favorites, POSIX: the user's existing XDG user directories (desktop,
//   documents, downloads, music, pictures, videos, templates, public share)
//   that are not the home directory itself, named by their folder name; then
//   the local (file://) GTK bookmarks of $XDG_CONFIG_HOME/gtk-3.0/bookmarks
//   that name existing directories, named by their label or else their folder
//   name. A path listed once is not listed again.
// Favorites, Windows: never asked (it is a FileSystem folder there); empty.
std::vector<Place> SpecialFolderItems(SpecialFolder folder);

// The user's home directory, handed-out form; empty when unknown.
// POSIX: $HOME when set, else the password database. Windows: FOLDERID_Profile.
// The namespace lists it under the Desktop unless it is the desktop folder.
std::string HomeFolder();

// The name the system's own file manager shows for the home directory, or ""
// where the system gives it none. POSIX: "" (file managers name it after the
// desktop's own word for home). Windows: the profile folder's display name as
// Explorer shows it under the Desktop (SHGetFileInfoW with SHGFI_DISPLAYNAME:
// the user's name).
std::string HomeFolderDisplayName();

// The root of the drive that holds the system, handed-out form: POSIX "/";
// Windows the drive of the Windows folder ("C:\"), empty when unknown.
std::string SystemDriveRoot();

// The existing folder that `text` names, in handed-out form, or "" when it
// names none (an empty text names none). A relative text is taken relative to
// `base` (a handed-out path).
// POSIX: "\" read as a separator except inside an existing name (see the
//   top of this file); repeated separators collapsed, "." elements and a
//   final separator dropped; ".." and links left as they are (the system
//   resolves them); the result must be a directory, links followed.
// Windows: GetFullPathNameW (relative texts joined to `base` first), then
//   GetFileAttributesW must show a directory; a drive root keeps its "\".
std::string ResolveFolder(std::string_view text, const std::string& base);

// The path of the entry `name` inside `folder` (handed-out form), with one
// separator between them and none doubled after a root: "/" + "etc" is "/etc",
// "C:\" + "Windows" is "C:\Windows".
std::string ChildPath(const std::string& folder, std::string_view name);

// Whether a handed-out path is a drive root: POSIX "/"; Windows "X:\" (and
// the "\\server\share\" root of a network share).
bool IsDriveRoot(const std::string& path);

// A subfolder as a listing finds it: its name in the file system and, where
// the system's file manager shows it under another name, that name.
struct Subfolder {
    std::string name;
    std::string displayName;  // "": shown by its name
    bool operator==(const Subfolder&) const = default;
};

// The subfolders of `folder`, in no particular order: directories and links
// to directories, never "." and "..". Hidden ones only with `includeHidden`
// (POSIX: the name begins with "."; Windows: FILE_ATTRIBUTE_HIDDEN). Empty
// when the folder cannot be read.
// Display names: POSIX none. Windows: only a folder that may carry a name of
// its own (one marked read-only or system, as Windows marks a folder whose
// desktop.ini names it, such as the profile's Documents) is asked for the
// name Explorer shows (SHGetFileInfoW with SHGFI_DISPLAYNAME, else the
// LocalizedResourceName of its desktop.ini); plain folders cost nothing more.
std::vector<Subfolder> ListSubfolders(const std::string& folder, bool includeHidden);

// Whether ListSubfolders(folder, includeHidden) would list anything. The tree
// asks this for each row it shows, so it stops at the first subfolder found
// and reads nothing else (Windows: FindFirstFileExW with FindExInfoBasic).
bool HasSubfolders(const std::string& folder, bool includeHidden);

// Renames the folder at `path` to `newName` inside the same parent. Never
// replaces an existing entry of that name. False when the system refuses
// (the name exists, is not allowed, the folder is gone, no permission).
bool RenameFolder(const std::string& path, std::string_view newName);

}  // namespace horumina::platform
