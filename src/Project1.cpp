// ホルミナ's start-up.

#include "Application.h"
#include "Startup.h"

int main(int argc, char** argv)
{
    TQtApplication toolkit(argc, argv);
    StartProgram();
    Application->Run();
    EndProgram();
    return 0;
}
