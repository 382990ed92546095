// 予約: the main window's button and the dialog, with a task scheduler
// that records what it is asked (the system's own is the engine's suites').

#include "Unit1.h"
#include "Unit4.h"
#include "app/Look.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "script/ScriptFile.h"
#include "script/TrialRun.h"
#include "support/FakeTaskScheduler.h"
#include "support/GuiTest.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>

#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using horumina::ScheduleKind;
using horumina::TSchedule;
using horumina::TScheduledTask;

namespace {

// A check box or a radio button takes a click on its box or its text, not
// on the empty rest of its control: clicked at its box, as a user would.
void press(QAbstractButton* button)
{
    const bool boxed = qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, boxed ? QPoint(6, button->height() / 2) : QPoint());
}

// Where an older version of the program was unpacked.
const std::string kOlderCopy = "C:\\ツール\\horumina-0.0.0.2-win64\\horumina.exe";

// What the state part of the dialog says, top to bottom.
struct StateTexts {
    QString state, nextRun, lastRun, lastResult;
    bool operator==(const StateTexts&) const = default;
};
void PrintTo(const StateTexts& s, std::ostream* os)
{
    *os << '{' << s.state.toStdString() << " | " << s.nextRun.toStdString() << " | "
        << s.lastRun.toStdString() << " | " << s.lastResult.toStdString() << '}';
}
StateTexts shownState()
{
    return {Form4->StateLabel->text(), Form4->NextRunLabel->text(), Form4->LastRunLabel->text(),
            Form4->LastResultLabel->text()};
}

TSchedule weekly(std::initializer_list<int> days, int hour, int minute)
{
    TSchedule s;
    s.kind = ScheduleKind::Weekly;
    s.hour = hour;
    s.minute = minute;
    for (int day : days)
        s.weekdays[static_cast<std::size_t>(day)] = true;
    return s;
}

// One key to whatever has the focus, as the keyboard sends it; a mnemonic
// presses its button after a short show of it going down.
void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : Form4;
    QTest::keyClick(target, k, modifiers);
    if (modifiers & Qt::AltModifier)
        QTest::qWait(300);
}

// The controls that Tab visits from the focus on, once round (a field with
// parts, the time's hours and minutes, counts once).
std::vector<QWidget*> tabRound()
{
    std::vector<QWidget*> visited{QApplication::focusWidget()};
    for (int i = 0; i < 60; ++i) {
        key(Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (now == visited.front())
            break;
        if (now != visited.back())
            visited.push_back(now);
    }
    return visited;
}

std::vector<std::string> names(const std::vector<QWidget*>& widgets)
{
    std::vector<std::string> out;
    for (QWidget* w : widgets)
        out.push_back(w ? w->objectName().toStdString() : "(none)");
    return out;
}

}  // namespace

class ScheduleTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ASSERT_TRUE(ShowMainWindow());
        scheduler = std::make_shared<FakeTaskScheduler>();
        Form1->UseTaskScheduler(scheduler);
        scriptPath = desktop + "\\backup.bat";
    }
    void TearDown() override
    {
        Form1->CommandLines = &horumina::SystemCommandLines();
        AppTest::TearDown();
    }

    // One entry, saved with 作成 as backup.bat on the desktop.
    void savePlan(QCheckBox* alsoTick = nullptr)
    {
        if (alsoTick)
            alsoTick->setChecked(true);
        Form1->Edit2->setText(QStringLiteral("C:\\data"));
        Form1->Edit3->setText(QStringLiteral("D:\\backup"));
        press(Form1->Button2);
        BoxCloser closer;
        press(Form1->Button1);
        ASSERT_EQ(closer.boxes().size(), 1u);
        ASSERT_EQ(closer.boxes()[0].objectName, QStringLiteral("MessageBox"));
    }
    // Presses 予約; true when the dialog shows.
    bool openDialog()
    {
        press(Form1->Button9);
        return Form4 && QTest::qWaitForWindowExposed(Form4);
    }
    void writeLog(const std::string& bytes)
    {
        std::ofstream(fs::path(desktop) / "backup.log", std::ios::binary) << bytes;
    }

    std::shared_ptr<FakeTaskScheduler> scheduler;
    std::string scriptPath;
};

TEST_F(ScheduleTest, WithoutASchedulerTheButtonIsDisabledAndSaysWhy)
{
    struct Row {
        const char* name;
        std::shared_ptr<horumina::TTaskScheduler> scheduler;
        bool enabled;
    };
    auto unavailable = std::make_shared<FakeTaskScheduler>();
    unavailable->available = false;
    const Row rows[] = {
        {"the system's", horumina::SystemTaskScheduler(),
#ifdef _WIN32
         true},
#else
         false},
#endif
        {"none", nullptr, false},
        {"not available", unavailable, false},
        {"available", scheduler, true},
    };
    // Nothing of 予約 is made or asked at start: the dialog comes with its first use.
    EXPECT_EQ(Form4, nullptr);
    const QString hint = QString::fromStdString(horumina::ScheduleUnavailableHint());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Form1->UseTaskScheduler(row.scheduler);
        EXPECT_EQ(Form1->Button9->isEnabled(), row.enabled);
        EXPECT_EQ(Form1->Button9->toolTip(), row.enabled ? QString() : hint);
        if (!row.enabled) {
            // The hint shows over the disabled button, as a pointer resting there finds it.
            const QPoint at = Form1->Button9->rect().center();
            QHelpEvent ask(QEvent::ToolTip, at, Form1->Button9->mapToGlobal(at));
            QApplication::sendEvent(Form1->Button9, &ask);
            EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 2000));
            EXPECT_EQ(QToolTip::text(), hint);
            QToolTip::hideText();
            // And pressing it does nothing.
            savePlan();
            press(Form1->Button9);
            EXPECT_EQ(Form4, nullptr);
        }
    }
    EXPECT_TRUE(scheduler->calls.empty());
}

