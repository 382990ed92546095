#pragma once
// The source folder chooser.

#include "TForm.h"

class TForm3 : public TForm {
    Q_OBJECT
public:
    TForm3();
};

extern TForm3* Form3;
