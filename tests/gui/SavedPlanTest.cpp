// A saved plan opened again and changed: each way a batch file comes in, the
// bytes written back, what is refused, the question before unsaved entries
// go, and taking entries out through the summary's menu.

#include "Unit1.h"
#include "app/Application.h"
#include "script/TrialRun.h"
#include "shell/TShellComboBox.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTextBlock>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using testsupport::FileBytes;
using testsupport::FromPathText;
using testsupport::Join;
using testsupport::WriteFile;

namespace {

const std::string kNote = "ここでいったん途中経過の表示";
const QString kRemove = QStringLiteral("この項目を削除(&D)");
const QString kOpen = QStringLiteral("バッチファイルを開く(&O)...");

// A plan from another hand: a header, remarks, blank lines, a pause, a
// Japanese path (Shift-JIS), a "%" written for cmd, and no final line break.
const std::string kPlanBytes =
    "@echo off\r\nREM \x96\x88\x92\xA9\r\n\r\n"
    "XCOPY \"C:\\\x83\x66\x81\x5B\x83\x5E\" \"D:\\backup\" /D /C /S /I\r\nPAUSE\r\n"
    "XCOPY \"C:\\100%%\" \"D:\\x\"\r\necho done";
const QString kPlanSummary = QStringLiteral(
    "@echo off\r\nREM 毎朝\r\n\r\nC:\\データ  --->  D:\\backup\r\nここでいったん途中経過の表示\r\n"
    "C:\\100%  --->  D:\\x\r\necho done\r\n");

// Answers every box that shows while it lives: a question with the button
// of that caption, any other box with Return; and remembers what each said.
class Answerer {
public:
    explicit Answerer(QString answer = QStringLiteral("いいえ")) : answer_(std::move(answer))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            QStringList buttons;
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            seen.push_back({box->objectName(), box->text(), buttons});
            if (box->objectName() == QStringLiteral("QuestionBox")) {
                for (QAbstractButton* b : box->buttons())
                    if (b->text() == answer_)
                        b->click();
            } else {
                QTest::keyClick(box, Qt::Key_Return);
            }
        });
        timer_.start();
    }
    struct Seen {
        QString name, text;
        QStringList buttons;
    };
    std::vector<Seen> seen;

private:
    QString answer_;
    QTimer timer_;
};

// Runs until nothing is left to do (a queued open, a box it shows).
void settle()
{
    for (int i = 0; i < 5; ++i)
        QTest::qWait(10);
}

}  // namespace

class SavedPlanTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(ShowMainWindow());
    }

    std::string place(const std::string& name, const std::string& bytes, const std::string& folder = {})
    {
        const std::string path = Join(folder.empty() ? desktop : folder, name);
        WriteFile(FromPathText(path), bytes);
        return path;
    }

    void add(const QString& source, const QString& destination, bool pause = false)
    {
        Form1->Edit2->setText(source);
        Form1->Edit3->setText(destination);
        Form1->CheckBox11->setChecked(pause);
        QTest::mouseClick(Form1->Button2, Qt::LeftButton);
    }

    void save()
    {
        Answerer answerer;
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
    }

    // Opens the summary's menu on a line, by the mouse or (without a line)
    // by the menu key at the caret, and chooses `item` if it is enabled.
    // Returns the menu's items and whether each was enabled.
    std::vector<std::pair<QString, bool>> menuOn(std::optional<int> line, const QString& item)
    {
        std::vector<std::pair<QString, bool>> items;
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu || !items.empty())
                return;
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                items.emplace_back(action->isSeparator() ? QStringLiteral("-") : action->text(),
                                   action->isEnabled());
                if (action->text() == item && action->isEnabled())
                    chosen = action;
            }
            if (chosen) {
                menu->setActiveAction(chosen);
                QTest::keyClick(menu, Qt::Key_Return);
            } else {
                menu->close();
            }
        });
        timer.start();
        TMemo* memo = Form1->Memo2;
        if (line) {
            QTextCursor at(memo->document()->findBlockByNumber(*line));
            const QPoint pos = memo->cursorRect(at).center();
            QContextMenuEvent event(QContextMenuEvent::Mouse, pos, memo->viewport()->mapToGlobal(pos));
            QApplication::sendEvent(memo->viewport(), &event);
        } else {
            QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(2, 2),
                                    memo->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(memo, &event);
        }
        settle();
        return items;
    }

    bool removeEnabledOn(int line)
    {
        const auto items = menuOn(line, QStringLiteral("(nothing)"));
        return items.size() >= 3 && items[items.size() - 2] == std::make_pair(kRemove, true);
    }

    // The way in that a test row takes.
    using WayIn = std::function<void(const std::string& path)>;
    static void byArgument(const std::string& path) { Form1->OpenArguments({q(path)}); }
    static void byDrop(QWidget* target, const std::string& path)
    {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(q(path))});
        data.setText(q(path));  // as file managers give it too: a field would take it as text
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
    }
    void byMenu(const std::string& path)
    {
        QTimer timer;
        timer.setInterval(5);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                dialogFilters = dialog->nameFilters();
                dialog->selectFile(q(path));
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        timer.start();
        menuOn(0, kOpen);
    }
    QStringList dialogFilters;

    struct Window {
        QString script, summary, name, folder;
        bool operator==(const Window&) const = default;
    };
    static Window window()
    {
        return {Form1->Memo1->Text(), Form1->Memo2->Text(), Form1->Edit1->text(),
                Form1->ShellComboBox1->Path()};
    }
};

// Each way in reads the file whole, takes its name and folder, and 作成 then
// writes the very same bytes back to it.
TEST_F(SavedPlanTest, EachWayInOpensTheFileAndSavingWritesTheSameBytesBack)
{
    testsupport::TemporaryFolder elsewhere("saved-plan");
    fs::create_directories(FromPathText(Join(desktop, "計画")));
    struct Row {
        const char* way;
        std::string folder;
        std::function<void(const std::string&)> open;
    };
    const Row rows[] = {
        {"argument, on the desktop", desktop, byArgument},
        {"argument, in a folder elsewhere", Join(elsewhere.text(), "深い"), byArgument},
        {"dropped on the window", Join(desktop, "計画"), [](const std::string& p) { byDrop(Form1, p); }},
        {"dropped on a field", desktop, [](const std::string& p) { byDrop(Form1->Edit2, p); }},
        {"dropped on the summary", desktop,
         [](const std::string& p) { byDrop(Form1->Memo2->viewport(), p); }},
        {"the summary's menu", Join(elsewhere.text(), "深い"), [this](const std::string& p) { byMenu(p); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.way);
        fs::create_directories(FromPathText(row.folder));
        const std::string path = place("計画 1.bat", kPlanBytes, row.folder);
        Form1->Edit2->setText(QStringLiteral("C:\\typed"));
        {
            Answerer answerer;
            row.open(path);
            settle();
            EXPECT_TRUE(answerer.seen.empty()) << answerer.seen.front().text.toStdString();
        }
        EXPECT_EQ(Form1->Memo2->Text(), kPlanSummary);
        EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("計画 1"));
        EXPECT_EQ(Form1->ShellComboBox1->Path(), q(row.folder));
        EXPECT_EQ(Form1->Edit2->text(), QStringLiteral("C:\\typed"));  // nothing else changes

        WriteFile(FromPathText(path), "");
        save();
        EXPECT_EQ(FileBytes(FromPathText(path)), kPlanBytes);
    }
    // The dialog lists batch files first.
    ASSERT_FALSE(dialogFilters.isEmpty());
    EXPECT_EQ(dialogFilters.front(), QStringLiteral("バッチファイル (*.bat *.BAT)"));
}

