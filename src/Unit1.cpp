#include "Unit1.h"

TForm1* Form1 = nullptr;

TForm1::TForm1() : TForm(QStringLiteral("ファイルまたはフォルダごとのバックアップ自動ファイル作成"), QSize(792, 566))
{
    setObjectName(QStringLiteral("Form1"));
}
