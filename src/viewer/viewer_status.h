// The viewer's status line on row 3: the dotted template, the bar and the mode label.
#pragma once

// Columns 1-63 of row 3; each dot is character 249.
inline constexpr const char* StatusTemplate =
    "T:\xF9\xF9\xF9\xF9\xF9\xF9 R:\xF9\xF9\xF9\xF9\xF9\xF9 B:\xF9\xF9\xF9\xF9\xF9\xF9 M:\xF9\xF9\xF9\xF9\xF9\xF9 "
    "BL:\xF9\xF9\xF9\xF9\xF9k BR:\xF9\xF9\xF9\xF9\xF9k [\xF9\xF9\xF9\xF9] ";

inline constexpr int BarColumn = 64;
inline constexpr int LabelColumn = 75;

// Row 3 blanked, the template and an empty dark bar; the cursor ends behind the bar.
void DrawStatusTemplate();
