#include "Unit4.h"

#include "app/Application.h"
#include "app/Controls.h"
#include "schedule/PlanChecks.h"
#include "schedule/ScheduleLog.h"
#include "schedule/ScheduleTexts.h"
#include "script/TrialRun.h"

#include <QButtonGroup>
#include <QKeyEvent>

#include <algorithm>

TForm4* Form4 = nullptr;

namespace {

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// Captions and values are the system's own texts or the scheduler's: never
// markup, whatever they hold.
QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height)
{
    auto* l = Place(new QLabel(text, parent), name, left, top, width, height);
    l->setTextFormat(Qt::PlainText);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

}  // namespace

TForm4::TForm4() : TForm(QStringLiteral("予約 - 自動で実行する"), QSize(480, 494))
{
    setObjectName(QStringLiteral("Form4"));

    // clang-format off
    Label1 = label(this, "Label1", QStringLiteral("予約するバッチファイル"), 12, 8, 456, 14);
    Edit1 = Place(new QLineEdit(this), "Edit1", 12, 24, 456, 20);
    Edit1->setReadOnly(true);
    SetFieldColour(Edit1);
    Edit1->setAccessibleName(QStringLiteral("予約するバッチファイル"));

    GroupBox1 = Place(new QGroupBox(QStringLiteral("いつ実行するか"), this), "GroupBox1", 12, 52, 456, 162);
    RadioButton1 = Place(new QRadioButton(QStringLiteral("しない(&N)"), GroupBox1), "RadioButton1", 12, 18, 84, 20);
    RadioButton2 = Place(new QRadioButton(QStringLiteral("毎日(&D)"), GroupBox1), "RadioButton2", 100, 18, 84, 20);
    RadioButton3 = Place(new QRadioButton(QStringLiteral("毎週(&W)"), GroupBox1), "RadioButton3", 188, 18, 84, 20);
    RadioButton4 = Place(new QRadioButton(QStringLiteral("ログオン時(&O)"), GroupBox1), "RadioButton4", 276, 18, 120, 20);
    Label2 = label(GroupBox1, "Label2", QStringLiteral("時刻(&T)"), 12, 44, 52, 20);
    TimeEdit1 = Place(new QTimeEdit(GroupBox1), "TimeEdit1", 68, 44, 72, 20);
    TimeEdit1->setDisplayFormat(QStringLiteral("HH:mm"));
    SetFieldColour(TimeEdit1);
    TimeEdit1->setAccessibleName(QStringLiteral("時刻"));
    Label2->setBuddy(TimeEdit1);
    Label3 = label(GroupBox1, "Label3", QStringLiteral("曜日"), 12, 70, 52, 20);
    const QString dayNames = QStringLiteral("日月火水木金土");
    for (int day = 0; day < 7; ++day) {
        const QByteArray name = "DayBox" + QByteArray::number(day);
        DayBoxes[static_cast<std::size_t>(day)] =
            Place(new QCheckBox(dayNames.mid(day, 1), GroupBox1), name.constData(), 68 + day * 44, 70, 40, 20);
    }
    CheckBox1 = Place(new QCheckBox(QStringLiteral("予定の時刻に実行できなかったときは、次にサインインしたときに実行する(&M)"), GroupBox1), "CheckBox1", 12, 96, 436, 20);
    CheckBox2 = Place(new QCheckBox(QStringLiteral("バッテリー駆動中も実行する(&B)"), GroupBox1), "CheckBox2", 12, 118, 436, 20);
    Label9 = label(GroupBox1, "Label9", qt(horumina::UnattendedOverwriteNote()), 12, 140, 436, 16);

    GroupBox2 = Place(new QGroupBox(QStringLiteral("タスク スケジューラでの状態"), this), "GroupBox2", 12, 222, 456, 190);
    Label4 = label(GroupBox2, "Label4", QStringLiteral("状態"), 12, 18, 84, 18);
    StateLabel = label(GroupBox2, "StateLabel", QString(), 100, 18, 348, 18);
    Label5 = label(GroupBox2, "Label5", QStringLiteral("次回の実行"), 12, 38, 84, 18);
    NextRunLabel = label(GroupBox2, "NextRunLabel", QString(), 100, 38, 348, 18);
    Label6 = label(GroupBox2, "Label6", QStringLiteral("前回の実行"), 12, 58, 84, 18);
    LastRunLabel = label(GroupBox2, "LastRunLabel", QString(), 100, 58, 348, 18);
    Label7 = label(GroupBox2, "Label7", QStringLiteral("前回の結果"), 12, 78, 84, 18);
    LastResultLabel = label(GroupBox2, "LastResultLabel", QString(), 100, 78, 348, 34);
    Label8 = label(GroupBox2, "Label8", QStringLiteral("プログラム"), 12, 116, 84, 20);
    ProgramEdit = Place(new QLineEdit(GroupBox2), "ProgramEdit", 100, 116, 348, 20);
    ProgramEdit->setReadOnly(true);
    SetFieldColour(ProgramEdit);
    ProgramEdit->setAccessibleName(QStringLiteral("タスクが実行するプログラム"));
    ProgramNoteLabel = label(GroupBox2, "ProgramNoteLabel", QString(), 12, 140, 436, 46);

    PlanNoteLabel = label(this, "PlanNoteLabel", QString(), 12, 416, 456, 34);
    Button4 = MakeButton(this, "Button4", QStringLiteral("前回のログを開く(&L)"), 12, 458, 140, 25);
    Button1 = MakeButton(this, "Button1", QStringLiteral("登録(&R)"), 236, 458, 72, 25);
    Button2 = MakeButton(this, "Button2", QStringLiteral("解除(&U)"), 316, 458, 72, 25);
    Button3 = MakeButton(this, "Button3", QStringLiteral("閉じる(&C)"), 396, 458, 72, 25);
    // clang-format on
    // Long texts take two or three lines rather than run past the window.
    for (QLabel* wrapped : {LastResultLabel, ProgramNoteLabel, PlanNoteLabel}) {
        wrapped->setWordWrap(true);
        wrapped->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    kinds_ = new QButtonGroup(this);
    kinds_->addButton(RadioButton1, static_cast<int>(horumina::ScheduleKind::None));
    kinds_->addButton(RadioButton2, static_cast<int>(horumina::ScheduleKind::Daily));
    kinds_->addButton(RadioButton3, static_cast<int>(horumina::ScheduleKind::Weekly));
    kinds_->addButton(RadioButton4, static_cast<int>(horumina::ScheduleKind::AtLogon));

    QWidget* const tabOrder[] = {Edit1,       RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                                 TimeEdit1,   DayBoxes[0],  DayBoxes[1],  DayBoxes[2],  DayBoxes[3],
                                 DayBoxes[4], DayBoxes[5],  DayBoxes[6],  CheckBox1,    CheckBox2,
                                 ProgramEdit, Button4,      Button1,      Button2,      Button3};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    OnEvent(Button1, &QPushButton::clicked, this, &TForm4::Button1Click);
    OnEvent(Button2, &QPushButton::clicked, this, &TForm4::Button2Click);
    OnEvent(Button3, &QPushButton::clicked, this, &TForm4::Button3Click);
    OnEvent(Button4, &QPushButton::clicked, this, &TForm4::Button4Click);
    OnEvent(kinds_, &QButtonGroup::buttonToggled, this, &TForm4::KindClick);
    for (QCheckBox* day : DayBoxes)
        OnEvent(day, &QCheckBox::toggled, this, &TForm4::KindClick);

    ShowSchedule(horumina::TSchedule{});
    ShowTask();
}

void TForm4::Open(std::shared_ptr<horumina::TTaskScheduler> scheduler, const std::string& scriptPath,
                  horumina::TCommandLines& commandLines)
{
    commandLines_ = &commandLines;
    // Before anything is shown or asked: nothing made from here would last.
    if (scheduler)
        horumina::RefuseTemporaryProgram(scheduler->RunningProgram());
    scheduler_ = std::move(scheduler);
    scriptPath_ = scriptPath;
    Edit1->setText(qt(scriptPath_));
    // Before 登録: a plan that must run as one file has one verdict only.
    const std::optional<horumina::Plan> plan = horumina::ReadSavedPlan(scriptPath_);
    PlanNoteLabel->setText(plan && !plan->entryByEntry && !plan->Empty()
                               ? qt(horumina::WholeFilePlanNote(plan->firstOtherLine))
                               : QString());
    task_.reset();
    hasLog_ = false;
    lastTotals_.reset();
    ShowSchedule(horumina::TSchedule{});
    ShowTask();
    // Modal: the main window's folder and name must not change under a
    // dialog that applies to the file they named.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    ReadTask();
    if (task_->registered) {
        if (task_->schedule)
            ShowSchedule(*task_->schedule);
        else
            ShowNoKind();
    }
}

horumina::TSchedule TForm4::ChosenSchedule() const
{
    horumina::TSchedule schedule;
    const int kind = kinds_->checkedId();
    schedule.kind = kind < 0 ? horumina::ScheduleKind::None : static_cast<horumina::ScheduleKind>(kind);
    schedule.hour = TimeEdit1->time().hour();
    schedule.minute = TimeEdit1->time().minute();
    for (std::size_t day = 0; day < DayBoxes.size(); ++day)
        schedule.weekdays[day] = DayBoxes[day]->isChecked();
    schedule.runWhenMissed = CheckBox1->isChecked();
    schedule.runOnBattery = CheckBox2->isChecked();
    return schedule;
}

void TForm4::ShowSchedule(const horumina::TSchedule& schedule)
{
    const QSignalBlocker quiet(kinds_);
    kinds_->button(static_cast<int>(schedule.kind))->setChecked(true);
    TimeEdit1->setTime(QTime(schedule.hour, schedule.minute));
    for (std::size_t day = 0; day < DayBoxes.size(); ++day) {
        const QSignalBlocker quietDay(DayBoxes[day]);
        DayBoxes[day]->setChecked(schedule.weekdays[day]);
    }
    CheckBox1->setChecked(schedule.runWhenMissed);
    CheckBox2->setChecked(schedule.runOnBattery);
    EnableControls();
}

// A registered task whose schedule the scheduler does not give back: no
// choice is shown rather than one the task may not have.
void TForm4::ShowNoKind()
{
    const QSignalBlocker quiet(kinds_);
    kinds_->setExclusive(false);
    for (QAbstractButton* kind : kinds_->buttons())
        kind->setChecked(false);
    kinds_->setExclusive(true);
    EnableControls();
}

void TForm4::ShowTask()
{
    using horumina::TaskState;
    TaskState state = TaskState::Unknown;
    if (task_)
        state = !task_->registered     ? TaskState::NotRegistered
                : task_->disabled      ? TaskState::RegisteredDisabled
                : task_->schedule      ? TaskState::Registered
                : task_->givesTriggers ? TaskState::RegisteredScheduleUnread
                                       : TaskState::RegisteredNoTriggers;
    StateLabel->setText(qt(horumina::TaskStateText(state)));
    if (task_ && !task_->registered)
        NextRunLabel->setText(qt(horumina::NoNextRunText()));
    else
        NextRunLabel->setText(qt(horumina::ScheduleValueText(task_ ? task_->nextRun : std::nullopt)));
    LastRunLabel->setText(qt(horumina::ScheduleValueText(task_ ? task_->lastRun : std::nullopt)));
    LastResultLabel->setText(qt(horumina::LastResultText(task_ ? task_->lastResult : std::nullopt,
                                                         task_ ? lastTotals_ : std::nullopt)));
    const bool registered = !task_ || task_->registered;
    ProgramEdit->setText(qt(horumina::TaskProgramText(registered, task_ ? task_->program : std::nullopt)));
    ProgramEdit->setCursorPosition(0);
    using horumina::TaskProgram;
    using horumina::TaskProgramNote;
    const TaskProgram program = task_ && task_->registered ? task_->programState : TaskProgram::Unknown;
    ProgramNoteLabel->setText(
        qt(horumina::TaskProgramNoteText(program == TaskProgram::Other  ? TaskProgramNote::Other
                                         : program == TaskProgram::Gone ? TaskProgramNote::Gone
                                                                        : TaskProgramNote::None,
                                         task_ && task_->schedule.has_value())));
    EnableControls();
}

void TForm4::ReadTask()
{
    hasLog_ = horumina::HasScheduleLog(scriptPath_);
    lastTotals_ = horumina::LastRunTotals(scriptPath_);
    try {
        task_ = scheduler_->Find(scriptPath_);
    } catch (...) {
        task_.reset();
        ShowTask();
        throw;
    }
    ShowTask();
}

void TForm4::EnableControls()
{
    const horumina::TSchedule chosen = ChosenSchedule();
    const bool timed =
        chosen.kind == horumina::ScheduleKind::Daily || chosen.kind == horumina::ScheduleKind::Weekly;
    const bool weekly = chosen.kind == horumina::ScheduleKind::Weekly;
    TimeEdit1->setEnabled(timed);
    Label2->setEnabled(timed);
    Label3->setEnabled(weekly);
    for (QCheckBox* day : DayBoxes)
        day->setEnabled(weekly);
    const bool anyDay =
        std::find(chosen.weekdays.begin(), chosen.weekdays.end(), true) != chosen.weekdays.end();
    const bool complete =
        kinds_->checkedId() >= 0 && chosen.kind != horumina::ScheduleKind::None && (!weekly || anyDay);
    Button1->setEnabled(scheduler_ && complete);
    // Unknown counts as maybe registered: 解除 then asks the scheduler.
    Button2->setEnabled(scheduler_ && (!task_ || task_->registered));
    Button4->setEnabled(hasLog_);
}

void TForm4::Button1Click(QObject*)
{
    const horumina::TSchedule schedule = ChosenSchedule();
    ChangeTask([&] {
        horumina::CheckSchedulablePlan(scriptPath_);
        scheduler_->Register(scriptPath_, schedule);
    });
    if (task_->schedule)
        ShowSchedule(*task_->schedule);
}

void TForm4::Button2Click(QObject*)
{
    ChangeTask([&] { scheduler_->Remove(scriptPath_); });
}

void TForm4::ChangeTask(const std::function<void()>& change)
{
    try {
        change();
    } catch (...) {
        // The state shown must be the scheduler's, whatever the failure
        // left; the user's choice stays for another try.
        try {
            ReadTask();
        } catch (...) {
        }
        throw;
    }
    ReadTask();
}

void TForm4::Button3Click(QObject*)
{
    close();
}

void TForm4::Button4Click(QObject*)
{
    // Through the command lines the dialog was given (the main window's,
    // like 確認's): one place where the program starts anything.
    commandLines_->Start(horumina::ScheduleLogPath(scriptPath_));
}

void TForm4::KindClick(QObject*)
{
    EnableControls();
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter reaches the form only from a control that does not take it
    // itself (a focused button presses itself): it means 登録, and only
    // while 登録 can be pressed.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        if (Button1->isEnabled())
            Button1->click();
        return;
    }
    TForm::keyPressEvent(event);
}
