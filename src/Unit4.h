#pragma once
// 予約: one batch file handed to the system's task scheduler, to run at set
// times by itself. The dialog keeps nothing: it shows what the scheduler
// holds for the file, asked when it opens and again after each change.
//
// Handler, caption, what it does:
//   Button1Click  登録              CheckSchedulablePlan, then Register with the chosen schedule
//                                   (a task that starts another program then starts this one)
//   Button2Click  解除              Remove
//   Button3Click  閉じる            hides the dialog
//   Button4Click  前回のログを開く  opens the last run's log (ScheduleLogPath) with the system's opener
//   KindClick     しない / 毎日 / 毎週 / ログオン時  enables what the choice needs
//   Enter         登録 while it is enabled (a focused button takes its own); Escape 閉じる

#include "app/TForm.h"
#include "schedule/Schedule.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class QButtonGroup;
namespace horumina {
class TCommandLines;
}

class TForm4 : public TForm {
    Q_OBJECT
public:
    TForm4();

    QLabel* Label1;
    QLineEdit* Edit1;  // the batch file, its full path
    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;  // しない
    QRadioButton* RadioButton2;  // 毎日
    QRadioButton* RadioButton3;  // 毎週
    QRadioButton* RadioButton4;  // ログオン時
    QLabel* Label2;
    QTimeEdit* TimeEdit1;
    QLabel* Label3;
    std::array<QCheckBox*, 7> DayBoxes;  // 日 to 土, named DayBox0..DayBox6
    QCheckBox* CheckBox1;                // a missed run comes at the next start
    QCheckBox* CheckBox2;                // runs on battery
    QGroupBox* GroupBox2;
    QLabel* Label4;
    QLabel* StateLabel;
    QLabel* Label5;
    QLabel* NextRunLabel;
    QLabel* Label6;
    QLabel* LastRunLabel;
    QLabel* Label7;
    QLabel* LastResultLabel;
    QLabel* Label8;
    QLabel* Label9;            // what a scheduled run does where XCOPY would ask
    QLineEdit* ProgramEdit;    // the program the task starts
    QLabel* ProgramNoteLabel;  // what a task that starts another program means
    QLabel* PlanNoteLabel;     // a plan that runs as one file: only its last command's result is known
    QPushButton* Button4;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;

    // Shows the dialog for one batch file (the system's form of its path),
    // modal over the program, and asks the scheduler what it holds for it.
    // A scheduler that cannot be asked leaves the state unknown and raises
    // its error once the dialog shows. A program running from the temporary
    // folder opens no dialog: ETemporaryProgramError. `commandLines` opens
    // the last run's log (the main window's, so that tests have one seam).
    void Open(std::shared_ptr<horumina::TTaskScheduler> scheduler, const std::string& scriptPath,
              horumina::TCommandLines& commandLines);

    // The schedule as the controls set it.
    horumina::TSchedule ChosenSchedule() const;

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void KindClick(QObject* Sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::shared_ptr<horumina::TTaskScheduler> scheduler_;
    horumina::TCommandLines* commandLines_ = nullptr;
    std::string scriptPath_;
    // What the scheduler last said; empty while it could not be asked.
    std::optional<horumina::TScheduledTask> task_;
    QButtonGroup* kinds_;
    bool hasLog_ = false;                    // looked for with each reading of the state
    std::optional<std::string> lastTotals_;  // of the last run's entries, from its log

    void ShowSchedule(const horumina::TSchedule& schedule);
    void ShowNoKind();
    void ShowTask();
    // Asks the scheduler again; on a failure the state becomes unknown and
    // the failure is raised.
    void ReadTask();
    // Makes a change of the task (登録, 解除), then reads the task again
    // whatever the change left; a failure of the change goes on to the
    // error box after that.
    void ChangeTask(const std::function<void()>& change);
    void EnableControls();
};

extern TForm4* Form4;
