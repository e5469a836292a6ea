#pragma once
// The song titles of tracker modules: ProTracker's MOD and its kin, Scream Tracker 3's
// S3M, FastTracker 2's XM and Impulse Tracker's IT. Modules name no artist or album,
// and their length is the time their patterns take to play, which is not worked out
// here: the duration stays 0.
#include "manager/media/TagInfo.h"
#include "manager/media/TagRange.h"

// Reads the title of the module at the start of range, by its signature: "IMPM" at 0
// (IT, 26 bytes of title at 4), "Extended Module: " at 0 (XM, 20 bytes at 17), "SCRM"
// at 44 (S3M, 28 bytes at 0), or a MOD signature at 1080 ("M.K.", "M!K!", "M&K!",
// "N.T.", "FLT" or "TDZ" and a digit, a digit and "CHN", two digits and "CH" or "CN",
// "CD81", "OKTA", "OCTA"; 20 bytes at 0). The title is Latin-1 up to its first NUL,
// without blanks at its ends. False when range holds none of them.
bool ReadTracker(const TagRange& range, TagInfo& info);
