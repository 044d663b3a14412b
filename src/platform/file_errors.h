// The reason of a failed file operation, errno or one of our own codes.
#pragma once
#include <string>

// Errors beyond errno for a door file that is not a regular file (a directory
// keeps EISDIR). FileErrorText gives the reason of either kind.
inline constexpr int NotRegularFifo = -1;
inline constexpr int NotRegularDevice = -2;
inline constexpr int NotRegularOther = -3;
std::string FileErrorText(int error);
// 0 for a regular file, else EISDIR or one of the codes above.
int NotRegularError(unsigned mode);
