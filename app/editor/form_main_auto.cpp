// The switch between manual and automatic mode.
#include "editor/form_main.h"

void FormMain::CmdAutoMode_Click() {}

void FormMain::CmdManualMode_Click() {}
