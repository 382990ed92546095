// Bad input driven through the main window. Each row is what a user typed or
// what happened around them, what they then see, and what the disk holds
// afterwards: the file they already had must never be lost or half-written,
// and nothing may be left behind in the folder.

#include "Unit1.h"
#include "Unit3.h"
#include "app/Application.h"
#include "script/TrialRun.h"
#include "shell/TShellComboBox.h"
#include "shell/TShellTreeView.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <utility>

#ifndef _WIN32
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#endif

namespace fs = std::filesystem;
using testsupport::FileBytes;
using testsupport::FromPathText;
using testsupport::Join;

class BadInputTest;

namespace {

using testsupport::WriteFile;

// Everything below a folder: each file by its bytes, each folder as "<dir>".
using Listing = std::map<std::string, std::string>;

Listing listing(const fs::path& folder)
{
    Listing out;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const std::string name = fs::relative(entry.path(), folder).generic_string();
        if (entry.is_symlink())
            out[name] = "<link>";
        else if (entry.is_directory())
            out[name] = "<dir>";
        else
            out[name] = FileBytes(entry.path());
    }
    return out;
}

std::string describe(const Listing& l)
{
    std::ostringstream out;
    for (const auto& [name, content] : l)
        out << "  " << name << " ("
            << (content == "<dir>" ? std::string("folder") : std::to_string(content.size()) + " bytes")
            << ")\n";
    return out.str();
}

// The texts the user reads.
const QString kSavedSuffix = QStringLiteral("に置いておきましたよ！");
const QString kWriteError = QStringLiteral("ストリームへの書き込みエラー.");
QString cannotCreate(const QString& path)
{
    return QStringLiteral("ファイル ") + path + QStringLiteral(" を作成できません.");
}
QString cannotEncode(const QString& character, const char* code)
{
    return QStringLiteral("文字 「") + character + QStringLiteral("」(") + QString::fromLatin1(code) +
           QStringLiteral(
               ") はバッチファイルの文字コード (Shift-JIS) で表せないため、ファイルを作成しませんでした.");
}
QString unreadable(const QString& path)
{
    return QStringLiteral("パス ") + path +
           QStringLiteral(
               " には文字として読めない名前があるため、このフォルダは使えません。"
               "名前を変えてください.");
}
const QString kSourceLineBreak =
    QStringLiteral("バックアップ対象のパスに改行が含まれているため、追加しませんでした.");
const QString kDestinationLineBreak =
    QStringLiteral("保存先のパスに改行が含まれているため、追加しませんでした.");
const QString kSourceTooLong = QStringLiteral(
    "バックアップ対象のパスが Windows で扱えるパスの長さ (259 文字) を超えるため、追加しませんでした.");
const QString kLineTooLong =
    QStringLiteral("XCOPY の行が cmd で 1 行として読める長さ (8,191 文字) を超えるため、追加しませんでした.");

// The script the user saved last time, on the desktop before every row.
const std::string kEarlier = "XCOPY \"C:\\old\" \"D:\\old\" /D /C /S /I\r\n";

// A source path as long as Windows takes (259 characters), deep in
// Japanese folders, and its Shift-JIS bytes.
QString longSource()
{
    QString path = QStringLiteral("C:\\");
    for (int i = 0; i < 63; ++i)
        path += QStringLiteral("データ\\");
    return path + QStringLiteral("データx");
}
std::string longSourceBytes()
{
    std::string bytes = "C:\\";
    for (int i = 0; i < 63; ++i)
        bytes += "\x83\x66\x81\x5B\x83\x5E\\";
    return bytes + "\x83\x66\x81\x5B\x83\x5Ex";
}

struct Seen {
    QString objectName;  // "MessageBox" or "ErrorBox"
    QString text;
};

// "{D}" in a row stands for the desktop folder's path.
struct Row {
    const char* name;
    // What the user typed or pasted; a destination left out is what the
    // folder tree put there.
    QString scriptName = QStringLiteral("backup");
    QString source;
    std::optional<QString> destination = std::nullopt;
    // Folders on the desktop when the program starts (so that the folder box
    // lists them), and the one chosen there as the script folder.
    std::vector<std::string> foldersAtStart = {};
    const char* scriptFolderItem = nullptr;
    // A variable of the environment set before the presses, unset after.
    std::optional<std::pair<const char*, const char*>> environment = std::nullopt;
    // What else happened before the presses.
    std::function<void(BadInputTest&)> meanwhile = {};
    // How often 選択決定 is pressed before 作成.
    int presses = 1;
    // 選択決定 refuses the paths, so the user does not go on to 作成.
    bool refusedAtDecide = false;
    // The two paths as the XCOPY line carries them, where cmd must read
    // them otherwise than typed; the summary always shows them as typed.
    std::optional<std::pair<QString, QString>> inTheLine = std::nullopt;
    // What the user sees, box by box.
    std::vector<Seen> seen;
    // Where below the desktop the new script went, and its bytes; empty when
    // nothing on disk may change.
    std::string savedAs = {};
    std::string bytes = {};
    // 確認 pressed next refuses as 作成 did, starting nothing: its box.
    std::optional<QString> trialRunRefusal = std::nullopt;
    // What the user does next, and what they get.
    std::function<void(BadInputTest&)> afterwards = {};
    // Why the row cannot happen on Windows, where it cannot.
    const char* notOnWindows = nullptr;
};

