// ホルミナ's start-up.

#include "app/Application.h"
#include "app/FirstPaintReport.h"
#include "app/Startup.h"

int main(int argc, char** argv)
{
    TQtApplication toolkit(argc, argv);
    StartProgram();
    horumina::ReportFirstPaintIfAsked(Application->MainForm());
    Application->Run();
    EndProgram();
    return 0;
}