// A pair added to an opened plan goes on a line of its own after the last
// line, also where the file's last line has no line break (as Notepad
// leaves it); until then the file saves back as it was.
TEST_F(SavedPlanTest, AnEntryAddedAfterOpeningGoesAfterTheLastLine)
{
    const std::string a = "XCOPY \"C:\\a\" \"D:\\a\" /D /C /S /I";
    const std::string b = "XCOPY \"C:\\b\" \"D:\\b\" /D /C /S /I\r\n";
    struct Row {
        const char* name;
        std::string bytes;
        QString summaryBefore;
    };
    const Row rows[] = {
        {"a final line break", a + "\r\n", QStringLiteral("C:\\a  --->  D:\\a\r\n")},
        {"an entry without one", a, QStringLiteral("C:\\a  --->  D:\\a\r\n")},
        {"a remark without one", "REM end", QStringLiteral("REM end\r\n")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = place("plan.bat", row.bytes);
        Form1->OpenArguments({q(path)});
        settle();
        save();
        EXPECT_EQ(FileBytes(FromPathText(path)), row.bytes);

        add(QStringLiteral("C:\\b"), QStringLiteral("D:\\b"));
        save();
        const std::string before = row.bytes.ends_with("\r\n") ? row.bytes : row.bytes + "\r\n";
        EXPECT_EQ(FileBytes(FromPathText(path)), before + b);
        EXPECT_EQ(Form1->Memo2->Text(), row.summaryBefore + QStringLiteral("C:\\b  --->  D:\\b\r\n"));
        EXPECT_TRUE(removeEnabledOn(Form1->Memo2->blockCount() - 2));
    }
}

// On Linux "PLAN.BAT" and "PLAN.bat" are two files: the one opened is the one
// written back and started, never the other.
TEST_F(SavedPlanTest, SavingWritesBackToTheFileOpenedWhateverTheCaseOfItsName)
{
#ifdef _WIN32
    // Windows names ignore case: there the two are one file (wine, over a
    // Linux folder that holds both, shows either).
    GTEST_SKIP() << "one file on Windows";
#endif
    const std::string upper = place("PLAN.BAT", "REM upper\r\n");
    const std::string lower = place("PLAN.bat", "REM lower\r\n");
    const bool twoFiles = FileBytes(FromPathText(lower)) != FileBytes(FromPathText(upper));
    Form1->OpenArguments({q(upper)});
    settle();
    EXPECT_EQ(Form1->Edit1->text(), QStringLiteral("PLAN"));
    add(QStringLiteral("C:\\x"), QStringLiteral("D:\\x"));
    save();
    EXPECT_EQ(FileBytes(FromPathText(upper)), "REM upper\r\nXCOPY \"C:\\x\" \"D:\\x\" /D /C /S /I\r\n");
    if (twoFiles) {
        EXPECT_EQ(FileBytes(FromPathText(lower)), "REM lower\r\n");
    }

    // Outlives the test: the trial run may still be waiting for its folder.
    static NotedCommandLines started;
    started.lines.clear();
    Form1->CommandLines = &started;
    QTest::mouseClick(Form1->Button8, Qt::LeftButton);
    Form1->CommandLines = &horumina::SystemCommandLines();
    ASSERT_FALSE(started.lines.empty());
    EXPECT_EQ(started.lines.front(), desktop + "\\PLAN.BAT");

    // Another name in (1) is a file the user names: "PLAN2.bat".
    Form1->Edit1->setText(QStringLiteral("PLAN2"));
    save();
    EXPECT_EQ(FileBytes(FromPathText(Join(desktop, "PLAN2.bat"))),
              "REM upper\r\nXCOPY \"C:\\x\" \"D:\\x\" /D /C /S /I\r\n");
}

// "%A%%B%" is two references to cmd: the list shows them whole, right after
// adding and after opening the file again, and the menu takes the pair out.
TEST_F(SavedPlanTest, ReferencesNextToEachOtherReadBackWhole)
{
    testsupport::SetEnvironment("HORUMINA_DRIVE", "C:");
    testsupport::SetEnvironment("HORUMINA_PATH", "\\Users\\u");
    const QString source = QStringLiteral("%HORUMINA_DRIVE%%HORUMINA_PATH%\\Documents");
    add(source, QStringLiteral("D:\\b"));
    const QString line = source + QStringLiteral("  --->  D:\\b\r\n");
    EXPECT_EQ(
        Form1->Memo1->Text(),
        QStringLiteral("XCOPY \"%HORUMINA_DRIVE%%HORUMINA_PATH%\\Documents\" \"D:\\b\" /D /C /S /I\r\n"));
    EXPECT_TRUE(removeEnabledOn(0));
    save();
    const std::string path = Join(desktop, "backup.bat");
    QTest::mouseClick(Form1->Button4, Qt::LeftButton);
    Form1->OpenArguments({q(path)});
    settle();
    EXPECT_EQ(Form1->Memo2->Text(), line);
    menuOn(0, kRemove);
    EXPECT_EQ(Form1->Memo1->Text(), QString());
    EXPECT_EQ(Form1->Memo2->Text(), QString());
    testsupport::SetEnvironment("HORUMINA_DRIVE", std::nullopt);
    testsupport::SetEnvironment("HORUMINA_PATH", std::nullopt);
}

// Each refusal names the file (and the line) and leaves the window as it was.
TEST_F(SavedPlanTest, RefusedFilesChangeNothing)
{
    add(QStringLiteral("C:\\kept"), QStringLiteral("D:\\kept"));
    save();
    const Window before = window();
    fs::create_directory(FromPathText(Join(desktop, "folder.bat")));
    std::string huge;
    while (huge.size() <= (1u << 20))
        huge += "XCOPY \"C:\\a\" \"D:\\b\"\r\n";
    struct Row {
        std::string name, bytes;
        QString message;  // after the file's path
    };
    const Row rows[] = {
        {"notes.txt", "XCOPY \"a\" \"b\"\r\n",
         QStringLiteral(" はバッチファイル (.bat) ではないため、開きませんでした.")},
        {"huge.bat", huge, QStringLiteral(" は 1 MiB を超えているため、開きませんでした.")},
        {"holds-nul.bat", std::string("a\r\nb\0\r\n", 7),
         QStringLiteral(" の 2 行目に NUL 文字 (U+0000) があるため、開きませんでした。cmd "
                        "はそこでバッチファイルを読むのをやめます.")},
        {"utf8.bat", "REM ok\r\nREM \xE3\x83\x87\r\n",
         QStringLiteral(" の 2 行目に Shift-JIS として読めないバイトがあるため、開きませんでした.")},
        {"long.bat", "\r\n\r\n" + std::string(8192, 'x'),
         QStringLiteral(" の 3 行目が cmd の読める 8,191 文字を超えているため、開きませんでした.")},
        {"missing.bat", "", QStringLiteral(" を読み込めません.")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = Join(desktop, row.name);
        if (row.name != "missing.bat")
            WriteFile(FromPathText(path), row.bytes);
        Answerer answerer(QStringLiteral("はい"));
        Form1->OpenArguments({q(path)});
        settle();
        ASSERT_EQ(answerer.seen.size(), 1u);
        EXPECT_EQ(answerer.seen[0].name, QStringLiteral("ErrorBox"));
        EXPECT_EQ(answerer.seen[0].text, QStringLiteral("ファイル ") + q(path) + row.message);
        EXPECT_EQ(window(), before);
    }
    Answerer answerer;
    byDrop(Form1, Join(desktop, "folder.bat"));
    settle();
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].text,
              q(Join(desktop, "folder.bat")) + QStringLiteral(" はフォルダのため、開けません."));
    EXPECT_EQ(window(), before);
}

