// ホルミナ's start-up.

#include "Startup.h"
#include "app/Application.h"

int main(int argc, char** argv)
{
    TQtApplication toolkit(argc, argv);
    StartProgram();
    Application->Run();
    EndProgram();
    return 0;
}