TEST_F(ScheduleTest, APlanThatIsNotSavedAsShownOpensNoDialog)
{
    struct Row {
        const char* name;
        std::function<void()> arrange;
    };
    const Row rows[] = {
        {"nothing saved yet", [] {}},
        {"an entry added since 作成",
         [this] {
             savePlan();
             Form1->Edit2->setText(QStringLiteral("C:\\more"));
             press(Form1->Button2);
         }},
        {"the name now names another plan",
         [this] {
             savePlan();
             std::ofstream(fs::path(desktop) / "other.bat", std::ios::binary)
                 << "XCOPY \"C:\\other\" \"D:\\x\" /D /C /S /I\r\n";
             Form1->Edit1->setText(QStringLiteral("other"));
         }},
        {"a plan saved before, an entry added now",
         [this] {
             testsupport::WriteFile(testsupport::Join(desktop, "backup.bat"),
                                    "XCOPY \"C:\\old\" \"D:\\x\" /D /C /S /I\r\n");
             Form1->Edit2->setText(QStringLiteral("C:\\new"));
             Form1->Edit3->setText(QStringLiteral("D:\\x"));
             press(Form1->Button2);
         }},
        {"the file changed since, to as many bytes",
         [this] {
             savePlan();
             const fs::path file = fs::path(desktop) / "backup.bat";
             std::string bytes = testsupport::FileBytes(file);
             ASSERT_NE(bytes.find("C:\\data"), std::string::npos) << bytes;
             bytes.replace(bytes.find("C:\\data"), 7, "C:\\date");
             std::ofstream(file, std::ios::binary) << bytes;
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        BoxCloser closer;
        press(Form1->Button9);
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].objectName, QStringLiteral("ErrorBox"));
        EXPECT_TRUE(closer.texts()[0].contains(QStringLiteral("先に「作成」で保存してから予約してください")))
            << closer.texts()[0].toStdString();
        EXPECT_EQ(Form4, nullptr);
        EXPECT_TRUE(scheduler->calls.empty());
        Form1->Edit1->setText(QStringLiteral("backup"));
    }
}

// After a restart (or クリア) the list is empty while the batch file holds the
// plan: 予約 offers to open it, as opening a batch file does, and then
// schedules it. Enter, Esc and いいえ open nothing.
TEST_F(ScheduleTest, AnEmptyListOffersToOpenTheSavedPlanAndSchedulesIt)
{
    const std::string file = testsupport::Join(desktop, "backup.bat");
    const std::string plan = "XCOPY \"C:\\data\" \"D:\\backup\" /D /C /S /I\r\n";
    const QString question =
        QStringLiteral("一覧は空ですが、") + q(scriptPath) +
        QStringLiteral(" には前に保存した内容があります。このファイルを開いて予約しますか？");
    const QString yes = QStringLiteral("はい"), no = QStringLiteral("いいえ");
    // Presses 予約 and closes each box by `key`, or by its button captioned
    // `answer` where it has one; what the boxes said, the question first.
    const auto pressAnswering = [&](Qt::Key key, const QString& answer) {
        BoxCloser closer(key, answer);
        press(Form1->Button9);
        const std::vector<SeenBox> boxes = closer.boxes();
        EXPECT_FALSE(boxes.empty());
        if (!boxes.empty()) {
            EXPECT_EQ(boxes[0].objectName, QStringLiteral("QuestionBox"));
            EXPECT_EQ(boxes[0].text, question);
            EXPECT_EQ(boxes[0].buttons, (QStringList{yes, no}));
        }
        return boxes;
    };

    struct Way {
        const char* name;
        std::function<void()> arrange;
    };
    const Way ways[] = {
        {"saved before the program started", [&] { testsupport::WriteFile(file, plan); }},
        {"saved, then cleared with クリア",
         [this] {
             savePlan();
             press(Form1->Button4);
         }},
    };
    struct Refusal {
        const char* name;
        Qt::Key key;
        QString answer;
    };
    const Refusal refusals[] = {
        {"Enter", Qt::Key_Return, {}}, {"Esc", Qt::Key_Escape, {}}, {"いいえ", Qt::Key_Return, no}};
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        way.arrange();
        ASSERT_EQ(testsupport::FileBytes(file), plan);
        for (const Refusal& refusal : refusals) {
            SCOPED_TRACE(refusal.name);
            EXPECT_EQ(pressAnswering(refusal.key, refusal.answer).size(), 1u);
            EXPECT_EQ(Form4, nullptr);
            EXPECT_EQ(Form1->Memo2->Text(), QString());
            EXPECT_TRUE(scheduler->calls.empty());
        }
    }

    // はい: the list shows the file's entries, and the dialog opens for it.
    EXPECT_EQ(pressAnswering(Qt::Key_Return, yes).size(), 1u);
    ASSERT_TRUE(Form4 && QTest::qWaitForWindowExposed(Form4));
    EXPECT_EQ(Form1->Memo2->Text(), QStringLiteral("C:\\data  --->  D:\\backup\r\n"));
    EXPECT_EQ(Form1->Memo1->Text(), q(plan));
    EXPECT_EQ(Form4->Edit1->text(), q(scriptPath));
    EXPECT_EQ(scheduler->calls, (std::vector<FakeTaskScheduler::Call>{{"Find", scriptPath, std::nullopt}}));
    press(Form4->Button3);
    EXPECT_EQ(testsupport::FileBytes(file), plan);

    // A file that opening refuses says so in its own words after はい, and
    // nothing opens.
    press(Form1->Button4);
    scheduler->calls.clear();
    testsupport::WriteFile(file, "xcopy a b\n");
    const std::vector<SeenBox> refused = pressAnswering(Qt::Key_Return, yes);
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[1].objectName, QStringLiteral("ErrorBox"));
    EXPECT_EQ(refused[1].text,
              QStringLiteral("ファイル ") + q(scriptPath) +
                  QStringLiteral(" の 1 行目の終わりの改行が CR LF ではないため、開きませんでした."));
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(Form1->Memo2->Text(), QString());
    EXPECT_TRUE(scheduler->calls.empty());
}

