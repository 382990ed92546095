#include "Unit3.h"

#include "app/Application.h"
#include "app/Controls.h"
#include "app/MessageBoxes.h"
#include "shell/TShellTreeView.h"

#include <QLineEdit>

#include <functional>

TForm3* Form3 = nullptr;

namespace {

const QString kMailDataRoot = QStringLiteral("C:\\Documents and Settings");
const QString kMailDataSuffix = QStringLiteral("\\Local Settings\\Application Data\\Identities");

// The mode is nothing but which buttons show and which are enabled: first the
// bottom row changes, button by button, then the quick roots. Leaving by
// 決定！ hides the window between the two, which `meanwhile` does.
void switchMode(TForm3& form, bool mailData, const std::function<void()>& meanwhile = {})
{
    form.Button6->setVisible(mailData);
    form.Button7->setVisible(mailData);
    form.Button1->setVisible(!mailData);
    form.Button5->setVisible(!mailData);
    if (meanwhile)
        meanwhile();
    for (QPushButton* quickRoot : {form.Button2, form.Button3, form.Button4})
        quickRoot->setEnabled(!mailData);
}

}  // namespace

TForm3::TForm3() : TForm(QStringLiteral("バックアップするフォルダを選んでください"), QSize(342, 386))
{
    setObjectName(QStringLiteral("Form3"));

    ShellTreeView1 = Place(new TShellTreeView(this), "ShellTreeView1", 15, 65, 311, 281);
    ShellTreeView1->setAccessibleName(QStringLiteral("バックアップするフォルダの一覧"));
    SetFieldColour(ShellTreeView1);
    ShellTreeView1->setIndentation(19);

    // clang-format off
    Button1 = MakeButton(this, "Button1", QStringLiteral("決定！"), 20, 352, 301, 25);
    Button2 = MakeButton(this, "Button2", QStringLiteral("お気に入り"), 16, 3, 95, 28);
    Button3 = MakeButton(this, "Button3", QStringLiteral("アプリのデータ"), 120, 3, 97, 28);
    Button4 = MakeButton(this, "Button4", QStringLiteral("デスクトップ"), 224, 3, 97, 28);
    Button5 = MakeButton(this, "Button5", QStringLiteral("OutlookExpressなどのデータを保存（2000/XPのみ)"), 15, 35, 306, 26);
    Button6 = MakeButton(this, "Button6", QStringLiteral("決定！"), 20, 350, 136, 26);
    Button7 = MakeButton(this, "Button7", QStringLiteral("キャンセル"), 200, 350, 121, 26);
    // clang-format on

    // The decide and cancel buttons of mail-data mode start hidden.
    Button6->hide();
    Button7->hide();

    QWidget* const tabOrder[] = {ShellTreeView1, Button1, Button2, Button3,
                                 Button4,        Button5, Button6, Button7};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    OnEvent(Button1, &QPushButton::clicked, this, &TForm3::Button1Click);
    OnEvent(Button2, &QPushButton::clicked, this, &TForm3::Button2Click);
    OnEvent(Button3, &QPushButton::clicked, this, &TForm3::Button3Click);
    OnEvent(Button4, &QPushButton::clicked, this, &TForm3::Button4Click);
    OnEvent(Button5, &QPushButton::clicked, this, &TForm3::Button5Click);
    OnEvent(Button6, &QPushButton::clicked, this, &TForm3::Button6Click);
    OnEvent(Button7, &QPushButton::clicked, this, &TForm3::Button7Click);

    ShellTreeView1->SetObjectTypes(TShellTreeView::otFolders | TShellTreeView::otHidden);
    ShellTreeView1->SetShowRoot(false);
    ShellTreeView1->SetUseShellImages(true);
    ShellTreeView1->SetAutoRefresh(false);
    ShellTreeView1->SetRightClickSelect(true);
    ShellTreeView1->SetRoot(QStringLiteral("rfMyComputer"));
}

void TForm3::Button2Click(QObject*)
{
    ShellTreeView1->SetRoot(QStringLiteral("rfFavorites"));
}

void TForm3::Button3Click(QObject*)
{
    ShellTreeView1->SetRoot(QStringLiteral("rfAppData"));
}

void TForm3::Button4Click(QObject*)
{
    ShellTreeView1->SetRoot(QStringLiteral("rfDesktop"));
}

void TForm3::Button1Click(QObject*)
{
    SourceField->setText(ShellTreeView1->Path());
    Form3->hide();
}

void TForm3::Button5Click(QObject*)
{
    ShowMessage(QStringLiteral("OKをおしたらユーザー名を選んで、決定ボタンを押してください"));
    switchMode(*this, true);
    ShellTreeView1->SetRoot(kMailDataRoot);
}

void TForm3::Button6Click(QObject*)
{
    SourceField->setText(ShellTreeView1->Path() + kMailDataSuffix);
    switchMode(*this, false, [] { Form3->hide(); });
}

void TForm3::Button7Click(QObject*)
{
    switchMode(*this, false);
}