void PrintTo(const Row& row, std::ostream* os)
{
    *os << row.name;
}

}  // namespace

class BadInputTest : public AppTest, public ::testing::WithParamInterface<Row> {
public:
    const std::string& Desktop() const { return desktop; }

    void SetUp() override
    {
#ifdef _WIN32
        if (GetParam().notOnWindows)
            GTEST_SKIP() << GetParam().notOnWindows;
#endif
        AppTest::SetUp();
        WriteFile(fs::path(desktop) / "backup.bat", kEarlier);
        if (!GetParam().foldersAtStart.empty()) {
            for (const std::string& folder : GetParam().foldersAtStart)
                fs::create_directories(FromPathText(Join(desktop, folder)));
            StartAgain();
        }
        ASSERT_TRUE(ShowMainWindow());
    }

    void TearDown() override
    {
        if (!Application)
            return;  // skipped before the program started
#ifndef _WIN32
        if (!mounted_.empty()) {
            EXPECT_EQ(umount2(mounted_.c_str(), MNT_DETACH), 0) << std::strerror(errno);
        }
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &savedLimit_);
            std::signal(SIGXFSZ, savedXfsz_);
        }
#endif
        if (pathChanged_)
            testsupport::SetEnvironment("PATH", savedPath_);
        AppTest::TearDown();
    }

    // "{D}/" is the desktop with the separator that the folder controls put
    // after it, which is the system's.
    QString D(QString text) const
    {
        return text.replace(QStringLiteral("{D}/"), q(testsupport::Join(desktop, "")))
            .replace(QStringLiteral("{D}"), q(desktop));
    }
    // The same in the bytes of a script, which are Shift-JIS, not text.
    std::string D(std::string text) const
    {
        for (std::size_t at; (at = text.find("{D}/")) != std::string::npos;)
            text.replace(at, 4, testsupport::Join(desktop, ""));
        for (std::size_t at; (at = text.find("{D}")) != std::string::npos;)
            text.replace(at, 3, desktop);
        return text;
    }

    // The script folder fills up during the save: a small disk of its own
    // (a tmpfs) with one page left, or, where mounting is refused, a file-size
    // limit of one page that stops the write the same way.
    void FillDiskLeavingOnePage(const fs::path& folder)
    {
#ifdef _WIN32
        (void)folder;
        GTEST_SKIP() << "no small disk to mount nor file-size limit to lower from inside a Windows program";
#else
        if (mount("tmpfs", folder.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=64k") == 0) {
            mounted_ = folder.string();
            WriteFile(folder / "backup.bat", kEarlier);
            struct statvfs vfs {};
            ASSERT_EQ(statvfs(folder.c_str(), &vfs), 0);
            const std::size_t free = vfs.f_bavail * vfs.f_frsize;
            ASSERT_GT(free, 4096u);
            WriteFile(folder / "photos.jpg", std::string(free - 4096, 'p'));
            ASSERT_EQ(fs::file_size(folder / "photos.jpg"), free - 4096);
            RecordProperty("disk", "tmpfs of 64 KiB");
            return;
        }
        const int mountError = errno;
        WriteFile(folder / "backup.bat", kEarlier);
        rlimit limit{};
        if (getrlimit(RLIMIT_FSIZE, &savedLimit_) != 0)
            GTEST_SKIP() << "cannot mount a small disk (" << std::strerror(mountError)
                         << ") nor read the file-size limit";
        limit = savedLimit_;
        limit.rlim_cur = 4096;
        savedXfsz_ = std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            std::signal(SIGXFSZ, savedXfsz_);
            GTEST_SKIP() << "cannot mount a small disk (" << std::strerror(mountError)
                         << ") nor lower the file-size limit (" << std::strerror(errno) << ")";
        }
        limited_ = true;
        RecordProperty("disk", "file-size limit of 4 KiB (mount refused)");
#endif
    }

    // The system's opener replaced by one that writes down what it was
    // given, one line per start: the number of arguments and the first one.
    // Returns the file it writes to.
    fs::path RecordingOpener()
    {
        const fs::path bin = fs::path(home) / "bin";
        fs::create_directories(bin);
        const fs::path log = fs::path(home) / "opened.txt";
        WriteFile(bin / "xdg-open", "#!/bin/sh\nprintf '%s|%s\\n' \"$#\" \"$1\" >> '" + log.string() + "'\n");
        fs::permissions(bin / "xdg-open", fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        savedPath_ = path ? path : "";
        testsupport::SetEnvironment("PATH", bin.string() + ":" + savedPath_);
        pathChanged_ = true;
        return log;
    }

private:
    // The program as it starts, with whatever the desktop now holds.
    void StartAgain()
    {
        EndProgram();
        StartProgram();
    }

    std::string savedPath_;
    bool pathChanged_ = false;
#ifndef _WIN32
    std::string mounted_;
    bool limited_ = false;
    rlimit savedLimit_{};
    void (*savedXfsz_)(int) = SIG_DFL;
#endif
};

