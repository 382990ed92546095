#pragma once
// The source folder chooser: a folder tree with quick roots, and a mode that
// points at a user's mail data. Its only output is the main window's source
// path. Its mode is nothing but which buttons show and which are enabled.
//
// Handler, caption, what it does:
//   Button1Click  決定！                                          the selected folder goes to SourceField; hides
//   Button2Click  お気に入り                                      roots the tree at rfFavorites
//   Button3Click  アプリのデータ                                  roots the tree at rfAppData
//   Button4Click  デスクトップ                                    roots the tree at rfDesktop
//   Button5Click  OutlookExpressなどのデータを保存（2000/XPのみ)  mail-data mode: roots the tree at the profiles
//   Button6Click  決定！                                          mail-data mode: the profile's mail folder to SourceField
//   Button7Click  キャンセル                                      leaves mail-data mode

#include "app/TForm.h"

#include <QPushButton>

class TShellTreeView;

class QLineEdit;

class TForm3 : public TForm {
    Q_OBJECT
public:
    // Where 決定！ puts the chosen folder: the main window's source field,
    // given at start-up, so that this window needs nothing of the main one.
    QLineEdit* SourceField = nullptr;
    TForm3();

    TShellTreeView* ShellTreeView1;
    QPushButton* Button1;
    QPushButton* Button2;
    QPushButton* Button3;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button6;
    QPushButton* Button7;

    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void Button4Click(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button5Click(QObject* Sender);
    void Button6Click(QObject* Sender);
    void Button7Click(QObject* Sender);
};

extern TForm3* Form3;
