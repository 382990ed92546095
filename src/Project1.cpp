// ホルミナ's start-up.

#include "Application.h"
#include "FirstPaintReport.h"
#include "Unit1.h"
#include "Unit3.h"

int main(int argc, char** argv)
{
    TQtApplication toolkit(argc, argv);
    TApplication application;
    Application->Initialize();
    Application->Title = QStringLiteral("ホルミナ");
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    horumina::ReportFirstPaintIfAsked(Application->MainForm());
    Application->Run();
    delete Form3;
    delete Form1;
    return 0;
}
