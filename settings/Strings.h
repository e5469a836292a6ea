#pragma once
// Texts from the string table.
#include <windows.h>

#include <string>

// String id of the program's resources; empty when there is none.
std::wstring LoadResString(UINT id);
// String id used as a printf format for one integer.
std::wstring FormatResString(UINT id, int value);
