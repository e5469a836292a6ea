#pragma once
#include "manager/media/CueSheet.h"

#include <string>
#include <vector>

// Reads the sheet at path and appends its tracks to out (see ParseCueSheet); the text
// is taken in the system's ANSI code page unless it is marked or valid UTF-8. False
// only when the sheet cannot be opened.
bool ReadCueFile(const std::wstring& path, std::vector<CueItem>& out);
