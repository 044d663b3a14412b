// The commands that change one post: each asks on row 3, then saves at once.
#pragma once
#include "shell/console.h"

void AddAutoMessage(Console& console);
void DeleteAutoMessage(Console& console);
void EditAutoMessage(Console& console);
