#pragma once
#include "manager/CueSheet.h"

#include <string>
#include <vector>

// Reads the sheet at path and appends its tracks to out. False only when the sheet
// cannot be opened.
bool ReadCueFile(const std::wstring& path, std::vector<CueItem>& out);