// 予約 takes the file opened, as 作成 and 確認 do: its name as it spells
// ".BAT" (on Linux "PLAN.bat" would be another file).
TEST_F(ScheduleTest, AnOpenedPlanIsScheduledUnderItsOwnName)
{
    const std::string file = testsupport::Join(desktop, "PLAN.BAT");
    testsupport::WriteFile(file, "XCOPY \"C:\\data\" \"D:\\backup\" /D /C /S /I\r\n");
    Form1->OpenArguments({q(file)});
    // As the window composes it from the folder box and the name.
    const std::string opened = desktop + "\\PLAN.BAT";
    for (int i = 0; i < 5; ++i)
        QTest::qWait(10);
    ASSERT_EQ(Form1->Edit1->text(), QStringLiteral("PLAN"));
    BoxCloser closer;
    ASSERT_TRUE(openDialog()) << (closer.texts().empty() ? std::string() : closer.texts()[0].toStdString());
    EXPECT_EQ(Form4->Edit1->text(), q(opened));
    ASSERT_FALSE(scheduler->calls.empty());
    EXPECT_EQ(scheduler->calls.front().scriptPath, opened);
    press(Form4->Button3);
}

// Before 登録, a plan that must run as one file says that only its last
// command's result will be known; the window's plans, with lines that change
// nothing, say nothing of the kind.
TEST_F(ScheduleTest, APlanThatRunsAsOneFileSaysSoBeforeRegister)
{
    struct Row {
        const char* what;
        const char* text;
        QString note;
    };
    const std::string entry = "XCOPY \"C:\\data\" \"D:\\backup\" /D /C /S /I\r\n";
    const Row rows[] = {
        {"the window's own plan", "", QString()},
        {"a remark and echo off", "@echo off\r\nREM nightly\r\n", QString()},
        {"a command of the user's", "@echo off\r\nset X=1\r\n",
         QString::fromStdString(horumina::WholeFilePlanNote(2))},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string file = testsupport::Join(desktop, "plan.bat");
        testsupport::WriteFile(file, row.text + entry);
        Form1->OpenArguments({q(file)});
        for (int i = 0; i < 5; ++i)
            QTest::qWait(10);
        BoxCloser closer;
        ASSERT_TRUE(openDialog()) << (closer.texts().empty() ? std::string()
                                                             : closer.texts()[0].toStdString());
        EXPECT_EQ(Form4->PlanNoteLabel->text(), row.note);
        EXPECT_LE(Form4->PlanNoteLabel->heightForWidth(Form4->PlanNoteLabel->width()),
                  Form4->PlanNoteLabel->height());
        press(Form4->Button3);
    }
    EXPECT_NE(horumina::WholeFilePlanNote(2).find("最後のコマンドの結果だけ"), std::string::npos);
}

TEST_F(ScheduleTest, TheDialogShowsTheFileTheChoicesAndTheState)
{
    savePlan();
    ASSERT_TRUE(openDialog());
    EXPECT_TRUE(Form4->isModal());
    EXPECT_EQ(Form4->windowTitle(), QStringLiteral("予約 - 自動で実行する"));
    EXPECT_EQ(Form4->minimumSize(), Form4->maximumSize());
    EXPECT_EQ(Form4->palette().color(QPalette::Window), horumina::look::kMoneyGreen);
    EXPECT_EQ(Form4->font().pixelSize(), 12);
    EXPECT_EQ(Form4->font().family(), horumina::look::FontFamily());
    // The scheduler was asked once, for this file, and nothing else.
    EXPECT_EQ(scheduler->calls, (std::vector<FakeTaskScheduler::Call>{{"Find", scriptPath, std::nullopt}}));

    EXPECT_EQ(Form4->Edit1->text(), q(scriptPath));
    EXPECT_TRUE(Form4->Edit1->isReadOnly());
    const QString captions[] = {QStringLiteral("しない(&N)"), QStringLiteral("毎日(&D)"),
                                QStringLiteral("毎週(&W)"), QStringLiteral("ログオン時(&O)")};
    QRadioButton* kinds[] = {Form4->RadioButton1, Form4->RadioButton2, Form4->RadioButton3,
                             Form4->RadioButton4};
    for (std::size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(kinds[i]->text(), captions[i]);
    EXPECT_TRUE(Form4->RadioButton1->isChecked());
    EXPECT_EQ(Form4->TimeEdit1->time(), QTime(22, 0));
    EXPECT_EQ(Form4->TimeEdit1->displayFormat(), QStringLiteral("HH:mm"));
    for (std::size_t day = 0; day < 7; ++day) {
        EXPECT_EQ(Form4->DayBoxes[day]->text(),
                  QStringLiteral("日月火水木金土").mid(static_cast<int>(day), 1));
        EXPECT_FALSE(Form4->DayBoxes[day]->isChecked());
    }
    EXPECT_EQ(Form4->CheckBox1->text(),
              QStringLiteral("予定の時刻に実行できなかったときは、次にサインインしたときに実行する(&M)"));
    EXPECT_EQ(Form4->CheckBox2->text(), QStringLiteral("バッテリー駆動中も実行する(&B)"));
    EXPECT_TRUE(Form4->CheckBox1->isChecked());
    EXPECT_TRUE(Form4->CheckBox2->isChecked());
    EXPECT_EQ(shownState(), (StateTexts{QStringLiteral("登録されていません"), QStringLiteral("なし"),
                                        QStringLiteral("不明"), QStringLiteral("不明")}));
    EXPECT_EQ(Form4->ProgramEdit->text(), QStringLiteral("なし"));
    EXPECT_EQ(Form4->ProgramNoteLabel->text(), QString());
    EXPECT_EQ(Form4->Button1->text(), QStringLiteral("登録(&R)"));
    EXPECT_EQ(Form4->Button2->text(), QStringLiteral("解除(&U)"));
    EXPECT_EQ(Form4->Button3->text(), QStringLiteral("閉じる(&C)"));
    EXPECT_EQ(Form4->Button4->text(), QStringLiteral("前回のログを開く(&L)"));
    // Every text fits its control in the window's font.
    for (QWidget* w : Form4->findChildren<QWidget*>()) {
        if (auto* button = qobject_cast<QPushButton*>(w)) {
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 12, w->width())
                << w->objectName().toStdString();
        } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w)) {
            EXPECT_LE(w->sizeHint().width(), w->width()) << w->objectName().toStdString();
            EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << w->objectName().toStdString();
        }
    }

    // What each choice needs, and only then, can be set; 登録 waits for a
    // choice that can be registered.
    struct Step {
        QAbstractButton* click;
        bool time, days, registrable;
    };
    const Step steps[] = {
        {nullptr, false, false, false},
        {Form4->RadioButton2, true, false, true},
        {Form4->RadioButton3, true, true, false},
        {Form4->DayBoxes[2], true, true, true},
        {Form4->DayBoxes[2], true, true, false},
        {Form4->RadioButton4, false, false, true},
        {Form4->RadioButton1, false, false, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.click ? step.click->objectName().toStdString() : "at first");
        if (step.click)
            press(step.click);
        EXPECT_EQ(Form4->TimeEdit1->isEnabled(), step.time);
        for (QCheckBox* day : Form4->DayBoxes)
            EXPECT_EQ(day->isEnabled(), step.days);
        EXPECT_EQ(Form4->Button1->isEnabled(), step.registrable);
        EXPECT_FALSE(Form4->Button2->isEnabled());
        EXPECT_FALSE(Form4->Button4->isEnabled());
    }

    // 閉じる, and Esc, leave without asking the scheduler anything more.
    press(Form4->Button3);
    EXPECT_FALSE(Form4->isVisible());
    ASSERT_TRUE(openDialog());
    QTest::keyClick(Form4, Qt::Key_Escape);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_EQ(scheduler->callNames(), (std::vector<std::string>{"Find", "Find"}));
}

