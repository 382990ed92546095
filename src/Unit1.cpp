#include "Unit1.h"

#include "Unit3.h"
#include "Unit4.h"
#include "app/Application.h"
#include "app/FileDropTarget.h"
#include "app/Look.h"
#include "app/MessageBoxes.h"
#include "app/RepeatUntilDone.h"
#include "errors/Errors.h"
#include "schedule/PlanChecks.h"
#include "schedule/Schedule.h"
#include "schedule/ScheduleTexts.h"
#include "script/PathCharacters.h"
#include "script/SavedScript.h"
#include "script/SavedScriptFile.h"
#include "script/ScriptComposer.h"
#include "script/ScriptFile.h"
#include "script/TrialRun.h"
#include "shell/NewFolder.h"
#include "shell/TShellComboBox.h"
#include "shell/TShellTreeView.h"
#include "shell/WindowText.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QPixmap>
#include <QTimer>

#include <limits>
#include <memory>

TForm1* Form1 = nullptr;

namespace {

std::string utf8(const QString& text)
{
    return horumina::Utf8(text);
}

QString qt(const std::string& text)
{
    return QString::fromStdString(text);
}

// The window's text as the plain checks read it: UTF-16, unchanged.
std::u16string_view utf16(const QString& text)
{
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size())};
}

void setTextColour(QWidget* control, const QColor& colour)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, colour);
    palette.setColor(QPalette::ButtonText, colour);
    control->setPalette(palette);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, int left, int top, int width,
              int height)
{
    auto* l = Place(new QLabel(text, parent), name, left, top, width, height);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

// Labels size themselves to their text: where the substitute font runs a few
// pixels wider than the original, the end of a step's text must not be cut.
void fitToText(QLabel* label)
{
    if (label->sizeHint().width() > label->width())
        label->resize(label->sizeHint().width(), label->height());
}

QLineEdit* makeField(QWidget* parent, const char* name, const QString& text, const QString& accessibleName,
                     int left, int top, int width, int height)
{
    auto* e = Place(new QLineEdit(text, parent), name, left, top, width, height);
    // No length limit: a longer paste must not be cut without a word.
    e->setMaxLength(std::numeric_limits<int>::max());
    SetFieldColour(e);
    e->setAccessibleName(accessibleName);
    return e;
}

}  // namespace