namespace {

// What the recording opener was given, one start per line, sorted.
std::vector<std::string> openedLines(const fs::path& log)
{
    std::vector<std::string> out;
    std::istringstream in(FileBytes(log));
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    std::sort(out.begin(), out.end());
    return out;
}

// Typed the way odd texts usually arrive: pasted over what the field holds.
void paste(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QGuiApplication::clipboard()->setText(text);
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
}

std::vector<Row> Rows()
{
    const QString saved = QStringLiteral("{D}") + kSavedSuffix;
    const QString longName(5000, u'b');
    return {
        {.name = "EmptySourceAndDestination",
         .source = QString(),
         .destination = QString(),
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "backup.bat",
         .bytes = "XCOPY \"\" \"\" /D /C /S /I\r\n"},
        // Between the quotes cmd takes every mark as it is, but for "%":
        // one that is part of a name goes in doubled.
        {.name = "BlanksTabsAndCmdMarksReachCmdAsTyped",
         .source = QStringLiteral("C:\\my files\\say\thi\\100% & more"),
         .destination = QStringLiteral("D:\\a^b !c! 50% <x> |y|"),
         .inTheLine = std::pair(QStringLiteral("C:\\my files\\say\thi\\100%% & more"),
                                QStringLiteral("D:\\a^b !c! 50%% <x> |y|")),
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "backup.bat",
         .bytes =
             "XCOPY \"C:\\my files\\say\thi\\100%% & more\" \"D:\\a^b !c! 50%% <x> |y|\" /D /C /S /I\r\n"},
        {.name = "JapanesePathsAndNameGoInAsShiftJis",
         .scriptName = QStringLiteral("毎日"),
         .source = QStringLiteral("C:\\データ\\写真"),
         .destination = QStringLiteral("D:\\バックアップ"),
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "毎日.bat",
         .bytes = "XCOPY \"C:\\\x83\x66\x81\x5B\x83\x5E\\\x8E\xCA\x90\x5E\" "
                  "\"D:\\\x83\x6F\x83\x62\x83\x4E\x83\x41\x83\x62\x83\x76\" /D /C /S /I\r\n"},
        {.name = "SourceOutsideShiftJisIsRefusedAtCreate",
         .source = QStringLiteral("C:\\Users\\한글"),
         .destination = QStringLiteral("D:\\backup"),
         .seen = {{QStringLiteral("ErrorBox"), cannotEncode(QStringLiteral("한"), "U+D55C")}}},
        {.name = "DestinationOutsideShiftJisIsRefusedAtCreate",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\Café"),
         .seen = {{QStringLiteral("ErrorBox"), cannotEncode(QStringLiteral("é"), "U+00E9")}}},
        // The name is the file system's, not part of the file's bytes: any
        // character it can hold will do.
        {.name = "ScriptNameOutsideShiftJisNamesTheFile",
         .scriptName = QString::fromUtf8("backup\xF0\x9F\x8D\xBA"),
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "backup\xF0\x9F\x8D\xBA.bat",
         .bytes = "XCOPY \"C:\\data\" \"D:\\backup\" /D /C /S /I\r\n"},
        {.name = "PathsAsLongAsWindowsTakes",
         .source = longSource(),
         .destination = QStringLiteral("D:\\") + QString(256, u'd'),
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "backup.bat",
         .bytes =
             "XCOPY \"" + longSourceBytes() + "\" \"D:\\" + std::string(256, 'd') + "\" /D /C /S /I\r\n"},
        // XCOPY takes no longer path, and the user should learn it now rather
        // than when the backup runs.
        {.name = "SourceOneCharacterLongerThanWindowsTakes",
         .source = longSource() + u'y',
         .destination = QStringLiteral("D:\\backup"),
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"), kSourceTooLong}}},
        // cmd reads 8,191 characters of a line; the rest would run as a
        // command of its own.
        {.name = "LineLongerThanCmdReads",
         .source = QString(8300, u'x') + QStringLiteral(" & echo INJECTED>C:\\p.txt & "),
         .destination = QStringLiteral("D:\\backup"),
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"), kLineTooLong}}},
        // Beyond the 32,767 characters that a line edit takes by default: the
        // field takes it whole, 選択決定 refuses it.
        {.name = "PasteOf40003CharactersIsNotCut",
         .source = QStringLiteral("C:\\") + QString(40000, u's'),
         .destination = QStringLiteral("D:\\backup"),
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"), kLineTooLong}}},
        {.name = "ScriptNameOf5000Characters",
         .scriptName = longName,
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .seen = {{QStringLiteral("ErrorBox"),
                   cannotCreate(QStringLiteral("{D}\\") + longName + QStringLiteral(".bat"))}}},
        // Names that look like markup reach the boxes as typed.
        {.name = "TagLikeScriptNameIsShownAsTyped",
         .scriptName = QStringLiteral("<b>x</b>"),
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .seen = {{QStringLiteral("ErrorBox"), cannotCreate(QStringLiteral("{D}\\<b>x</b>.bat"))}}},
        {.name = "TagLikeScriptFolderIsShownAsTyped",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .foldersAtStart = {"<b>folder"},
         .scriptFolderItem = "<b>folder",
         .seen = {{QStringLiteral("MessageBox"), QStringLiteral("{D}/<b>folder") + kSavedSuffix}},
         .savedAs = "<b>folder/backup.bat",
         .bytes = "XCOPY \"C:\\data\" \"D:\\backup\" /D /C /S /I\r\n",
         .notOnWindows = "Windows names cannot hold \"<\""},
        {.name = "BackslashInScriptNameToAMissingFolder",
         .scriptName = QStringLiteral("old\\backup"),
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .seen = {{QStringLiteral("ErrorBox"), cannotCreate(QStringLiteral("{D}\\old\\backup.bat"))}}},
        // Either separator leads into a folder, as on Windows; the message
        // names the script folder all the same.
        {.name = "SlashInScriptNameIntoAnExistingFolder",
         .scriptName = QStringLiteral("2024/backup"),
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .meanwhile = [](BadInputTest& t) { fs::create_directory(FromPathText(Join(t.Desktop(), "2024"))); },
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "2024/backup.bat",
         .bytes = "XCOPY \"C:\\data\" \"D:\\backup\" /D /C /S /I\r\n"},
        {.name = "ScriptFolderRemovedAfterItWasChosen",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .foldersAtStart = {"スクリプト"},
         .scriptFolderItem = "スクリプト",
         .meanwhile = [](BadInputTest& t) { fs::remove_all(FromPathText(Join(t.Desktop(), "スクリプト"))); },
         .seen = {{QStringLiteral("ErrorBox"), cannotCreate(QStringLiteral("{D}/スクリプト\\backup.bat"))}}},
        {.name = "ScriptFolderReplacedByAFile",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .foldersAtStart = {"スクリプト"},
         .scriptFolderItem = "スクリプト",
         .meanwhile =
             [](BadInputTest& t) {
                 fs::remove_all(FromPathText(Join(t.Desktop(), "スクリプト")));
                 WriteFile(FromPathText(Join(t.Desktop(), "スクリプト")), "not a folder\n");
             },
         .seen = {{QStringLiteral("ErrorBox"), cannotCreate(QStringLiteral("{D}/スクリプト\\backup.bat"))}}},
        {.name = "FolderAtTheScriptPath",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .meanwhile =
             [](BadInputTest& t) {
                 fs::remove(FromPathText(Join(t.Desktop(), "backup.bat")));
                 fs::create_directory(FromPathText(Join(t.Desktop(), "backup.bat")));
                 WriteFile(FromPathText(Join(t.Desktop(), "backup.bat")) / "keep.txt", "kept\n");
             },
         .seen = {{QStringLiteral("ErrorBox"), cannotCreate(QStringLiteral("{D}\\backup.bat"))}}},
        // The tree drops the folder and falls back to the nearest one still
        // there; the program goes on with it.
        {.name = "DestinationFolderDeletedWhileTheTreeWatchesIt",
         .source = QStringLiteral("C:\\data"),
         .meanwhile =
             [](BadInputTest& t) {
#ifdef _WIN32
                 GTEST_SKIP() << "the tree's watch holds the folder open: Windows keeps it, pending "
                                 "deletion, and reports no change";
#endif
                 TShellTreeView* tree = Form1->ShellTreeView1;
                 const QModelIndex top = tree->model()->index(0, 0);
                 const fs::path folder = FromPathText(Join(t.Desktop(), "保存先"));
                 fs::create_directories(folder / "2024");
                 ASSERT_TRUE(QTest::qWaitFor(
                     [&] { return TreeChild(tree, top, QStringLiteral("保存先")).isValid(); }));
                 ASSERT_TRUE(TreeSelect(tree, {QStringLiteral("保存先"), QStringLiteral("2024")}).isValid());
                 ASSERT_EQ(Form1->Edit3->text(), q(testsupport::PathText(folder / "2024")));
                 ASSERT_EQ(tree->WatchedFolder(), q(testsupport::PathText(folder / "2024")));
                 fs::remove_all(folder);
                 EXPECT_TRUE(QTest::qWaitFor(
                     [&] { return !TreeChild(tree, top, QStringLiteral("保存先")).isValid(); }));
                 EXPECT_EQ(tree->currentIndex(), top);
                 EXPECT_EQ(Form1->Edit3->text(), q(t.Desktop()));
             },
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "backup.bat",
         .bytes = "XCOPY \"C:\\data\" \"{D}\" /D /C /S /I\r\n"},
        {.name = "DiskFillsDuringTheSave",
         .source = longSource(),
         .destination = QStringLiteral("D:\\backup"),
         .foldersAtStart = {"USBメモリ"},
         .scriptFolderItem = "USBメモリ",
         .meanwhile =
             [](BadInputTest& t) { t.FillDiskLeavingOnePage(FromPathText(Join(t.Desktop(), "USBメモリ"))); },
         .presses = 10,  // more than the page left
         .seen = {{QStringLiteral("ErrorBox"), kWriteError}}},
        // A "\\" inside a Linux folder name is part of the name: "a\\b" is
        // another folder than "b" inside "a", for the tree, フォルダ作成 and 作成.
        {.name = "BackslashInsideAFolderName",
         .source = QStringLiteral("C:\\data"),
         .foldersAtStart = {"a\\b", "a/b/c"},
         .scriptFolderItem = "a\\b",
         .meanwhile =
             [](BadInputTest& t) {
                 TShellTreeView* tree = Form1->ShellTreeView1;
                 const QModelIndex folder = TreeSelect(tree, {QStringLiteral("a\\b")});
                 ASSERT_TRUE(folder.isValid());
                 EXPECT_FALSE(TreeChild(tree, folder, QStringLiteral("c")).isValid());
                 BoxCloser closer;
                 Form1->Edit4->setText(QStringLiteral("made-here"));
                 QTest::mouseClick(Form1->Button5, Qt::LeftButton);
                 const QString made = t.D(QStringLiteral("{D}/a\\b\\made-here"));
                 EXPECT_EQ(closer.texts(), std::vector<QString>{made + QStringLiteral("が作成されました")});
                 EXPECT_TRUE(fs::is_directory(FromPathText(Join(t.Desktop(), "a\\b")) / "made-here"));
             },
         .seen = {{QStringLiteral("MessageBox"), QStringLiteral("{D}/a\\b") + kSavedSuffix}},
         .savedAs = "a\\b/backup.bat",
         .bytes = "XCOPY \"C:\\data\" \"{D}/a\\b\\made-here\" /D /C /S /I\r\n",
         .notOnWindows = "Windows names cannot hold \"\\\""},
        // "a\\b" chosen in the folder box and the tree, beside "a" whose "b"
        // holds a backup.bat and a "c": the name as written is never split
        // to reach those, by フォルダ作成, 確認 or 作成.
        {.name = "BackslashFolderBesideTheSplitPathThatExists",
         .source = QStringLiteral("C:\\data"),
         .foldersAtStart = {"a\\b", "a/b/c"},
         .scriptFolderItem = "a\\b",
         .meanwhile =
             [](BadInputTest& t) {
                 WriteFile(FromPathText(Join(t.Desktop(), "a/b")) / "backup.bat", kEarlier);
                 ASSERT_TRUE(TreeSelect(Form1->ShellTreeView1, {QStringLiteral("a\\b")}).isValid());
                 BoxCloser closer;
                 Form1->Edit4->setText(QStringLiteral("c"));
                 QTest::mouseClick(Form1->Button5, Qt::LeftButton);
                 EXPECT_EQ(closer.texts(), std::vector<QString>{t.D(QStringLiteral("{D}/a\\b\\c")) +
                                                                QStringLiteral("が作成されました")});
                 EXPECT_TRUE(fs::is_directory(FromPathText(Join(t.Desktop(), "a\\b")) / "c"));
                 const fs::path log = t.RecordingOpener();
                 QTest::mouseClick(Form1->Button8, Qt::LeftButton);
                 EXPECT_TRUE(QTest::qWaitFor([&] { return openedLines(log).size() >= 2; }, 10000));
                 EXPECT_EQ(openedLines(log),
                           (std::vector<std::string>{"1|" + t.Desktop() + "/a\\b/backup.bat",
                                                     "1|" + t.Desktop() + "/a\\b/c"}));
                 fs::remove(log);
             },
         .seen = {{QStringLiteral("MessageBox"), QStringLiteral("{D}/a\\b") + kSavedSuffix}},
         .savedAs = "a\\b/backup.bat",
         .bytes = "XCOPY \"C:\\data\" \"{D}/a\\b\\c\" /D /C /S /I\r\n",
         .notOnWindows = "Windows names cannot hold \"\\\""},
        // Once both readings name a file, 作成 and 確認 refuse rather than
        // guess; the destination is opened all the same.
        {.name = "BackslashFolderAndTheSplitPathBothHoldABatchFile",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .foldersAtStart = {"a\\b", "a/b"},
         .scriptFolderItem = "a\\b",
         .meanwhile =
             [](BadInputTest& t) {
                 WriteFile(FromPathText(Join(t.Desktop(), "a/b")) / "backup.bat", kEarlier);
                 WriteFile(FromPathText(Join(t.Desktop(), "a\\b")) / "backup.bat", kEarlier);
             },
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral(
                       "パス {D}/a\\b\\backup.bat は {D}/a\\b/backup.bat とも {D}/a/b/backup.bat とも"
                       "読めるため、どちらのことか決められません。どちらかの名前を変えてください.")}},
         .afterwards =
             [](BadInputTest& t) {
                 const fs::path log = t.RecordingOpener();
                 // 確認 starts the file manager and names both readings in a box.
                 BoxCloser closer;
                 QTest::mouseClick(Form1->Button8, Qt::LeftButton);
                 EXPECT_TRUE(QTest::qWaitFor([&] { return !openedLines(log).empty(); }, 10000));
                 QTest::qWait(200);
                 EXPECT_EQ(openedLines(log), std::vector<std::string>{"1|D:/backup"});
                 ASSERT_EQ(closer.boxes().size(), 1u);
                 EXPECT_TRUE(closer.texts()[0].contains(QStringLiteral("どちらかの名前を変えてください")));
             },
         .notOnWindows = "Windows names cannot hold \"\\\""},
        // A Linux folder name in another encoding than UTF-8 has no text
        // that names it: as a path it would hold U+FFFD and name another
        // folder or none. Neither the tree nor the folder box hands it out.
        {.name = "FolderNameThatIsNoUtf8",
         .source = QStringLiteral("C:\\data"),
         .foldersAtStart = {"photo\xE9t\xE9"},
         .scriptFolderItem = "photo\xE9t\xE9",
         .meanwhile =
             [](BadInputTest& t) {
                 TShellTreeView* tree = Form1->ShellTreeView1;
                 const QModelIndex top = tree->model()->index(0, 0);
                 const QModelIndex folder = TreeChild(tree, top, QString::fromUtf8("photo\xE9t\xE9"));
                 ASSERT_TRUE(folder.isValid());
                 BoxCloser closer;
                 QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(folder).center());
                 EXPECT_TRUE(QTest::qWaitFor([&] { return !closer.boxes().empty(); }));
                 const QString shown = t.D(QStringLiteral("{D}/photo\uFFFDt\uFFFD"));
                 EXPECT_EQ(closer.texts(), std::vector<QString>{unreadable(shown)});
                 EXPECT_EQ(Form1->Edit3->text(), q(t.Desktop()));
                 EXPECT_EQ(tree->Path(), q(t.Desktop()));
                 EXPECT_EQ(tree->WatchedFolder(), q(t.Desktop()));
             },
         .seen = {{QStringLiteral("ErrorBox"), unreadable(QStringLiteral("{D}/photo\uFFFDt\uFFFD"))}},
         .notOnWindows = "Windows names are UTF-16: none is unreadable as text"},
        // A typed relative destination that begins with "-" must reach the
        // file manager as a folder, never as one of its options.
        {.name = "DestinationThatLooksLikeAnOption",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("--help"),
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "backup.bat",
         .bytes = "XCOPY \"C:\\data\" \"--help\" /D /C /S /I\r\n",
         .afterwards =
             [](BadInputTest& t) {
                 const fs::path log = t.RecordingOpener();
                 QTest::mouseClick(Form1->Button8, Qt::LeftButton);
                 EXPECT_TRUE(QTest::qWaitFor([&] { return openedLines(log).size() >= 2; }, 10000));
                 EXPECT_EQ(openedLines(log),
                           (std::vector<std::string>{"1|./--help", "1|" + t.Desktop() + "/backup.bat"}));
             },
         .notOnWindows = "the recording opener is a POSIX shell script on PATH"},
        // A line copied with its line break, or a text holding a line
        // separator, would split the entry: the rest of the path would run
        // as a command of its own.
        {.name = "LineBreakPastedWithTheSource",
         .source = QStringLiteral("C:\\data\r\n"),
         .destination = QStringLiteral("D:\\backup"),
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"), kSourceLineBreak}}},
        {.name = "LineSeparatorInTheDestination",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup\u2028DEL /S /Q C:\\"),
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"), kDestinationLineBreak}}},
        // No Windows path holds a double quote; in a Linux folder name it
        // would close the quoted path and run the rest as commands.
        {.name = "DoubleQuoteInAFolderPickedInTheTree",
         .source = QStringLiteral("C:\\data"),
         .foldersAtStart = {"q\" & echo X>C:\\p.txt & \""},
         .meanwhile =
             [](BadInputTest&) {
                 const QString name = QStringLiteral("q\" & echo X>C:\\p.txt & \"");
                 ASSERT_TRUE(TreeSelect(Form1->ShellTreeView1, {name}).isValid());
             },
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral("保存先のパスにダブルクォート (\") が含まれているため、"
                                  "追加しませんでした.")}},
         .notOnWindows = "Windows names cannot hold a double quote"},
        // cmd takes NUL for the end of the batch file (every later entry
        // would be skipped) and Ctrl-Z for the end of a line.
        {.name = "NulPastedIntoTheSource",
         .source = QStringLiteral("C:\\da") + QChar(0) + QStringLiteral("ta") + QChar(0x1A),
         .destination = QStringLiteral("D:\\backup"),
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral("バックアップ対象のパスに制御文字 (U+0000) が含まれているため、"
                                  "追加しませんでした.")}}},
        // cmd drops DEL, so the copy would go to another folder.
        {.name = "DelPastedIntoTheSource",
         .source = QStringLiteral("C:\\a") + QChar(0x7F) + QStringLiteral("b"),
         .destination = QStringLiteral("D:\\backup"),
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral("バックアップ対象のパスに制御文字 (U+007F) が含まれているため、"
                                  "追加しませんでした.")}}},
        // A right-to-left override would show another path than the one
        // used; the box names it by its code and never draws it.
        {.name = "DirectionControlInTheDestination",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\b\u202Etxt.exe"),
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral("保存先のパスに文字の向きを変える制御文字 (U+202E) が含まれているため、"
                                  "追加しませんでした.")}}},
        // A reference to a variable stays one, so that the batch file
        // follows the variable wherever it runs; a "%" of a name goes in
        // doubled. The summary shows what was typed.
        {.name = "PercentReferenceStaysAReference",
         .source = QStringLiteral("%HORUMINA_PLACE%\\50%off"),
         .destination = QStringLiteral("D:\\backup"),
         .environment = std::pair("HORUMINA_PLACE", "C:\\Users\\u"),
         .inTheLine = std::pair(QStringLiteral("%HORUMINA_PLACE%\\50%%off"), QStringLiteral("D:\\backup")),
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "backup.bat",
         .bytes = "XCOPY \"%HORUMINA_PLACE%\\50%%off\" \"D:\\backup\" /D /C /S /I\r\n"},
        // A folder named like a reference exists: its "%" are its name's.
        {.name = "FolderNamedLikeAReferencePickedInTheTree",
         .source = QStringLiteral("C:\\data"),
         .foldersAtStart = {"%HORUMINA_PLACE%"},
         .environment = std::pair("HORUMINA_PLACE", "C:\\Users\\u"),
         .meanwhile =
             [](BadInputTest&) {
                 ASSERT_TRUE(
                     TreeSelect(Form1->ShellTreeView1, {QStringLiteral("%HORUMINA_PLACE%")}).isValid());
             },
         .inTheLine = std::pair(QStringLiteral("C:\\data"), QStringLiteral("{D}/%%HORUMINA_PLACE%%")),
         .seen = {{QStringLiteral("MessageBox"), saved}},
         .savedAs = "backup.bat",
         .bytes = "XCOPY \"C:\\data\" \"{D}/%%HORUMINA_PLACE%%\" /D /C /S /I\r\n"},
        // A NUL would cut the name at "notes": 作成 would empty that file,
        // and 確認 would open it.
        {.name = "NulPastedIntoTheScriptName",
         .scriptName = QStringLiteral("notes") + QChar(0) + QStringLiteral("x"),
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .meanwhile =
             [](BadInputTest& t) { WriteFile(FromPathText(Join(t.Desktop(), "notes")), "my notes\n"); },
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral("作成するファイル名に制御文字 (U+0000) が含まれているため、"
                                  "ファイルを作成しませんでした.")}},
         .trialRunRefusal = QStringLiteral("作成するファイル名に制御文字 (U+0000) "
                                           "が含まれているため、確認を実行しませんでした.")},
        // A mark that shows as nothing would save a twin of backup.bat that
        // the user cannot tell from it, and then double-clicks the other one.
        {.name = "InvisibleMarkInTheScriptName",
         .scriptName = QStringLiteral("backup") + QChar(0x200B),
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral("作成するファイル名に見えない文字 (U+200B) が含まれているため、"
                                  "ファイルを作成しませんでした.")}}},
        // No folder in (1), as without a home and a desktop: the script path
        // would be "\backup.bat", at the root of the file system.
        {.name = "NoScriptFolderChosen",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .meanwhile =
             [](BadInputTest&) {
                 Form1->ShellComboBox1->setCurrentIndex(-1);
                 ASSERT_EQ(Form1->ShellComboBox1->Path(), QString());
             },
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral("作成するファイルの場所が選ばれていないため、ファイルを作成しませんでした。"
                                  "（１）で場所を選んでください.")}},
         .trialRunRefusal =
             QStringLiteral("作成するファイルの場所が選ばれていないため、確認を実行しませんでし"
                            "た。（１）で場所を選んでください.")},
        {.name = "LineBreakInTheScriptFolder",
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         .foldersAtStart = {"a\nb"},
         .scriptFolderItem = "a\nb",
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral(
                       "作成するファイルの場所に改行が含まれているため、ファイルを作成しませんでした.")}},
         .notOnWindows = "Windows names cannot hold a line break"},
        // Half a character would have become "?", a wildcard to XCOPY.
        {.name = "HalfACharacterInTheSource",
         .source = QStringLiteral("C:\\a") + QChar(0xD800) + QStringLiteral("b"),
         .destination = QStringLiteral("D:\\backup"),
         .refusedAtDecide = true,
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral("バックアップ対象のパスに壊れた文字 (U+D800) が含まれているため、"
                                  "追加しませんでした.")}}},
        {.name = "HalfACharacterInTheScriptName",
         .scriptName = QStringLiteral("back") + QChar(0xDC00) + QStringLiteral("up"),
         .source = QStringLiteral("C:\\data"),
         .destination = QStringLiteral("D:\\backup"),
         // Named as the field's fault, as 予約 always named it.
         .seen = {{QStringLiteral("ErrorBox"),
                   QStringLiteral("作成するファイル名に壊れた文字 (U+DC00) が含まれているため、"
                                  "ファイルを作成しませんでした.")}}},
    };
}

}  // namespace

