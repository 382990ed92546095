#include "Startup.h"

#include "Unit1.h"
#include "Unit3.h"
#include "app/Application.h"

void StartProgram()
{
    new TApplication();
    Application->Initialize();
    Application->Title = QStringLiteral("ホルミナ");
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
}

void EndProgram()
{
    delete Form3;
    delete Form1;
    Form3 = nullptr;
    Form1 = nullptr;
    delete Application;
}
