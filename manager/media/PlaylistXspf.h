#pragma once
// XSPF playlists: XML with playlist/trackList/track elements. Plain portable C++.
#include "manager/media/PlaylistEntry.h"

#include <string_view>
#include <vector>

// The tracks of an XSPF document that have a location, in order. Of a track's child
// elements (XML blanks at the ends of their text removed; the first of each kind counts)
// location is the entry's location, a URI reference (uri set); title, creator (the
// artist) and album its texts; trackNum its track; duration (milliseconds) its
// duration. VLC's extension options start-time and stop-time (seconds) give begin and
// end. Read with XmlScanner's forgiveness; other elements are passed over.
std::vector<PlaylistEntry> ParseXspf(std::u16string_view text);
