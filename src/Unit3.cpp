#include "Unit3.h"

TForm3* Form3 = nullptr;

TForm3::TForm3() : TForm(QStringLiteral("バックアップするフォルダを選んでください"), QSize(342, 386))
{
    setObjectName(QStringLiteral("Form3"));
}
