#pragma once
// Writes the program's lists as M3U8 files that other players read too. Plain portable
// C++; docs/playlists.md describes the lines.
#include "manager/media/PlaylistEntry.h"

#include <string>
#include <string_view>
#include <vector>

// The bytes of an M3U8 file at listPath holding the entries in order: UTF-8 without a
// byte-order mark, CR LF line ends, "#EXTM3U" first. Each entry's location is an
// absolute path; the file gives it relative to its own folder when RelativePlaylistPath
// can (".\" before a relative path that begins with "#" or a blank), else absolute.
// Before it:
//   #EXTINF:<seconds>,<artist> - <title>   (the title alone without an artist; the
//       duration with up to seven decimals, -1 when it is 0 or not believable)
//   #EXTVLCOPT:start-time=<seconds> and #EXTVLCOPT:stop-time=<seconds>, for a stretch
//       of the file (begin not 0, or end after begin), so that VLC plays it too
//   #PLUMORA-TRACK:begin=<100 ns>,end=<100 ns>,track=<number>, for a stretch or a track
//       number, so that ParseM3u gives back those values exactly
//   #PLUMORA-ARTIST:<artist> and #PLUMORA-TITLE:<title>, when the display title would
//       not split back into them
//   #EXTALB:<album>, when there is an album
// Texts lose their NUL characters and the blanks at their ends, line breaks become
// spaces and unpaired surrogates U+FFFD. Entries without a location are left out; a
// begin or end outside 0 to kMaxMediaDuration counts as 0, and so does an end not after
// the begin. Read back with ParsePlaylist and resolved with ResolvePlaylistLocation, the
// file gives the same paths (but for the case of the drive or share, which comes from
// listPath, and normalised as ResolvePlaylistLocation normalises), texts (titles,
// artists, albums), durations, stretches and tracks, in the same order.
std::string WriteM3u8(const std::vector<PlaylistEntry>& entries, std::u16string_view listPath);
