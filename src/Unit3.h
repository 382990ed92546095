#pragma once
// The source folder chooser: a folder tree with quick roots, and a mode that
// points at a user's mail data. Its only output is the main window's source
// path. Its mode is nothing but which buttons show and which are enabled.

#include "TForm.h"

#include <QPushButton>

class TShellTreeView;

class TForm3 : public TForm {
    Q_OBJECT
public:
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