TEST_F(ScheduleTest, TheStateIsTheSchedulersInWordsAndUnknownWhereItGivesNone)
{
    savePlan();
    const QString unknown = QStringLiteral("不明");
    const QString registered = QStringLiteral("登録されています");
    auto task = [](std::optional<std::string> next, std::optional<std::string> last,
                   std::optional<std::uint32_t> result, bool readable = true) {
        TScheduledTask t;
        t.registered = true;
        if (readable)
            t.schedule = weekly({1}, 22, 0);
        t.nextRun = std::move(next);
        t.lastRun = std::move(last);
        t.lastResult = result;
        return t;
    };
    struct Row {
        TScheduledTask task;
        StateTexts shown;
    };
    const std::string next = "2026/12/13 22:00";
    const std::string last = "2026/12/12 22:00";
    const QString qNext = q(next), qLast = q(last);
    const Row rows[] = {
        {task(next, last, 0), {registered, qNext, qLast, QStringLiteral("正常に終わりました")}},
        {task(next, last, 1),
         {registered, qNext, qLast, QStringLiteral("コピーするファイルがありませんでした")}},
        {task(next, last, 4),
         {registered, qNext, qLast,
          QStringLiteral("ドライブやフォルダが見つからないなど、始められませんでした")}},
        {task(next, last, 5), {registered, qNext, qLast, QStringLiteral("書き込みに失敗しました")}},
        // The program's own ends of a run, which its log explains.
        {task(next, last, 253),
         {registered, qNext, qLast,
          QStringLiteral("コピーされなかったファイルがあります (ログを見てください)")}},
        {task(next, last, 254),
         {registered, qNext, qLast,
          QStringLiteral("ホルミナが実行を止めました (同じ出力を繰り返した、答えを待つ質問が出た、"
                         "または時間を過ぎたため。理由はログにあります)")}},
        {task(next, last, 255),
         {registered, qNext, qLast,
          QStringLiteral("実行は始まりませんでした (予約できない状態だったか、始められなかったため。"
                         "理由はログにあります)")}},
        // What the task scheduler itself gives where the run gave no code.
        {task(next, last, 0x00041306u),
         {registered, qNext, qLast,
          QStringLiteral("タスク スケジューラが実行を終わらせました (時間の上限か、手で終了したため)")}},
        {task(next, last, 0x00041325u),
         {registered, qNext, qLast, QStringLiteral("実行の順番を待っています")}},
        {task(next, last, 0x8004131Fu),
         {registered, qNext, qLast, QStringLiteral("前の実行がまだ続いていたため、実行しませんでした")}},
        {task(next, last, 0x80070002u),
         {registered, qNext, qLast,
          QStringLiteral("horumina.exe が見つからず、実行できませんでした (「登録」し直すと直ります)")}},
        // The same where the scheduler names the folder rather than the file.
        {task(next, last, 0x80070003u),
         {registered, qNext, qLast,
          QStringLiteral("horumina.exe が見つからず、実行できませんでした (「登録」し直すと直ります)")}},
        {task(next, last, 0x8007010Bu),
         {registered, qNext, qLast,
          QStringLiteral("バッチファイルのフォルダが見つからず、実行できませんでした")}},
        {task(next, last, 0xC000013Au),
         {registered, qNext, qLast, QStringLiteral("Windows の終了かサインアウトで、実行が中断されました")}},
        // Any other code still reads as words, with its number.
        {task(next, last, 2), {registered, qNext, qLast, QStringLiteral("中断されました")}},
        {task(next, last, 252),
         {registered, qNext, qLast,
          QStringLiteral("ログを最後まで書けませんでした (ディスクがいっぱいなど)")}},
        {task(next, last, 3),
         {registered, qNext, qLast, QStringLiteral("バッチファイルが終了コード 3 で終わりました")}},
        {task(next, last, 0x800704DDu),
         {registered, qNext, qLast,
          QStringLiteral("実行できなかったか、途中で異常終了しました (コード 0x800704DD)")}},
        {task(next, std::nullopt, 0x00041303u),
         {registered, qNext, unknown, QStringLiteral("まだ実行されていません")}},
        {task(next, last, 0x00041301u), {registered, qNext, qLast, QStringLiteral("実行中です")}},
        // Where the scheduler gives nothing, nothing is made up.
        {task(std::nullopt, std::nullopt, std::nullopt), {registered, unknown, unknown, unknown}},
        {task(std::nullopt, std::nullopt, std::nullopt, false),
         {QStringLiteral("登録されています (予定は読み取れませんでした)"), unknown, unknown, unknown}},
        // Switched off in the task scheduler: it never runs, and says so.
        {[&] {
             TScheduledTask t = task(next, last, 0);
             t.disabled = true;
             return t;
         }(),
         {QStringLiteral("無効になっています (「登録」で有効に戻ります)"), qNext, qLast,
          QStringLiteral("正常に終わりました")}},
        // A scheduler that keeps no trigger at all (wine) says so.
        {[&] {
             TScheduledTask t = task(std::nullopt, std::nullopt, std::nullopt, false);
             t.givesTriggers = false;
             return t;
         }(),
         {QStringLiteral("登録されています (このシステムでは予定を表示できません)"), unknown, unknown,
          unknown}},
        // Text from the scheduler stays text.
        {task("<b>22:00</b>", "&amp;", 0),
         {registered, QStringLiteral("<b>22:00</b>"), QStringLiteral("&amp;"),
          QStringLiteral("正常に終わりました")}},
        {TScheduledTask{}, {QStringLiteral("登録されていません"), QStringLiteral("なし"), unknown, unknown}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::PrintToString(row.shown));
        scheduler->task = row.task;
        ASSERT_TRUE(openDialog());
        EXPECT_EQ(shownState(), row.shown);
        for (QLabel* value :
             {Form4->StateLabel, Form4->NextRunLabel, Form4->LastRunLabel, Form4->LastResultLabel})
            EXPECT_EQ(value->textFormat(), Qt::PlainText);
        // The longest words still fit the lines the window gives them.
        EXPECT_LE(Form4->LastResultLabel->heightForWidth(Form4->LastResultLabel->width()),
                  Form4->LastResultLabel->height());
        EXPECT_LE(Form4->StateLabel->sizeHint().width(), Form4->StateLabel->width());
        // A task that is there can be removed.
        EXPECT_EQ(Form4->Button2->isEnabled(), row.task.registered);
        press(Form4->Button3);
    }
}

