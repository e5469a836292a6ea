#pragma once
// M3U and M3U8 playlists: one location a line, "#" lines are comments or directives.
// Plain portable C++.
#include "manager/media/PlaylistEntry.h"

#include <string_view>
#include <vector>

// The entries of an M3U text, in order: every line that does not begin with "#" is a
// location (see PlaylistLines for the lines). The directives before a location describe
// its entry, a later one of a kind replacing an earlier:
//   #EXTINF:<seconds>[ <attributes>],<display title>   the duration (-1 or 0: none;
//       decimals allowed) and the display title, split by SplitDisplayTitle; the title
//       begins after the first comma outside double quotes
//   #EXTVLCOPT:start-time=<seconds>   #EXTVLCOPT:stop-time=<seconds>   begin and end
//   #PLUMORA-TRACK:begin=<100 ns>,end=<100 ns>,track=<number>   begin, end and track,
//       before the VLC options; keys in any order, each optional
//   #PLUMORA-TITLE:<title>   #PLUMORA-ARTIST:<artist>   the fields exactly, before the
//       display title's
//   #EXTALB:<album>   the album
// Directive names are compared without regard to ASCII case; other "#" lines, #EXTM3U
// among them, are passed over. An end that is not after the begin is dropped.
std::vector<PlaylistEntry> ParseM3u(std::u16string_view text);
