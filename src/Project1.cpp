// ホルミナ's start-up.

#include "Startup.h"
#include "Unit1.h"
#include "app/Application.h"
#include "app/ProgramArguments.h"

int main(int argc, char** argv)
{
    TQtApplication toolkit(argc, argv);
    StartProgram();
    Form1->OpenArguments(ProgramArguments());
    Application->Run();
    EndProgram();
    return 0;
}
