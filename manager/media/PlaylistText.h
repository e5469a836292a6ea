#pragma once
// The text of playlist files: decoding their bytes, and the lines, numbers and display
// titles that the line-based formats (M3U, PLS) share. Plain portable C++.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Converts bytes in the system's ANSI code page to UTF-16. The program hands in
// MultiByteToWideChar with CP_ACP; DecodeWindows1252 is one for tests and for callers
// without a platform.
using PlaylistAnsiDecoder = std::function<std::u16string(std::string_view bytes)>;

// Windows-1252, with the five bytes it leaves undefined (81, 8D, 8F, 90, 9D) taken as the
// control characters of the same value, as MultiByteToWideChar takes them.
std::u16string DecodeWindows1252(std::string_view bytes);

// UTF-8 to UTF-16; every ill-formed sequence (its longest valid beginning, at least one
// byte) becomes U+FFFD, as MultiByteToWideChar does.
std::u16string DecodeUtf8(std::string_view bytes);
// UTF-16 to UTF-8; an unpaired surrogate becomes U+FFFD.
std::string EncodeUtf8(std::u16string_view text);

// The text of a playlist file. UTF-16 after its byte-order mark, or without one when the
// first character is ASCII (its other byte zero), an odd last byte dropped; UTF-8 after
// its mark. Otherwise UTF-8 when utf8 is set (M3U8 files) or the bytes are valid UTF-8;
// plain ASCII as it is; anything else through decodeAnsi (no text without one). NUL
// characters are dropped: no path or title holds one.
std::u16string DecodePlaylistText(std::string_view bytes, bool utf8, const PlaylistAnsiDecoder& decodeAnsi);

// The lines of text, which end at CR, LF or CR LF, each without the spaces and tabs at
// its ends; blank lines are left out.
std::vector<std::u16string_view> PlaylistLines(std::u16string_view text);

// text without the spaces and tabs at its ends.
std::u16string_view TrimPlaylistBlanks(std::u16string_view text);

// Whether text begins with prefix, ASCII letters compared without regard to case.
bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix);

// A decimal number of seconds ("183", "183.04", "+5", "7."), in 100-ns units; digits
// past the seventh after the point are dropped. False for anything else (-1, a sign
// alone, trailing text) and above kMaxMediaDuration.
bool ReadPlaylistSeconds(std::u16string_view text, int64_t& duration);
// A whole decimal number without sign; false for anything else and above max.
bool ReadPlaylistNumber(std::u16string_view text, uint64_t max, uint64_t& value);

// A display title as Winamp and the players after it write one: "Artist - Title", cut
// at the first " - "; without one, all of it is the title.
void SplitDisplayTitle(std::u16string_view display, std::u16string& artist, std::u16string& title);
