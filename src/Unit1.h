#pragma once
// The main window: where the user does all the work.

#include "TForm.h"

class TForm1 : public TForm {
    Q_OBJECT
public:
    TForm1();
};

extern TForm1* Form1;