TEST_F(SavedPlanTest, OpeningAsksBeforeUnsavedEntriesGo)
{
    const std::string path = place("plan.bat", "XCOPY \"C:\\p\" \"D:\\p\"\r\n");
    const QString question =
        QStringLiteral("追加した項目がまだ保存されていません。保存しないでバッチファイルを開きますか？");
    const auto openWith = [&](const QString& answer) {
        Answerer answerer(answer);
        Form1->OpenArguments({q(path)});
        settle();
        return answerer.seen;
    };

    // Nothing added yet: no question.
    EXPECT_TRUE(openWith(QStringLiteral("いいえ")).empty());
    // Opened and unchanged: no question.
    EXPECT_TRUE(openWith(QStringLiteral("いいえ")).empty());

    add(QStringLiteral("C:\\new"), QStringLiteral("D:\\new"));
    const Window unsaved = window();
    const auto asked = openWith(QStringLiteral("いいえ"));
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].name, QStringLiteral("QuestionBox"));
    EXPECT_EQ(asked[0].text, question);
    EXPECT_EQ(asked[0].buttons, (QStringList{QStringLiteral("はい"), QStringLiteral("いいえ")}));
    EXPECT_EQ(window(), unsaved);

    EXPECT_EQ(openWith(QStringLiteral("はい")).size(), 1u);
    EXPECT_EQ(Form1->Memo1->Text(), QStringLiteral("XCOPY \"C:\\p\" \"D:\\p\"\r\n"));

    // Saved work (into the opened file) needs no question.
    add(QStringLiteral("C:\\new"), QStringLiteral("D:\\new"));
    save();
    EXPECT_TRUE(openWith(QStringLiteral("いいえ")).empty());
    EXPECT_EQ(Form1->Memo1->Text(),
              QStringLiteral("XCOPY \"C:\\p\" \"D:\\p\"\r\nXCOPY \"C:\\new\" \"D:\\new\" /D /C /S /I\r\n"));
}

