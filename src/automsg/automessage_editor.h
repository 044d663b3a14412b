// The automessage editor: the latest nine posts of BRIVELLE.DAT and the
// commands that add, delete, edit, make up and mass-kill them.
#pragma once
#include "shell/console.h"

void AutoMessageEditor(Console& console);
