#pragma once
// Where the entries of a playlist file lie: a location as the list writes it turned into
// a Windows path, and a path turned into the location a list writes. Pure string work
// without the file system; plain portable C++.
#include <string>
#include <string_view>

enum class PlaylistLocationKind {
    None,    // nothing to open: an empty location, a file URL without a path, a control character
    File,    // a file or folder at path
    Remote,  // a URL of another scheme (http, https, rtsp, mms, ...): path is the location
};

struct ResolvedLocation {
    PlaylistLocationKind kind = PlaylistLocationKind::None;
    std::u16string path;
};

// Resolves an entry's location against listPath, the playlist file's own path (its
// folder is the part up to the last "\" or "/").
//
// A location that begins with a scheme of two or more characters and a colon is a URL:
// file URLs are paths (file:///C:/a, file://localhost/C:/a, file:/C:/a, file:C:/a and
// "|" for ":" give C:\a; file://server/share/a gives \\server\share\a; file:///a is
// rooted), every other scheme is Remote. A file URL, and every location with uri set,
// has its percent escapes decoded (a run of them as UTF-8 bytes, ill-formed ones as
// U+FFFD) and ends before a "?".
//
// The path then, with "/" taken for "\": a drive path (C:\a) or a UNC path
// (\\server\share\a) as it is; a rooted path (\a) on the drive or share of the list; a
// drive-relative one (C:a) inside the list's folder when the list lies on that drive,
// else at the drive's root; any other inside the list's folder. The result is
// normalised: empty and "." parts dropped, ".." taking away the part before it (never
// the drive or share), and the spaces and dots at the end of the last part dropped, as
// Windows drops them.
ResolvedLocation ResolvePlaylistLocation(std::u16string_view location, bool uri, std::u16string_view listPath);

// The location a list at listPath writes for the absolute path: relative to the list's
// folder ("..\" as needed, ".\" before a first part with a colon) when both lie on the
// same drive or share (compared without regard to case), the path itself otherwise. Parts are compared exactly, so that
// the location resolves to the same string again, but for the case of the drive or share. The path is normalised as
// ResolvePlaylistLocation normalises; a path that is not absolute, or that is the list's folder or above it, is given
// back normalised.
std::u16string RelativePlaylistPath(std::u16string_view path, std::u16string_view listPath);
