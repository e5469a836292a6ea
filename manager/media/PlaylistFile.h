#pragma once
// Playlist files of every format the program reads (M3U and M3U8, PLS, XSPF, WPL): the
// format told from the content and the name, the text decoded, the entries read. A pure
// function of the file's bytes and name; ResolvePlaylistLocation then turns each entry's
// location into a path.
#include "manager/media/PlaylistEntry.h"
#include "manager/media/PlaylistText.h"

#include <cstddef>
#include <string_view>
#include <vector>

enum class PlaylistFormat { Unknown, M3u, Pls, Xspf, Wpl };

// A larger file is not read: lists of a hundred thousand entries stay well below.
constexpr size_t kPlaylistMaxBytes = size_t{64} << 20;

// The format of a decoded playlist text. The content decides when it shows one (after
// blanks and line breaks): #EXTM3U begins an M3U, [playlist] a PLS, and in XML the
// first element, playlist an XSPF and smil a WPL. Otherwise the extension of path does
// (m3u and m3u8, pls, xspf, wpl), and without either the format is Unknown.
PlaylistFormat DetectPlaylistFormat(std::u16string_view text, std::u16string_view path);

// The entries of the playlist file at path whose bytes are given, in the list's order.
// The text is decoded by DecodePlaylistText, always as UTF-8 for an .m3u8 file; an
// Unknown format or more than kPlaylistMaxBytes bytes give no entries.
std::vector<PlaylistEntry> ParsePlaylist(std::string_view bytes, std::u16string_view path,
                                         const PlaylistAnsiDecoder& decodeAnsi);
