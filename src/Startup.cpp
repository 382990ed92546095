#include "Startup.h"

#include "Unit1.h"
#include "Unit3.h"
#include "Unit4.h"
#include "app/Application.h"
#include "schedule/Schedule.h"

void StartProgram()
{
    new TApplication();
    Application->Initialize();
    Application->Title = QStringLiteral("ホルミナ");
    Application->CreateForm(Form1);
    Application->CreateForm(Form3);
    Form3->SourceField = Form1->Edit2;
    // Makes no connection: the scheduler is first asked when 予約 opens its
    // dialog (Form4, created then).
    Form1->UseTaskScheduler(horumina::SystemTaskScheduler());
}

void EndProgram()
{
    delete Form4;
    delete Form3;
    delete Form1;
    Form4 = nullptr;
    Form3 = nullptr;
    Form1 = nullptr;
    delete Application;
}