TEST_F(ScheduleTest, ARegisteredTaskOpensWithItsScheduleAsReadBack)
{
    savePlan();
    TSchedule held = weekly({0, 6}, 6, 45);
    held.runWhenMissed = false;
    scheduler->task.registered = true;
    scheduler->task.schedule = held;
    ASSERT_TRUE(openDialog());
    EXPECT_TRUE(Form4->RadioButton3->isChecked());
    EXPECT_EQ(Form4->TimeEdit1->time(), QTime(6, 45));
    EXPECT_EQ(Form4->ChosenSchedule(), held);
    EXPECT_TRUE(Form4->Button1->isEnabled());
    EXPECT_TRUE(Form4->Button2->isEnabled());
    press(Form4->Button3);

    // A schedule the scheduler does not give back is not guessed: no choice
    // shows, and 登録 waits for one.
    scheduler->task.schedule.reset();
    ASSERT_TRUE(openDialog());
    for (QRadioButton* kind :
         {Form4->RadioButton1, Form4->RadioButton2, Form4->RadioButton3, Form4->RadioButton4})
        EXPECT_FALSE(kind->isChecked()) << kind->text().toStdString();
    EXPECT_FALSE(Form4->Button1->isEnabled());
    EXPECT_TRUE(Form4->Button2->isEnabled());
    press(Form4->RadioButton2);
    EXPECT_TRUE(Form4->Button1->isEnabled());
}

TEST_F(ScheduleTest, RegisterAndRemoveHandTheSchedulerTheChosenSchedule)
{
    savePlan();
    TSchedule daily;
    daily.kind = ScheduleKind::Daily;
    TSchedule weekdays = weekly({1, 3, 5}, 6, 30);
    weekdays.runOnBattery = false;
    TSchedule logon;
    logon.kind = ScheduleKind::AtLogon;
    logon.runWhenMissed = false;
    struct Row {
        const char* name;
        std::function<void()> choose;
        TSchedule expected;
    };
    const Row rows[] = {
        {"毎日 22:00", [] { press(Form4->RadioButton2); }, daily},
        {"毎週 月水金 06:30, not on battery",
         [] {
             press(Form4->RadioButton3);
             for (std::size_t day : {1, 3, 5})
                 press(Form4->DayBoxes[day]);
             Form4->TimeEdit1->setTime(QTime(6, 30));
             press(Form4->CheckBox2);
         },
         weekdays},
        {"ログオン時, no run when missed",
         [] {
             press(Form4->RadioButton4);
             press(Form4->CheckBox1);
         },
         logon},
    };
    using Call = FakeTaskScheduler::Call;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scheduler->calls.clear();
        ASSERT_TRUE(openDialog());
        row.choose();
        press(Form4->Button1);
        // Registered, then the state read again.
        EXPECT_EQ(scheduler->calls, (std::vector<Call>{{"Find", scriptPath, std::nullopt},
                                                       {"Register", scriptPath, row.expected},
                                                       {"Find", scriptPath, std::nullopt}}));
        EXPECT_EQ(Form4->StateLabel->text(), QStringLiteral("登録されています"));
        EXPECT_TRUE(Form4->Button2->isEnabled());

        press(Form4->Button2);
        EXPECT_EQ(scheduler->callNames(),
                  (std::vector<std::string>{"Find", "Register", "Find", "Remove", "Find"}));
        EXPECT_EQ(scheduler->calls[3].scriptPath, scriptPath);
        EXPECT_EQ(Form4->StateLabel->text(), QStringLiteral("登録されていません"));
        EXPECT_FALSE(Form4->Button2->isEnabled());
        press(Form4->Button3);
    }
}

