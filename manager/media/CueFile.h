#pragma once
#include "manager/media/CueSheet.h"

#include <string>
#include <vector>

// Reads the sheet at path and appends its tracks to out (see ParseCueSheet); the text
// is taken in the system's ANSI code page unless it is marked or valid UTF-8. A track
// that plays to the end of its file (end 0) gets the file's duration from its headers
// less its begin, or 0 when they give none. False only when the sheet cannot be
// opened.
bool ReadCueFile(const std::wstring& path, std::vector<CueItem>& out);
