// ホルミナ's start-up.

#include "Unit1.h"
#include "app/Application.h"
#include "app/FirstPaintReport.h"
#include "app/Opening.h"
#include "app/Startup.h"

int main(int argc, char** argv)
{
    TQtApplication toolkit(argc, argv);
    StartProgram();
    Form1->OpenArguments(ProgramArguments());
    horumina::ReportFirstPaintIfAsked(Application->MainForm());
    Application->Run();
    EndProgram();
    return 0;
}