TEST_F(ScheduleTest, AFailingSchedulerShowsItsMessageAndTheStateStaysItsOwn)
{
    savePlan();
    using Call = FakeTaskScheduler::Call;
    const QString unknownState = QStringLiteral("不明 (タスク スケジューラに問い合わせられませんでした)");
    const QString unknown = QStringLiteral("不明");

    // Not asked at all: the dialog shows, says nothing it does not know, and
    // lets 解除 try.
    scheduler->findFails = "サービスが実行されていません。";
    {
        BoxCloser closer;
        ASSERT_TRUE(openDialog());
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].objectName, QStringLiteral("ErrorBox"));
        EXPECT_TRUE(closer.texts()[0].contains(QStringLiteral("サービスが実行されていません。")));
    }
    EXPECT_TRUE(Form4->isVisible());
    EXPECT_EQ(shownState(), (StateTexts{unknownState, unknown, unknown, unknown}));
    EXPECT_TRUE(Form4->Button2->isEnabled());
    press(Form4->Button3);
    scheduler->findFails.clear();

    // 登録 refused: the message, the state read again (still none), the
    // user's choice kept for another try.
    scheduler->registerFails = "アクセスが拒否されました。";
    scheduler->calls.clear();
    ASSERT_TRUE(openDialog());
    press(Form4->RadioButton2);
    {
        BoxCloser closer;
        press(Form4->Button1);
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].objectName, QStringLiteral("ErrorBox"));
        EXPECT_TRUE(closer.texts()[0].contains(QStringLiteral("アクセスが拒否されました。")));
    }
    EXPECT_EQ(scheduler->callNames(), (std::vector<std::string>{"Find", "Register", "Find"}));
    EXPECT_EQ(Form4->StateLabel->text(), QStringLiteral("登録されていません"));
    EXPECT_TRUE(Form4->RadioButton2->isChecked());

    // Refused, and the scheduler then cannot be asked either: unknown, not
    // the last answer.
    scheduler->findFails = "RPC サーバーを利用できません。";
    {
        BoxCloser closer;
        press(Form4->Button1);
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_TRUE(closer.texts()[0].contains(QStringLiteral("アクセスが拒否されました。")));
    }
    EXPECT_EQ(shownState(), (StateTexts{unknownState, unknown, unknown, unknown}));
    press(Form4->Button3);
    scheduler->findFails.clear();
    scheduler->registerFails.clear();

    // 解除 refused: still registered, as the scheduler says.
    scheduler->task.registered = true;
    scheduler->task.schedule = weekly({2}, 1, 0);
    scheduler->removeFails = "指定されたファイルが見つかりません。";
    scheduler->calls.clear();
    ASSERT_TRUE(openDialog());
    {
        BoxCloser closer;
        press(Form4->Button2);
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_TRUE(closer.texts()[0].contains(QStringLiteral("指定されたファイルが見つかりません。")));
    }
    EXPECT_EQ(scheduler->calls, (std::vector<Call>{{"Find", scriptPath, std::nullopt},
                                                   {"Remove", scriptPath, std::nullopt},
                                                   {"Find", scriptPath, std::nullopt}}));
    EXPECT_EQ(Form4->StateLabel->text(), QStringLiteral("登録されています"));
    EXPECT_TRUE(Form4->Button2->isEnabled());
}

TEST_F(ScheduleTest, APlanThatMustNotRunUnattendedNeverReachesTheScheduler)
{
    struct Row {
        const char* name;
        std::function<void()> arrange;
        QString saying;
    };
    const Row rows[] = {
        {"asks before each file (/P)", [this] { savePlan(Form1->CheckBox6); }, QStringLiteral("(/P)")},
        {"a log of that name that no run made",
         [this] {
             savePlan();
             writeLog("my own notes\r\n");
         },
         QStringLiteral("ホルミナが作ったものではない")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        row.arrange();
        scheduler->calls.clear();
        ASSERT_TRUE(openDialog());
        press(Form4->RadioButton2);
        BoxCloser closer;
        press(Form4->Button1);
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].objectName, QStringLiteral("ErrorBox"));
        EXPECT_TRUE(closer.texts()[0].contains(row.saying)) << closer.texts()[0].toStdString();
        EXPECT_EQ(scheduler->callNames(), (std::vector<std::string>{"Find", "Find"}));
        EXPECT_EQ(Form4->StateLabel->text(), QStringLiteral("登録されていません"));
        press(Form4->Button3);
        fs::remove(fs::path(desktop) / "backup.log");
        Form1->CheckBox6->setChecked(false);
        press(Form1->Button4);
    }
}

TEST_F(ScheduleTest, TheLogButtonOpensTheLastRunsLogOnly)
{
    savePlan();
    static NotedCommandLines recorder;
    recorder.lines.clear();
    std::vector<std::string>& started = recorder.lines;
    Form1->CommandLines = &recorder;
    struct Row {
        const char* name;
        std::optional<std::string> log;
        bool opens;
    };
    const Row rows[] = {
        {"no log yet", std::nullopt, false},
        {"a run's log", horumina::ScheduleLogMarkerBytes() + "\r\nXCOPY ...\r\n", true},
        {"another file of that name", "my own notes\r\n", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.log)
            writeLog(*row.log);
        ASSERT_TRUE(openDialog());
        EXPECT_EQ(Form4->Button4->isEnabled(), row.opens);
        press(Form4->Button4);
        EXPECT_EQ(started, row.opens ? std::vector<std::string>{horumina::ScheduleLogPath(scriptPath)}
                                     : std::vector<std::string>{});
        started.clear();
        press(Form4->Button3);
    }
}