// Closing the window (its close button and Alt+F4 come the same way) asks
// only where entries would be lost; いいえ, the default, keeps them.
TEST_F(SavedPlanTest, ClosingAsksOnlyWhenEntriesWouldBeLost)
{
    const std::string path = place("plan.bat", "XCOPY \"C:\\p\" \"D:\\p\"\r\n");
    const QString question =
        QStringLiteral("追加した項目がまだ保存されていません。保存しないで終了しますか？");
    struct Step {
        const char* name;
        std::function<void()> before;
        QString answer;
        bool asked;
        bool closes;
    };
    const auto addOne = [this] { add(QStringLiteral("C:\\new"), QStringLiteral("D:\\new")); };
    // clang-format off
    const Step steps[] = {
        {"nothing added", [] {}, QStringLiteral("いいえ"), false, true},
        {"added, not saved: いいえ keeps all", addOne, QStringLiteral("いいえ"), true, false},
        {"still not saved: はい closes", [] {}, QStringLiteral("はい"), true, true},
        {"added and saved", [&] { addOne(); save(); }, QStringLiteral("いいえ"), false, true},
        {"a file opened as it was", [&] { Form1->OpenArguments({q(path)}); settle(); }, QStringLiteral("いいえ"), false, true},
        {"added to the opened file", addOne, QStringLiteral("いいえ"), true, false},
        {"all cleared again", [] { QTest::mouseClick(Form1->Button4, Qt::LeftButton); }, QStringLiteral("いいえ"), false, true},
    };
    // clang-format on
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        if (!Form1->isVisible()) {
            ASSERT_TRUE(ShowMainWindow());
        }
        step.before();
        const Window before = window();
        Answerer answerer(step.answer);
        const bool closed = Form1->close();
        settle();
        EXPECT_EQ(closed, step.closes);
        EXPECT_EQ(Form1->isVisible(), !step.closes);
        ASSERT_EQ(answerer.seen.size(), step.asked ? 1u : 0u);
        if (step.asked) {
            EXPECT_EQ(answerer.seen[0].name, QStringLiteral("QuestionBox"));
            EXPECT_EQ(answerer.seen[0].text, question);
            EXPECT_EQ(answerer.seen[0].buttons,
                      (QStringList{QStringLiteral("はい"), QStringLiteral("いいえ")}));
        }
        EXPECT_EQ(window(), before);
    }
}

