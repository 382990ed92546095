#pragma once
// The main window: where the user does all the work, in six numbered steps.
//
// Handler, caption, what it does:
//   Button1Click          作成          saves the batch file, asking before an empty window empties
//                                       a saved plan (ShownScript::Path, HoldsPlanLines, SavedPlanAt,
//                                       ScriptFileBytes, WriteScriptFile)
//   Button2Click          選択決定      checks both paths (CheckEntryPaths), adds one entry (AddBackupEntry)
//   Button3Click          ファイル      picks a source file in the open dialog
//   Button4Click          クリア        clears the backup entries (ClearBackupEntries)
//   Button5Click          フォルダ作成  makes folder Edit4 in Edit3 (CheckNewFolderParts,
//                                       ComposeNewFolderPath, CreateNewFolder)
//   Button6Click          フォルダ      shows the source folder chooser (Form3)
//   Button8Click          確認          trial run: the script, then the destination
//                                       (ShownScript::Path, StartTrialRun)
//   Button9Click          予約          the saved batch file's schedule in the system's task scheduler;
//                                       from an empty window, offers to open the saved plan first
//                                       (ShownScript::Path, HoldsPlanLines, SavedPlanAt, OpenScriptFile,
//                                       ShowOpened, CheckPlanSavedAsShown, Form4)
//   ShellTreeView1Change                the selected destination folder goes to Edit3
//   Memo2ContextPopup                   the summary's menu: Qt's edit items, then the two below
//   RemoveEntryClick      この項目を削除 takes the entry under the pointer out (EntryAtSummaryLine, RemoveBackupEntry)
//   OpenScriptClick       バッチファイルを開く picks a batch file to open again (OpenScript)
//   FormFileDrop                        a file dropped on the window is opened (OpenScript)
//   OpenArguments                       the program's argument is opened once the window shows (OpenScript)
//   OpenScript                          reads the file (OpenScriptFile), then ShowOpened
//   ShowOpened                          asks before unsaved entries go; shows the file in (1) and the list
//   FormCloseQuery                      asks before the window closes over unsaved entries

#include "app/Controls.h"
#include "app/TForm.h"
#include "app/TMemo.h"
#include "app/TOpenDialog.h"
#include "script/CopyOptions.h"
#include "script/ShownScript.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <array>
#include <memory>
#include <string>

namespace horumina {
class TTaskScheduler;
struct OpenedScript;
}  // namespace horumina

class TShellComboBox;
class TShellTreeView;
namespace horumina {
class TCommandLines;
}

class TForm1 : public TForm {
    Q_OBJECT
public:
    TForm1();

    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Image1;
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QGroupBox* GroupBox1;
    TMemo* Memo1;
    QPushButton* Button1;
    QLineEdit* Edit1;
    TShellComboBox* ShellComboBox1;
    QPushButton* Button2;
    QPushButton* Button3;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QCheckBox* CheckBox1;
    QCheckBox* CheckBox2;
    QCheckBox* CheckBox3;
    QCheckBox* CheckBox4;
    QCheckBox* CheckBox5;
    QCheckBox* CheckBox6;
    QCheckBox* CheckBox7;
    QCheckBox* CheckBox8;
    QCheckBox* CheckBox9;
    QCheckBox* CheckBox10;
    QCheckBox* CheckBox11;
    QCheckBox* CheckBox12;
    QCheckBox* CheckBox13;
    TMemo* Memo2;
    QPushButton* Button4;
    QPushButton* Button5;
    QLineEdit* Edit4;
    QPushButton* Button6;
    QPushButton* Button8;
    QPushButton* Button9;
    TShellTreeView* ShellTreeView1;
    TOpenDialog* OpenDialog1;
    TOpenDialog* OpenScriptDialog;  // バッチファイルを開く of the summary's menu
    // Where 確認 sends its command lines: the system's unless a test gives
    // the window its own.
    horumina::TCommandLines* CommandLines;

    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button8Click(QObject* Sender);
    void Button9Click(QObject* Sender);
    void ShellTreeView1Change(QObject* Sender);
    void Memo2ContextPopup(QObject* Sender, int line, const QPoint& globalPos);
    void RemoveEntryClick(QObject* Sender, int line);
    void OpenScriptClick(QObject* Sender);
    void FormFileDrop(QObject* Sender, const QString& path);
    void OpenArguments(const QStringList& arguments);
    void OpenScript(const QString& path);
    void FormCloseQuery(QObject* Sender, bool& CanClose);

    // The task scheduler that 予約 hands plans to. Without one, or with one
    // that is not Available, 予約 is disabled and says why.
    void UseTaskScheduler(std::shared_ptr<horumina::TTaskScheduler> scheduler);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The batch file the window shows, as last saved or opened.
    horumina::ShownScript shown_;
    // Its path for the folder and name (1) holds now; `action` is what a
    // refusal of them did not do.
    std::string ScriptPath(horumina::RefusedAction action) const;
    bool HasUnsavedEntries() const;
    void ShowOpened(const horumina::OpenedScript& opened);
    std::shared_ptr<horumina::TTaskScheduler> scheduler_;

    QCheckBox* CheckBoxFor(const horumina::CopyOption& option) const;
    horumina::TCopyOptions CopyOptions() const;
};

extern TForm1* Form1;