// What a run that judged each entry leaves in its log's closing lines comes
// beside the last result; a line of the plan's own output that looks the
// same does not. The note on overwriting is there whatever the state.
TEST_F(ScheduleTest, TheLastResultSaysHowManyEntriesFailed)
{
    savePlan();
    const auto closing = [](const std::string& totals) {
        return horumina::ScheduleLogMarkerBytes() + " 2026/12/13 22:00:00 x\r\nXCOPY ...\r\n" +
               horumina::ScriptFileBytes(
                   "ホルミナ: " + totals +
                   "\r\nホルミナ: 2026/12/13 22:01:00 に終わりました。終了コード 4\r\n");
    };
    struct Row {
        const char* name;
        std::string log;
        std::uint32_t result;
        QString shown;
    };
    const Row rows[] = {
        {"one of three failed", closing("3 件中 1 件が失敗しました"), 4,
         QStringLiteral(
             "ドライブやフォルダが見つからないなど、始められませんでした (3 件中 1 件が失敗しました)")},
        {"all succeeded", closing("2 件すべて成功しました"), 0,
         QStringLiteral("正常に終わりました (2 件すべて成功しました)")},
        {"files left", closing("1 件中 1 件が失敗しました"), 253,
         QStringLiteral(
             "コピーされなかったファイルがあります (ログを見てください) (1 件中 1 件が失敗しました)")},
        {"a plan run as one file", closing("3 件中 x 件"), 4,
         QStringLiteral("ドライブやフォルダが見つからないなど、始められませんでした")},
        // A run going on or waiting its turn has no totals yet: those in the
        // log are the last run's.
        {"running", closing("3 件中 1 件が失敗しました"), 0x00041301u, QStringLiteral("実行中です")},
        {"queued", closing("3 件中 1 件が失敗しました"), 0x00041325u,
         QStringLiteral("実行の順番を待っています")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        writeLog(row.log);
        scheduler->task = TScheduledTask{};
        scheduler->task.registered = true;
        scheduler->task.lastResult = row.result;
        ASSERT_TRUE(openDialog());
        EXPECT_EQ(Form4->LastResultLabel->text(), row.shown);
        EXPECT_TRUE(Form4->Label9->isVisible());
        EXPECT_EQ(Form4->Label9->text(),
                  QStringLiteral("予約した実行では、確認なしで上書きします (COPYCMD=/Y)"));
        EXPECT_LE(Form4->LastResultLabel->heightForWidth(Form4->LastResultLabel->width()),
                  Form4->LastResultLabel->height());
        press(Form4->Button3);
    }
}

TEST_F(ScheduleTest, ATaskThatStartsAnotherProgramSaysSoAndRegisterPointsItHere)
{
    savePlan();
    const std::string running = scheduler->runningProgram;
    const QString other =
        QString::fromStdString(horumina::TaskProgramNoteText(horumina::TaskProgramNote::Other, true));
    const QString gone =
        QString::fromStdString(horumina::TaskProgramNoteText(horumina::TaskProgramNote::Gone, true));
    TSchedule held = weekly({2, 4}, 5, 15);
    held.runOnBattery = false;
    struct Row {
        const char* name;
        std::optional<std::string> program;
        horumina::TaskProgram state;
        QString shown, note;
    };
    const Row rows[] = {
        {"this program", running, horumina::TaskProgram::Running, q(running), QString()},
        {"an older copy, still there", kOlderCopy, horumina::TaskProgram::Other, q(kOlderCopy), other},
        {"a program since moved or deleted", kOlderCopy, horumina::TaskProgram::Gone, q(kOlderCopy), gone},
        {"a scheduler that gives no program back", std::nullopt, horumina::TaskProgram::Unknown,
         QStringLiteral("不明"), QString()},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        scheduler->task = {};
        scheduler->task.registered = true;
        scheduler->task.schedule = held;
        scheduler->task.program = row.program;
        scheduler->task.programState = row.state;
        scheduler->calls.clear();
        ASSERT_TRUE(openDialog());
        EXPECT_EQ(Form4->ProgramEdit->text(), row.shown);
        EXPECT_TRUE(Form4->ProgramEdit->isReadOnly());
        EXPECT_EQ(Form4->ProgramNoteLabel->text(), row.note);
        EXPECT_LE(Form4->ProgramNoteLabel->heightForWidth(Form4->ProgramNoteLabel->width()),
                  Form4->ProgramNoteLabel->height());
        // One press: the schedule as it was, now starting this program.
        press(Form4->Button1);
        EXPECT_EQ(scheduler->calls,
                  (std::vector<FakeTaskScheduler::Call>{{"Find", scriptPath, std::nullopt},
                                                        {"Register", scriptPath, held},
                                                        {"Find", scriptPath, std::nullopt}}));
        EXPECT_EQ(Form4->ProgramEdit->text(), q(running));
        EXPECT_EQ(Form4->ProgramNoteLabel->text(), QString());
        press(Form4->Button3);
    }
}

TEST_F(ScheduleTest, AProgramRunningFromTheTemporaryFolderIsRefusedBeforeAnythingIsAsked)
{
    savePlan();
    // Where a zip viewer unpacks the program it starts.
    scheduler->runningProgram =
        (fs::temp_directory_path() / "Temp1_horumina-0.0.0.3-win64.zip" / "horumina.exe").string();
    {
        BoxCloser closer;
        press(Form1->Button9);
        ASSERT_EQ(closer.boxes().size(), 1u);
        EXPECT_EQ(closer.boxes()[0].objectName, QStringLiteral("ErrorBox"));
        EXPECT_TRUE(closer.texts()[0].contains(
            QStringLiteral("展開した horumina.exe を起動してから予約してください")))
            << closer.texts()[0].toStdString();
        EXPECT_TRUE(closer.texts()[0].contains(q(scheduler->runningProgram)));
    }
    EXPECT_TRUE(!Form4 || !Form4->isVisible());
    EXPECT_TRUE(scheduler->calls.empty());

    // Unpacked elsewhere, the same plan opens.
    scheduler->runningProgram = "C:\\ツール\\horumina.exe";
    ASSERT_TRUE(openDialog());
    EXPECT_EQ(scheduler->callNames(), (std::vector<std::string>{"Find"}));
}

TEST_F(ScheduleTest, WhereTheSchedulerKeepsNoTriggersTheStateSaysSoAndRegisterStaysUsable)
{
    savePlan();
    scheduler->readsSchedule = false;
    const QString noTriggers = QStringLiteral("登録されています (このシステムでは予定を表示できません)");
    ASSERT_TRUE(openDialog());
    press(Form4->RadioButton2);
    press(Form4->Button1);
    EXPECT_EQ(Form4->StateLabel->text(), noTriggers);
    // The choice just registered stays, and can be registered again.
    EXPECT_TRUE(Form4->RadioButton2->isChecked());
    EXPECT_TRUE(Form4->Button1->isEnabled());
    press(Form4->Button3);

    // Opened again: nothing is guessed, and any choice the user makes can be
    // registered.
    scheduler->calls.clear();
    ASSERT_TRUE(openDialog());
    EXPECT_EQ(Form4->StateLabel->text(), noTriggers);
    for (QRadioButton* kind :
         {Form4->RadioButton1, Form4->RadioButton2, Form4->RadioButton3, Form4->RadioButton4})
        EXPECT_FALSE(kind->isChecked()) << kind->text().toStdString();
    press(Form4->RadioButton4);
    EXPECT_TRUE(Form4->Button1->isEnabled());
    press(Form4->Button1);
    TSchedule logon;
    logon.kind = ScheduleKind::AtLogon;
    EXPECT_EQ(scheduler->calls, (std::vector<FakeTaskScheduler::Call>{{"Find", scriptPath, std::nullopt},
                                                                      {"Register", scriptPath, logon},
                                                                      {"Find", scriptPath, std::nullopt}}));
    EXPECT_TRUE(Form4->RadioButton4->isChecked());
    EXPECT_TRUE(Form4->Button1->isEnabled());
}

TEST_F(ScheduleTest, AMovedProgramsNoteAsksForAChoiceWhereNoScheduleIsShown)
{
    savePlan();
    scheduler->readsSchedule = false;
    for (const horumina::TaskProgram state : {horumina::TaskProgram::Other, horumina::TaskProgram::Gone}) {
        SCOPED_TRACE(static_cast<int>(state));
        scheduler->task = {};
        scheduler->task.registered = true;
        scheduler->task.program = kOlderCopy;
        scheduler->task.programState = state;
        scheduler->calls.clear();
        ASSERT_TRUE(openDialog());
        // 登録 waits for a choice here, so the note must not send the user
        // to it as if one press would do.
        EXPECT_FALSE(Form4->Button1->isEnabled());
        const QString note = Form4->ProgramNoteLabel->text();
        EXPECT_TRUE(note.contains(QStringLiteral("いつ実行するかを選んで「登録」を押すと")))
            << note.toStdString();
        EXPECT_LE(Form4->ProgramNoteLabel->heightForWidth(Form4->ProgramNoteLabel->width()),
                  Form4->ProgramNoteLabel->height());
        press(Form4->RadioButton2);
        press(Form4->Button1);
        ASSERT_EQ(scheduler->calls.size(), 3u);
        EXPECT_EQ(scheduler->calls[1].name, "Register");
        EXPECT_EQ(scheduler->calls[1].schedule->kind, ScheduleKind::Daily);
        EXPECT_EQ(Form4->ProgramEdit->text(), q(scheduler->runningProgram));
        EXPECT_EQ(Form4->ProgramNoteLabel->text(), QString());
        press(Form4->Button3);
    }
}

TEST_F(ScheduleTest, TheDialogWorksByKeysAlone)
{
    savePlan();
    writeLog(horumina::ScheduleLogMarkerBytes() + "\r\nXCOPY ...\r\n");
    static NotedCommandLines recorder;
    recorder.lines.clear();
    Form1->CommandLines = &recorder;
    ASSERT_TRUE(openDialog());
    // The offscreen platform leaves the main window active where a desktop
    // hands the new dialog the keyboard: done here as the desktop would.
    Form4->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
    ASSERT_TRUE(Form4->isAncestorOf(QApplication::focusWidget()));

    // 毎週 by its mnemonic; 登録 waits for a day, and so does Enter.
    key(Qt::Key_W, Qt::AltModifier);
    EXPECT_TRUE(Form4->RadioButton3->isChecked());
    EXPECT_FALSE(Form4->Button1->isEnabled());
    key(Qt::Key_Return);
    EXPECT_EQ(scheduler->callNames(), (std::vector<std::string>{"Find"}));

    // The time by its label's mnemonic, typed; Monday reached by Tab.
    key(Qt::Key_T, Qt::AltModifier);
    EXPECT_EQ(QApplication::focusWidget(), Form4->TimeEdit1);
    QTest::keyClicks(Form4->TimeEdit1, QStringLiteral("0630"));
    EXPECT_EQ(Form4->TimeEdit1->time(), QTime(6, 30));
    for (int i = 0; i < 5 && QApplication::focusWidget() != Form4->DayBoxes[1]; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Form4->DayBoxes[1]);
    key(Qt::Key_Space);
    EXPECT_TRUE(Form4->DayBoxes[1]->isChecked());
    EXPECT_TRUE(Form4->Button1->isEnabled());

    // Tab visits every enabled control in reading order; the kinds are one
    // stop, their choice moved with the arrow keys.
    key(Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(names(tabRound()),
              names({Form4->RadioButton3, Form4->TimeEdit1, Form4->DayBoxes[0], Form4->DayBoxes[1],
                     Form4->DayBoxes[2], Form4->DayBoxes[3], Form4->DayBoxes[4], Form4->DayBoxes[5],
                     Form4->DayBoxes[6], Form4->CheckBox1, Form4->CheckBox2, Form4->ProgramEdit,
                     Form4->Button4, Form4->Button1, Form4->Button3, Form4->Edit1}));
    key(Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), Form4->Edit1);
    key(Qt::Key_W, Qt::AltModifier);
    key(Qt::Key_Right);
    EXPECT_TRUE(Form4->RadioButton4->isChecked());
    EXPECT_FALSE(Form4->TimeEdit1->isEnabled());
    key(Qt::Key_Left);
    EXPECT_TRUE(Form4->RadioButton3->isChecked());

    // Not on battery, then Enter from the check box: 登録.
    key(Qt::Key_B, Qt::AltModifier);
    EXPECT_FALSE(Form4->CheckBox2->isChecked());
    key(Qt::Key_Return);
    TSchedule expected = weekly({1}, 6, 30);
    expected.runOnBattery = false;
    ASSERT_EQ(scheduler->calls.size(), 3u);
    EXPECT_EQ(scheduler->calls[1], (FakeTaskScheduler::Call{"Register", scriptPath, expected}));
    EXPECT_EQ(Form4->StateLabel->text(), QStringLiteral("登録されています"));

    // 解除 and 前回のログを開く by their mnemonics.
    key(Qt::Key_U, Qt::AltModifier);
    EXPECT_EQ(scheduler->callNames(),
              (std::vector<std::string>{"Find", "Register", "Find", "Remove", "Find"}));
    EXPECT_EQ(Form4->StateLabel->text(), QStringLiteral("登録されていません"));
    key(Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(recorder.lines, std::vector<std::string>{horumina::ScheduleLogPath(scriptPath)});

    // Enter on a focused button presses that button, not 登録.
    scheduler->calls.clear();
    for (int i = 0; i < 20 && QApplication::focusWidget() != Form4->Button3; ++i)
        key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), Form4->Button3);
    key(Qt::Key_Return);
    EXPECT_FALSE(Form4->isVisible());
    EXPECT_TRUE(scheduler->calls.empty());

    // Escape and 閉じる's mnemonic close it too.
    for (const auto& [k, modifiers] : {std::pair{Qt::Key_Escape, Qt::KeyboardModifiers()},
                                       std::pair{Qt::Key_C, Qt::KeyboardModifiers(Qt::AltModifier)}}) {
        ASSERT_TRUE(openDialog());
        Form4->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form4));
        key(k, modifiers);
        EXPECT_FALSE(Form4->isVisible());
    }
    EXPECT_EQ(scheduler->callNames(), (std::vector<std::string>{"Find", "Find"}));
}