TForm1::TForm1()
    : TForm(QStringLiteral("ファイルまたはフォルダごとのバックアップ自動ファイル作成"), QSize(792, 566))
{
    setObjectName(QStringLiteral("Form1"));
    using horumina::look::UiFont;

    // Created in stacking order: labels and the picture on the background,
    // then each control above those before it (so Memo2 covers Memo1 and the
    // ten check boxes of the window lie over the group box). One control a
    // line, each of the system's texts whole: the layout reads as a table.
    // clang-format off
    Label1 = label(this, "Label1", QStringLiteral("（１）作成する実行ファイルの場所とファイル名を指定してください"), 8, 24, 321, 12);
    Label2 = label(this, "Label2", QStringLiteral("（２）バックアップしたいファイルを選んでください。（対象の選択をクリック)"), 8, 72, 363, 12);
    Label3 = label(this, "Label3", QStringLiteral("（３）保存先のフォルダを選んでください"), 8, 136, 194, 12);
    Label4 = label(this, "Label4", QStringLiteral("（４）選択決定ボタンを押してください　－→"), 8, 392, 210, 12);
    Label5 = label(this, "Label5", QStringLiteral("（５）保存するファイルの個数だけ（２）～（４）を繰り返してください。以下に表示されたものだけでOKであれば「作成｣ボタンをクリックしてください"), 8, 416, 704, 12);
    setTextColour(Label5, Qt::red);
    Label6 = label(this, "Label6", QStringLiteral("（６）使用方法は、このマーク　　　　　　で(1)に設定したファイル名のものをダブルクリックするだけです！"), 8, 536, 689, 16);
    Label6->setFont(UiFont(16));
    Image1 = Place(new QLabel(this), "Image1", 216, 528, 33, 33);
    // The picture as its decoded pixels, kept losslessly: start-up then
    // needs no JPEG decoder.
    Image1->setPixmap(QPixmap(QStringLiteral(":/pictures/batchmark.png")));
    Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image1->setScaledContents(false);
    Image1->setAccessibleName(QStringLiteral("バッチファイルのマーク"));
    Label7 = label(this, "Label7", QStringLiteral("操作方法：(1)～(6)まで順番に操作すればOKです"), 56, 8, 275, 12);
    QFont bold = UiFont();
    bold.setBold(true);
    Label7->setFont(bold);
    Label8 = label(this, "Label8", QStringLiteral("バックアップ対象の選択"), 40, 116, 122, 12);
    Label9 = label(this, "Label9", QStringLiteral("OR"), 264, 116, 16, 12);
    for (QLabel* l : {Label1, Label2, Label3, Label4, Label5, Label6, Label7, Label8, Label9})
        fitToText(l);

    GroupBox1 = Place(new QGroupBox(QStringLiteral("オプション（通常はいじらなくてOKです)"), this), "GroupBox1", 400, 16, 377, 385);

    Memo1 = Place(new TMemo(this), "Memo1", 24, 432, 625, 89);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Hidden behind Memo2, it must never take keys that would land unseen in
    // a script the user later runs.
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setAccessibleName(QStringLiteral("バッチファイルの内容"));

    Button1 = MakeButton(this, "Button1", QStringLiteral("作成"), 720, 432, 49, 25);
    Button1->setFont(UiFont(16));
    Edit1 = makeField(this, "Edit1", QStringLiteral("backup"), QStringLiteral("作成するファイル名"), 168, 40, 201, 20);
    ShellComboBox1 = Place(new TShellComboBox(this), "ShellComboBox1", 16, 40, 153, 22);
    SetFieldColour(ShellComboBox1);
    ShellComboBox1->setMaxVisibleItems(8);
    ShellComboBox1->setAccessibleName(QStringLiteral("作成するファイルの場所"));
    Button2 = MakeButton(this, "Button2", QStringLiteral("選択決定"), 272, 384, 97, 25);
    Button3 = MakeButton(this, "Button3", QStringLiteral("ファイル"), 296, 112, 73, 17);
    setTextColour(Button3, Qt::blue);
    Edit2 = makeField(this, "Edit2", QString(), QStringLiteral("バックアップするファイルまたはフォルダ"), 16, 88, 353, 20);
    Edit3 = makeField(this, "Edit3", QString(), QStringLiteral("保存先のフォルダ"), 16, 328, 353, 20);

    // The check boxes: captions and start states come from the options table;
    // only their places belong to this window.
    struct Box {
        QCheckBox** member;
        const char* name;
        bool inGroup;
        int left, top, width, height;
    };
    const Box boxes[] = {
        {&CheckBox1, "CheckBox1", false, 424, 32, 337, 25},  {&CheckBox2, "CheckBox2", false, 424, 56, 337, 25},
        {&CheckBox3, "CheckBox3", false, 424, 82, 337, 25},  {&CheckBox5, "CheckBox5", false, 424, 108, 337, 25},
        {&CheckBox6, "CheckBox6", false, 424, 135, 297, 25}, {&CheckBox7, "CheckBox7", false, 424, 162, 305, 25},
        {&CheckBox8, "CheckBox8", false, 424, 214, 305, 25}, {&CheckBox9, "CheckBox9", false, 424, 241, 305, 25},
        {&CheckBox10, "CheckBox10", false, 424, 268, 305, 25},
        {&CheckBox11, "CheckBox11", true, 24, 357, 297, 17}, {&CheckBox12, "CheckBox12", true, 24, 284, 337, 17},
        {&CheckBox13, "CheckBox13", true, 25, 310, 326, 21},
    };
    auto makeBox = [this](const Box& box) {
        const horumina::CopyOption* option = horumina::FindCopyOption(box.name);
        QWidget* parent = box.inGroup ? static_cast<QWidget*>(GroupBox1) : this;
        auto* check = Place(new QCheckBox(QString::fromUtf8(option->caption.data(), option->caption.size()), parent),
                            box.name, box.left, box.top, box.width, box.height);
        check->setChecked(option->tickedAtStart);
        *box.member = check;
    };
    for (const Box& box : boxes)
        makeBox(box);

    Memo2 = Place(new TMemo(this), "Memo2", 16, 432, 697, 89);
    SetFieldColour(Memo2);
    Memo2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo2->setAccessibleName(QStringLiteral("追加したバックアップの一覧"));
    Button4 = MakeButton(this, "Button4", QStringLiteral("クリア"), 720, 464, 49, 25);
    Button4->setFont(UiFont(16));
    Button5 = MakeButton(this, "Button5", QStringLiteral("フォルダ作成"), 272, 352, 97, 25);
    // The hint stays a property: hints are switched off for the whole window.
    Button5->setProperty("Hint", QStringLiteral("フォルダがないときだけ、左に新しく作るフォルダ名を入れてからクリックしてください。"));
    Edit4 = makeField(this, "Edit4", QStringLiteral("backupfolder"), QStringLiteral("新しく作るフォルダの名前"), 152, 352, 113, 23);
    Edit4->setFont(UiFont(15));
    Button6 = MakeButton(this, "Button6", QStringLiteral("フォルダ"), 176, 112, 73, 17);
    Button8 = MakeButton(this, "Button8", QStringLiteral("確認"), 720, 496, 49, 25);
    Button8->setFont(UiFont(15));
    Button9 = MakeButton(this, "Button9", QStringLiteral("予約"), 720, 528, 49, 25);
    Button9->setFont(UiFont(15));

    ShellTreeView1 = Place(new TShellTreeView(this), "ShellTreeView1", 16, 152, 353, 169);
    SetFieldColour(ShellTreeView1);
    ShellTreeView1->setIndentation(19);
    ShellTreeView1->setAccessibleName(QStringLiteral("保存先のフォルダの一覧"));

    makeBox({&CheckBox4, "CheckBox4", false, 424, 186, 329, 25});

    OpenDialog1 = new TOpenDialog(this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenScriptDialog = new TOpenDialog(this);
    CommandLines = &horumina::SystemCommandLines();
    OpenScriptDialog->setObjectName(QStringLiteral("OpenScriptDialog"));
    OpenScriptDialog->Title = QStringLiteral("バッチファイルを開く");
    OpenScriptDialog->Filters = {QStringLiteral("バッチファイル (*.bat *.BAT)"), QStringLiteral("すべてのファイル (*)")};
    OpenScriptDialog->MustExist = true;

    // Tab order; the group box, the labels and the picture take no focus.
    QWidget* const tabOrder[] = {Button1,   Edit1,     ShellComboBox1, Button2,   Button3,    Edit2,
                                 Edit3,     CheckBox1, CheckBox2,      CheckBox3, CheckBox5,  CheckBox6,
                                 CheckBox7, CheckBox8, CheckBox9,      CheckBox10, Memo2,     Button4,
                                 Button5,   Edit4,     Button6,        Button8,   Button9,   ShellTreeView1, CheckBox11,
                                 CheckBox12, CheckBox13, CheckBox4};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);
    GroupBox1->setFocusPolicy(Qt::NoFocus);
    // clang-format on

    OnEvent(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    OnEvent(Button2, &QPushButton::clicked, this, &TForm1::Button2Click);
    OnEvent(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    OnEvent(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);
    OnEvent(Button5, &QPushButton::clicked, this, &TForm1::Button5Click);
    OnEvent(Button6, &QPushButton::clicked, this, &TForm1::Button6Click);
    OnEvent(Button8, &QPushButton::clicked, this, &TForm1::Button8Click);
    OnEvent(Button9, &QPushButton::clicked, this, &TForm1::Button9Click);
    OnEvent(ShellTreeView1, &TShellTreeView::Change, this, &TForm1::ShellTreeView1Change);
    connect(Memo2, &TMemo::ContextPopup, this, [this](int line, const QPoint& globalPos) {
        Application->Dispatch([&] { Memo2ContextPopup(Memo2, line, globalPos); });
    });
    auto* drops = new FileDropTarget(this);
    connect(drops, &FileDropTarget::FileDropped, this, [this, drops](const QString& path) {
        Application->Dispatch([&] { FormFileDrop(drops, path); });
    });

    // The destination tree fills itself last and reports its first selection,
    // which sets the destination path.
    ShellTreeView1->SetObjectTypes(TShellTreeView::otFolders);
    ShellTreeView1->SetShowRoot(false);
    ShellTreeView1->SetUseShellImages(true);
    ShellTreeView1->SetAutoRefresh(true);
    ShellTreeView1->SetRightClickSelect(true);
    // Without a home or a desktop folder the window still comes up, its tree
    // at a folder that exists.
    ShellTreeView1->SetStartRoot(QStringLiteral("rfDesktop"));

    UseTaskScheduler(nullptr);

    // At start the window itself holds the focus, so a key typed before the
    // first click does nothing: on 作成, the auto-default button, Space or
    // Return would replace the user's batch file with an empty one. The first
    // Tab then reaches Button1 (Memo1 takes no focus).
    setFocus();
}

QCheckBox* TForm1::CheckBoxFor(const horumina::CopyOption& option) const
{
    return findChild<QCheckBox*>(QString::fromLatin1(option.control.data(), option.control.size()));
}

horumina::TCopyOptions TForm1::CopyOptions() const
{
    horumina::TCopyOptions options;
    for (const horumina::CopyOption& option : horumina::kCopyOptions)
        options.*option.state = CheckBoxFor(option)->isChecked();
    return options;
}

std::string TForm1::ScriptPath(horumina::RefusedAction action) const
{
    return shown_.Path(utf16(ShellComboBox1->Path()), utf16(Edit1->text()), action);
}

void TForm1::Button1Click(QObject*)
{
    const std::string scriptPath = ScriptPath(horumina::RefusedAction::CreateFile);
    const std::string script = utf8(Memo1->Text());
    // After a restart the window is empty while the file still holds last
    // week's plan: emptying it takes a deliberate はい.
    if (!horumina::HoldsPlanLines(script) && horumina::SavedPlanAt(scriptPath) != horumina::SavedPlan::None &&
        !AskYesNo(qt(horumina::EmptyPlanQuestion(scriptPath))))
        return;
    horumina::WriteScriptFile(scriptPath, horumina::ScriptFileBytes(script));
    shown_.Saved(script);
    // The folder is read afresh for the message, as the user may see it.
    ShowMessage(qt(horumina::ScriptSavedMessage(utf8(ShellComboBox1->Path()))));
}

void TForm1::Button2Click(QObject*)
{
    // A pasted line keeps its line break, a folder name on Linux may hold a
    // double quote or a control character, and a pasted path may be longer
    // than cmd or XCOPY can take: refused before anything is added.
    horumina::CheckEntryPaths(utf16(Edit2->text()), utf16(Edit3->text()), CopyOptions());
    std::string script = utf8(Memo1->Text());
    std::string summary = utf8(Memo2->Text());
    horumina::AddBackupEntry(script, summary, utf8(Edit2->text()), utf8(Edit3->text()), CopyOptions());
    Memo1->SetText(qt(script));
    Memo2->SetText(qt(summary));
}

void TForm1::Button3Click(QObject*)
{
    if (OpenDialog1->Execute())
        Edit2->setText(OpenDialog1->FileName);
}

void TForm1::Button4Click(QObject*)
{
    // What the texts hold does not matter to clearing them; nothing in them,
    // half a character included, may keep クリア from working.
    std::string script;
    std::string summary;
    horumina::ClearBackupEntries(script, summary);
    Memo1->SetText(qt(script));
    Memo2->SetText(qt(summary));
}

void TForm1::Button5Click(QObject*)
{
    horumina::CheckNewFolderParts(utf16(Edit3->text()), utf16(Edit4->text()));
    const QString newFolderPath =
        qt(horumina::ComposeNewFolderPath(utf8(Edit3->text()), utf8(Edit4->text())));
    horumina::CreateNewFolder(utf8(newFolderPath));
    ShowMessage(qt(horumina::FolderCreatedMessage(utf8(newFolderPath))));
    ShellTreeView1->ResolveFolder(newFolderPath);
    if (ShellTreeView1->HasSelection())
        ShellTreeView1->RefreshSelectedNode();
    Edit3->setText(newFolderPath);
}

void TForm1::Button6Click(QObject*)
{
    Form3->show();
    Form3->raise();
    Form3->activateWindow();
}

void TForm1::Button8Click(QObject*)
{
    const std::string scriptPath = ScriptPath(horumina::RefusedAction::TrialRun);
    auto destination = std::make_shared<horumina::TrialRunFolder>(utf8(Edit3->text()), *CommandLines);
    RepeatUntilDone(this, std::chrono::milliseconds(100), [destination](std::chrono::milliseconds waited) {
        return destination->OpenWhenReady(waited);
    });
    horumina::StartTrialRun(scriptPath, *destination, *CommandLines);
}

void TForm1::Button9Click(QObject*)
{
    const std::string scriptPath = ScriptPath(horumina::RefusedAction::Schedule);
    // An empty window beside a saved plan (after a restart) means that plan:
    // opened as any batch file is, it is then what the window shows.
    if (!horumina::HoldsPlanLines(utf8(Memo1->Text())) &&
        horumina::SavedPlanAt(scriptPath) == horumina::SavedPlan::Lines) {
        if (!AskYesNo(qt(horumina::ScheduleSavedPlanQuestion(scriptPath))))
            return;
        // (1) names the file already and goes on showing it as it does: on
        // Linux the "\" that joins folder and name is no place to split it.
        horumina::OpenedScript opened = horumina::OpenScriptFile(scriptPath);
        opened.scriptFolder = utf8(ShellComboBox1->Path());
        opened.scriptName = utf8(Edit1->text());
        ShowOpened(opened);
    }
    // A task runs the file on disk: what it runs must be what the window shows.
    horumina::CheckPlanSavedAsShown(scriptPath, utf8(Memo1->Text()));
    if (!Form4)
        Application->CreateForm(Form4);
    Form4->Open(scheduler_, scriptPath, *CommandLines);
}

void TForm1::UseTaskScheduler(std::shared_ptr<horumina::TTaskScheduler> scheduler)
{
    scheduler_ = std::move(scheduler);
    const bool available = scheduler_ && scheduler_->Available();
    Button9->setEnabled(available);
    Button9->setToolTip(available ? QString() : qt(horumina::ScheduleUnavailableHint()));
}

void TForm1::ShellTreeView1Change(QObject*)
{
    // The selection moved up because the selected folder vanished: a
    // destination typed since then is the user's, and stays.
    const QString vanished = ShellTreeView1->VanishedPath();
    if (!vanished.isEmpty() && Edit3->text() != vanished)
        return;
    Edit3->setText(ShellTreeView1->Path());
}

void TForm1::Memo2ContextPopup(QObject*, int line, const QPoint& globalPos)
{
    const std::unique_ptr<QMenu> menu(Memo2->createStandardContextMenu());
    menu->setObjectName(QStringLiteral("Memo2Menu"));
    menu->addSeparator();
    QAction* remove = menu->addAction(QStringLiteral("この項目を削除(&D)"));
    QAction* open = menu->addAction(QStringLiteral("バッチファイルを開く(&O)..."));
    remove->setEnabled(line >= 0 && horumina::EntryAtSummaryLine(utf8(Memo1->Text()), utf8(Memo2->Text()),
                                                                 static_cast<std::size_t>(line)));
    QAction* chosen = menu->exec(globalPos);
    if (chosen == remove)
        RemoveEntryClick(remove, line);
    else if (chosen == open)
        OpenScriptClick(open);
}

void TForm1::RemoveEntryClick(QObject*, int line)
{
    std::string script = utf8(Memo1->Text());
    std::string summary = utf8(Memo2->Text());
    const std::optional<std::size_t> entry =
        horumina::EntryAtSummaryLine(script, summary, static_cast<std::size_t>(line));
    if (!entry)
        return;
    horumina::RemoveBackupEntry(script, summary, *entry);
    Memo1->SetText(qt(script));
    Memo2->SetText(qt(summary));
}

void TForm1::OpenScriptClick(QObject*)
{
    // Each time in the script folder of the moment, as 作成 would save there.
    OpenScriptDialog->FileName.clear();
    OpenScriptDialog->InitialFolder = ShellComboBox1->Path();
    if (OpenScriptDialog->Execute())
        OpenScript(OpenScriptDialog->FileName);
}

void TForm1::FormFileDrop(QObject*, const QString& path)
{
    OpenScript(path);
}

void TForm1::OpenArguments(const QStringList& arguments)
{
    // One argument is a file to open (what the system passes for a file
    // dropped on the program or opened with it); anything else starts as
    // usual. After the window shows, so that a refusal stands over it.
    if (arguments.size() != 1)
        return;
    const QString path = QDir::toNativeSeparators(QFileInfo(arguments.constFirst()).absoluteFilePath());
    QTimer::singleShot(0, this, [this, path] { Application->Dispatch([&] { OpenScript(path); }); });
}

void TForm1::OpenScript(const QString& path)
{
    ShowOpened(horumina::OpenScriptFile(utf8(path)));
}

void TForm1::ShowOpened(const horumina::OpenedScript& opened)
{
    if (HasUnsavedEntries() && !AskYesNo(qt(horumina::UnsavedWorkQuestion())))
        return;
    ShellComboBox1->SelectFolder(qt(opened.scriptFolder));
    Edit1->setText(qt(opened.scriptName));
    Memo1->SetText(qt(opened.scriptText));
    Memo2->SetText(qt(opened.summaryText));
    shown_.Opened(utf8(ShellComboBox1->Path()), utf8(Edit1->text()), opened.scriptExtension,
                  utf8(Memo1->Text()));
}

bool TForm1::HasUnsavedEntries() const
{
    return shown_.HasUnsavedEntries(utf8(Memo1->Text()));
}

void TForm1::FormCloseQuery(QObject*, bool& CanClose)
{
    CanClose = !HasUnsavedEntries() || AskYesNo(qt(horumina::UnsavedCloseQuestion()));
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Whatever closes the window (its close button, Alt+F4, the task bar's
    // menu) comes here; いいえ, the default, keeps the window and the entries.
    bool canClose = true;
    Application->Dispatch([&] { FormCloseQuery(this, canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    TForm::closeEvent(event);
}
