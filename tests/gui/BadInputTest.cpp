// Bad input driven through the main window: what the user sees, and what is
// left on disk afterwards.

#include "GuiTest.h"
