#pragma once
#include "manager/media/CueSheet.h"
#include "manager/media/MediaInfo.h"

#include <string>
#include <vector>

// Whether path names a CUE sheet: its text from the last "." is ".cue", case ignored.
bool IsCueSheetPath(const std::wstring& path);

// Reads the sheet at path and appends its tracks to out (see ParseCueSheet); the text
// is taken in the system's ANSI code page unless it is marked or valid UTF-8. Each
// audio file the tracks name is read once with readFile, and only when one of its
// tracks needs it: a track that plays to the end of its file (end 0) lasts as long as
// the file less its begin (0 when the file gives no duration), and a track without a
// TITLE takes the file's title, artist, album and track when readFile succeeded, else
// the file's title alone (its name when it has none). A track with a TITLE keeps the
// sheet's texts. False only when the sheet cannot be opened.
bool ReadCueFile(const std::wstring& path, const MediaReader& readFile, std::vector<CueItem>& out);
