#pragma once
// Texts the manager window shows about entries: the status line under the list (how
// many entries the shown list has and how long they play together) and why an entry
// could not be opened (the tooltip of a greyed row).
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

// "12 entries, 1:02:05"; while a search shows part of the list, "3 of 12 entries,
// 0:10:00". The length is the sum of the shown entries' durations, with "+" after it
// when some of them have none yet.
std::wstring ListStatusText(size_t shown, size_t total, int64_t duration, bool someUnknown);
// A whole number with the user's thousands separator: "1,000,000".
std::wstring GroupedCount(size_t count);
// "1:02:05" from 100-ns units; "2:05" under an hour.
std::wstring LengthText(int64_t duration);
// Why an entry could not be opened, from the HRESULT of the try: a missing file, a
// format that cannot be played, an open that took too long, or the code.
std::wstring OpenFailureText(HRESULT error);
