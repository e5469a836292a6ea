#pragma once
// WPL playlists, Windows Media Player's: SMIL with smil/body/seq/media elements. Plain
// portable C++.
#include "manager/media/PlaylistEntry.h"

#include <string_view>
#include <vector>

// The media elements inside the body of a WPL document, in order, that have a src
// attribute: its value (XML blanks at its ends removed) is the entry's location, a path
// as the list writes it. The list gives no titles or durations. Read with XmlScanner's
// forgiveness; other elements are passed over.
std::vector<PlaylistEntry> ParseWpl(std::u16string_view text);
