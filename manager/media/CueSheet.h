#pragma once
// CUE sheet scanning: a pure function of the sheet's bytes, no platform calls.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One playable track of a sheet.
struct CueItem {
    uint32_t track = 0;
    int64_t begin = 0;     // 100-ns units inside the audio file
    int64_t end = 0;       // 0 = end of file
    int64_t duration = 0;  // end - begin when end is later, else 0
    std::u16string path;   // the FILE name's path (see ParseCueSheet)
    std::u16string title;
    std::u16string album;
    std::u16string artist;
};

// A larger file is not taken as a sheet: real sheets are a few kilobytes.
constexpr size_t kCueSheetMaxBytes = size_t{1} << 20;

// Converts bytes in the system's ANSI code page to UTF-16.
using CueAnsiDecoder = std::function<std::u16string(std::string_view bytes)>;

// Returns the usable tracks of a sheet in sheet order: those with a TRACK number and
// an INDEX 01 time. folder is the sheet's path up to and including its last
// backslash.
//
// FILE names: a quoted name is the text between the quotes; an unquoted one is the
// value without a last word that is a file type (WAVE, MP3, AIFF, BINARY, MOTOROLA,
// case ignored) and without blanks at its end. A name with a drive ("D:\a.flac") or a
// UNC name ("\\server\share\a.flac") is taken as it is, a rooted name ("\a.flac")
// on the drive or share of folder, any other name inside folder.
//
// Text: UTF-16 LE or BE after their byte-order marks (an odd last byte dropped),
// UTF-8 after its mark or, without a mark, when the bytes are valid UTF-8 and not
// plain ASCII; anything else goes through decodeAnsi. Invalid UTF-8 after a mark
// becomes U+FFFD. More than kCueSheetMaxBytes bytes give no tracks.
//
// Lines are KEYWORD VALUE; a keyword is any leading part of PERFORMER, TITLE, FILE,
// TRACK or INDEX (in that order, case-sensitive); other lines are ignored. Numbers
// read as _wtoi does. Times are mm:ss:ff with 75 frames a second; reading stops at
// the first part not followed by a colon, and missing parts count as 0. A track ends
// where the next one in the sheet begins, when that is not earlier, in whatever
// file; otherwise, and for the last track, at the end of its file (end 0).
std::vector<CueItem> ParseCueSheet(std::string_view bytes, const std::u16string& folder,
                                   const CueAnsiDecoder& decodeAnsi);