TEST_P(BadInputTest, WhatTheUserSeesAndWhatStaysOnDisk)
{
    const Row& row = GetParam();
    if (row.scriptFolderItem) {
        const int item = Form1->ShellComboBox1->findText(QString::fromUtf8(row.scriptFolderItem));
        ASSERT_GE(item, 0);
        Form1->ShellComboBox1->setCurrentIndex(item);
    }
    paste(Form1->Edit1, row.scriptName);
    paste(Form1->Edit2, row.source);
    if (row.destination)
        paste(Form1->Edit3, *row.destination);
    ASSERT_EQ(Form1->Edit1->text(), row.scriptName);
    ASSERT_EQ(Form1->Edit2->text(), row.source);
    struct Unset {
        const char* name;
        ~Unset()
        {
            if (name)
                testsupport::SetEnvironment(name, std::nullopt);
        }
    } unset{row.environment ? row.environment->first : nullptr};
    if (row.environment)
        testsupport::SetEnvironment(row.environment->first, row.environment->second);
    if (row.meanwhile) {
        row.meanwhile(*this);
        if (HasFatalFailure() || IsSkipped())
            return;
    }
    const Listing before = listing(desktop);

    auto closer = std::make_unique<BoxCloser>();
    for (int press = 0; press < row.presses; ++press)
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    if (!row.refusedAtDecide)
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);

    ASSERT_EQ(closer->boxes().size(), row.seen.size());
    for (std::size_t i = 0; i < row.seen.size(); ++i) {
        EXPECT_EQ(closer->boxes()[i].objectName, row.seen[i].objectName);
        EXPECT_EQ(closer->boxes()[i].text, D(row.seen[i].text));
        EXPECT_EQ(closer->boxes()[i].shown, D(row.seen[i].text));
    }

    // The entry holds the fields exactly, whether or not the save went
    // through, and a refused entry leaves both texts alone.
    const QString source = Form1->Edit2->text();
    const QString destination = Form1->Edit3->text();
    const auto [sourceInLine, destinationInLine] =
        row.inTheLine ? std::pair(D(row.inTheLine->first), D(row.inTheLine->second))
                      : std::pair(source, destination);
    EXPECT_EQ(Form1->Memo1->Text(),
              row.refusedAtDecide ? QString()
                                  : (QStringLiteral("XCOPY \"") + sourceInLine + QStringLiteral("\" \"") +
                                     destinationInLine + QStringLiteral("\" /D /C /S /I\r\n"))
                                        .repeated(row.presses));
    EXPECT_EQ(Form1->Memo2->Text(), row.refusedAtDecide ? QString()
                                                        : (source + QStringLiteral("  --->  ") + destination +
                                                           QStringLiteral("\r\n"))
                                                              .repeated(row.presses));

    Listing expected = before;
    if (!row.savedAs.empty())
        expected[row.savedAs] = D(row.bytes);
    const Listing after = listing(desktop);
    EXPECT_TRUE(after == expected) << "before:\n" << describe(before) << "after:\n" << describe(after);
    if (!row.savedAs.empty()) {
        EXPECT_TRUE(after.count(row.savedAs) && after.at(row.savedAs) == D(row.bytes)) << row.savedAs;
    }
    // What the user does next meets its boxes on its own.
    closer.reset();
    if (row.trialRunRefusal) {
        NotedCommandLines started;
        Form1->CommandLines = &started;
        BoxCloser refused;
        QTest::mouseClick(Form1->Button8, Qt::LeftButton);
        Form1->CommandLines = &horumina::SystemCommandLines();
        EXPECT_EQ(refused.texts(), std::vector<QString>{*row.trialRunRefusal});
        EXPECT_TRUE(started.lines.empty());
    }
    if (row.afterwards)
        row.afterwards(*this);
}

INSTANTIATE_TEST_SUITE_P(Rows, BadInputTest, ::testing::ValuesIn(Rows()),
                         [](const ::testing::TestParamInfo<Row>& info) {
                             return std::string(info.param.name);
                         });
