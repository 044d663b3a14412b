// The commands that change one post: each asks on row 3, then saves at once.
#pragma once

void AddAutoMessage();
void DeleteAutoMessage();
void EditAutoMessage();