// The same in the running program: いいえ keeps it running, はい ends it.
TEST_F(SavedPlanTest, WhileTheProgramRunsClosingEndsItOnlyOnceAnswered)
{
    add(QStringLiteral("C:\\new"), QStringLiteral("D:\\new"));
    std::vector<bool> runningAfterNo;
    QTimer::singleShot(0, [&] {
        {
            Answerer no(QStringLiteral("いいえ"));
            Form1->close();
        }
        QTimer::singleShot(50, [&] {
            runningAfterNo.push_back(Form1->isVisible());
            Answerer yes(QStringLiteral("はい"));
            Form1->close();
        });
    });
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QApplication::quit();
    });
    guard.start(5000);
    Application->Run();
    EXPECT_EQ(runningAfterNo, std::vector<bool>{true});
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(timedOut);
}

TEST_F(SavedPlanTest, TheSummarysMenuTakesOutTheEntryUnderThePointer)
{
    const QString a = QStringLiteral("XCOPY \"C:\\a\" \"D:\\a\" /D /C /S /I\r\n");
    const QString b = QStringLiteral("XCOPY \"C:\\b\" \"D:\\b\" /D /C /S /I\r\nPAUSE\r\n");
    const QString c = QStringLiteral("XCOPY \"C:\\c\" \"D:\\c\" /D /C /S /I\r\n");
    const QString la = QStringLiteral("C:\\a  --->  D:\\a\r\n");
    const QString lb = QStringLiteral("C:\\b  --->  D:\\b\r\nここでいったん途中経過の表示\r\n");
    const QString lc = QStringLiteral("C:\\c  --->  D:\\c\r\n");
    const QString typed = QStringLiteral("メモ: 月曜だけ\r\n");
    struct Row {
        const char* name;
        QString summary;          // what the summary holds before (the user may have typed)
        std::optional<int> line;  // where the pointer is; none: the menu key at the caret
        bool enabled;
        QString scriptAfter, summaryAfter;
    };
    const Row rows[] = {
        {"first", la + lb + lc, 0, true, b + c, lb + lc},
        {"middle, with its pause", la + lb + lc, 1, true, a + c, la + lc},
        {"on the pause note", la + lb + lc, 2, true, a + c, la + lc},
        {"last", la + lb + lc, 3, true, a + b, la + lb},
        {"the menu key, at the caret on the last", la + lb + lc, std::nullopt, true, a + b, la + lb},
        {"a line the user typed", la + typed + lb + lc, 1, false, a + b + c, la + typed + lb + lc},
        {"next to a typed line", la + typed + lb + lc, 2, true, a + c, la + typed + lc},
        // A copy of a pair's line pasted at the top: neither of the equal
        // lines is taken, as either may be the copy; the others still are.
        {"a copy pasted as the first line", lc + la + lb + lc, 0, false, a + b + c, lc + la + lb + lc},
        {"the line it copies", lc + la + lb + lc, 4, false, a + b + c, lc + la + lb + lc},
        {"beside such a copy", lc + la + lb + lc, 1, true, b + c, lc + lb + lc},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QTest::mouseClick(Form1->Button4, Qt::LeftButton);
        add(QStringLiteral("C:\\a"), QStringLiteral("D:\\a"));
        add(QStringLiteral("C:\\b"), QStringLiteral("D:\\b"), true);
        add(QStringLiteral("C:\\c"), QStringLiteral("D:\\c"));
        Form1->Memo2->SetText(row.summary);
        Form1->Memo2->setFocus();
        // From the end (after the last line break) to the start of the last line.
        Form1->Memo2->moveCursor(QTextCursor::Up);
        const auto items = menuOn(row.line, kRemove);
        ASSERT_GE(items.size(), 3u);
        EXPECT_EQ(items[items.size() - 3].first, QStringLiteral("-"));
        EXPECT_EQ(items[items.size() - 2], std::make_pair(kRemove, row.enabled));
        EXPECT_EQ(items[items.size() - 1], std::make_pair(kOpen, true));
        EXPECT_EQ(Form1->Memo1->Text(), row.scriptAfter);
        EXPECT_EQ(Form1->Memo2->Text(), row.summaryAfter);
    }
}

