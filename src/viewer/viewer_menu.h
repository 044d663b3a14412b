// The viewer menu: a listing of the door directory and the choice of a file to view.
#pragma once
#include "shell/console.h"

void ViewerMenu(Console& console);
