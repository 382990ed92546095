// The floor for the start-up benchmark: what drawing the main window's texts
// costs at all. One window of the main window's client size, the same title,
// the same texts in the same font, each in a plain label; nothing else.

#include "app/FirstPaintReport.h"
#include "app/Look.h"
#include "script/CopyOptions.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

namespace {

// The texts of both windows, copied from their sources, each at the pixel
// height and weight the window draws it in (12 and regular unless given):
// glyphs rasterised at 15 or 16 pixels or in bold are glyphs of their own.
// The check boxes' captions are read from the options table below.
struct Text {
    QString text;
    int pixels = 12;
    bool bold = false;
};

const Text kTexts[] = {
    {QStringLiteral("（１）作成する実行ファイルの場所とファイル名を指定してください")},
    {QStringLiteral("（２）バックアップしたいファイルを選んでください。（対象の選択をクリック)")},
    {QStringLiteral("（３）保存先のフォルダを選んでください")},
    {QStringLiteral("（４）選択決定ボタンを押してください　－→")},
    {QStringLiteral("（５）保存するファイルの個数だけ（２）～（４）を繰り返してください。以下に表示されたもの"
                    "だけでOKであれば「作成｣ボタンをクリックしてください")},
    {QStringLiteral("（６）使用方法は、このマーク　　　　　　で(1)"
                    "に設定したファイル名のものをダブルクリックするだけです！"),
     16},
    {QStringLiteral("操作方法：(1)～(6)まで順番に操作すればOKです"), 12, true},
    {QStringLiteral("バックアップ対象の選択")},
    {QStringLiteral("OR")},
    {QStringLiteral("オプション（通常はいじらなくてOKです)")},
    {QStringLiteral("作成"), 16},
    {QStringLiteral("backup")},
    {QStringLiteral("選択決定")},
    {QStringLiteral("ファイル")},
    {QStringLiteral("クリア"), 16},
    {QStringLiteral("フォルダ作成")},
    {QStringLiteral("backupfolder"), 15},
    {QStringLiteral("フォルダ")},
    {QStringLiteral("確認"), 15},
    {QStringLiteral("バックアップするフォルダを選んでください")},
    {QStringLiteral("決定！")},
    {QStringLiteral("お気に入り")},
    {QStringLiteral("アプリのデータ")},
    {QStringLiteral("デスクトップ")},
    {QStringLiteral("OutlookExpressなどのデータを保存（2000/XPのみ)")},
    {QStringLiteral("キャンセル")},
};

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QFont::insertSubstitution(horumina::look::FontFamily(), horumina::look::FontSubstitute());
    QApplication::setFont(horumina::look::UiFont());

    QWidget window;
    window.setWindowTitle(QStringLiteral("ファイルまたはフォルダごとのバックアップ自動ファイル作成"));
    window.setFixedSize(792, 566);
    int top = 4;
    for (const Text& text : kTexts) {
        auto* label = new QLabel(text.text, &window);
        if (text.pixels != 12 || text.bold) {
            QFont font = horumina::look::UiFont(text.pixels);
            font.setBold(text.bold);
            label->setFont(font);
        }
        label->move(8, top);
        label->resize(label->sizeHint());
        top += 14;
    }
    // The check boxes' captions come from the options table, as in the window.
    top = 4;
    for (const horumina::CopyOption& option : horumina::kCopyOptions) {
        auto* label = new QLabel(QString::fromUtf8(option.caption.data(), option.caption.size()), &window);
        label->move(400, top);
        label->resize(label->sizeHint());
        top += 14;
    }
    horumina::ReportFirstPaintIfAsked(&window);
    window.show();
    return app.exec();
}