// Removing is no save: the file changes at the next 作成 only.
TEST_F(SavedPlanTest, AnOpenedPlanLosesTheEntryAtTheNextSave)
{
    const std::string path = place("plan.bat", kPlanBytes);
    Form1->OpenArguments({q(path)});
    settle();
    menuOn(3, kRemove);
    EXPECT_EQ(FileBytes(FromPathText(path)), kPlanBytes);
    save();
    EXPECT_EQ(FileBytes(FromPathText(path)),
              "@echo off\r\nREM \x96\x88\x92\xA9\r\n\r\nXCOPY \"C:\\100%%\" \"D:\\x\"\r\necho done");
}

// After a restart the list is empty while the file still holds last week's
// plan: 作成 asks before it empties a file that holds lines, and Enter, Esc
// and いいえ keep it byte for byte. With nothing to lose it saves at once.
TEST_F(SavedPlanTest, SavingAnEmptyListOverASavedPlanAsksFirst)
{
    const std::string path = Join(desktop, "backup.bat");
    const QString question =
        QStringLiteral("一覧が空です。") + q(desktop + "\\backup.bat") +
        QStringLiteral(" に保存されている内容を消して、空のバッチファイルで置き換えますか？");
    const QString saved = q(desktop) + QStringLiteral("に置いておきましたよ！");
    const std::string otherHand = "\n\nxcopy a b\n";  // not ours to open, a plan all the same
    const QString yes = QStringLiteral("はい"), no = QStringLiteral("いいえ");
    struct Row {
        const char* name;
        std::optional<std::string> bytes;  // none: no file yet
        Qt::Key key;                       // what closes a box...
        QString answer;                    // ...unless it has a button of this caption
        bool asked;
        std::string bytesAfter;
    };
    // clang-format off
    const Row rows[] = {
        {"a saved plan, Enter", kPlanBytes, Qt::Key_Return, {}, true, kPlanBytes},
        {"a saved plan, Esc", kPlanBytes, Qt::Key_Escape, {}, true, kPlanBytes},
        {"a saved plan, いいえ", kPlanBytes, Qt::Key_Return, no, true, kPlanBytes},
        {"another hand's plan, いいえ", otherHand, Qt::Key_Return, no, true, otherHand},
        {"a saved plan, はい", kPlanBytes, Qt::Key_Return, yes, true, ""},
        {"no file", std::nullopt, Qt::Key_Return, no, false, ""},
        {"an empty file", "", Qt::Key_Return, no, false, ""},
        {"blank lines only", "\r\n \r\n\r\n", Qt::Key_Return, no, false, ""},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        fs::remove(FromPathText(path));
        if (row.bytes)
            WriteFile(FromPathText(path), *row.bytes);
        const Window before = window();
        BoxCloser closer(row.key, row.answer);
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        std::vector<QString> expected;
        if (row.asked)
            expected.push_back(question);
        if (!row.asked || row.answer == yes)
            expected.push_back(saved);
        EXPECT_EQ(closer.texts(), expected);
        if (row.asked) {
            ASSERT_FALSE(closer.boxes().empty());
            EXPECT_EQ(closer.boxes()[0].objectName, QStringLiteral("QuestionBox"));
            EXPECT_EQ(closer.boxes()[0].buttons, (QStringList{yes, no}));
        }
        EXPECT_EQ(FileBytes(FromPathText(path)), row.bytesAfter);
        EXPECT_TRUE(testsupport::Exists(path));
        EXPECT_EQ(window(), before);
    }
}
