#pragma once
// PLS playlists: an INI file whose [playlist] section numbers its entries. Plain portable
// C++.
#include "manager/media/PlaylistEntry.h"

#include <string_view>
#include <vector>

// The entries of a PLS text: one for every number N with a FileN key, ordered by N
// (gaps and any order in the file allowed), with TitleN (a display title, split by
// SplitDisplayTitle) and LengthN (seconds; -1 or 0: none). Keys are read in the
// [playlist] section and before any section, without regard to ASCII case; blanks
// around "=" do not count. N is decimal, leading zeros allowed, up to 2^32 - 1; of keys
// that repeat the first counts. NumberOfEntries and Version are not needed and not read.
std::vector<PlaylistEntry> ParsePls(std::u16string_view text);
