// ホルミナ's start-up.

#include "Application.h"
#include "FirstPaintReport.h"
#include "Startup.h"

int main(int argc, char** argv)
{
    TQtApplication toolkit(argc, argv);
    StartProgram();
    horumina::ReportFirstPaintIfAsked(Application->MainForm());
    Application->Run();
    EndProgram();
    return 0;
}
