// Playlist files of every format through ParsePlaylist (the first input byte picks the
// list's name, and with it the extension; the rest is the file), each location through
// ResolvePlaylistLocation, and the files found written by WriteM3u8 and read back.
//
// Checked: entries have a location, texts hold no NUL, times lie between 0 and the
// limit and an end is after its begin; a resolved path is absolute, normalised (no "/",
// no "." or ".." part, no control character) and resolves to itself again; a remote
// location is the location itself. Written and read back, the files come back in
// order with the same paths (but for the case of the drive or share), texts (as the
// writer normalises them), durations, stretches and tracks.
#include "manager/media/PlaylistFile.h"
#include "manager/media/PlaylistPath.h"
#include "manager/media/PlaylistWriter.h"
#include "manager/media/TagDuration.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char16_t* const kListPaths[] = {
    u"C:\\Lists\\mix.m3u",  u"C:\\Lists\\mix.m3u8",      u"C:\\Lists\\mix.pls",
    u"C:\\Lists\\mix.xspf", u"C:\\Lists\\mix.wpl",       u"\\\\nas\\music\\Lists\\mix.txt",
    u"D:\\mix.m3u",         u"\\\\nas\\music\\mix.xspf",
};

void Check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

bool HasNul(const std::u16string& text)
{
    return text.find(u'\0') != std::u16string::npos;
}

// A text as WriteM3u8 says it comes back.
std::u16string Written(const std::u16string& text)
{
    std::u16string clean;
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 0) continue;
        const bool high = c >= 0xD800 && c <= 0xDBFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            clean += c;
            clean += text[++i];
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            clean += 0xFFFD;
        } else {
            clean += c == u'\r' || c == u'\n' ? u' ' : c;
        }
    }
    const size_t begin = clean.find_first_not_of(u" \t");
    if (begin == std::u16string::npos) return {};
    return clean.substr(begin, clean.find_last_not_of(u" \t") - begin + 1);
}

// The path without its drive or share, whose case comes from the list.
std::u16string WithoutRoot(const std::u16string& path)
{
    if (path.size() >= 2 && path[1] == u':') return path.substr(2);
    const size_t server = path.find(u'\\', 2);
    const size_t share = server == std::u16string::npos ? server : path.find(u'\\', server + 1);
    return share == std::u16string::npos ? std::u16string() : path.substr(share);
}

void CheckPath(const std::u16string& path, const std::u16string& listPath)
{
    Check(!path.empty(), "an empty path");
    const bool drive = path.size() >= 3 && path[1] == u':' && path[2] == u'\\';
    const bool share = path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\';
    Check(drive || share, "a path that is not absolute");
    Check(path.find(u'/') == std::u16string::npos, "a slash in a path");
    for (char16_t c : path)
        Check(c >= 0x20, "a control character in a path");
    const std::u16string enclosed = WithoutRoot(path) + u'\\';
    Check(enclosed.find(u"\\.\\") == std::u16string::npos && enclosed.find(u"\\..\\") == std::u16string::npos,
          "a . or .. part in a path");
    const ResolvedLocation again = ResolvePlaylistLocation(path, false, listPath);
    Check(again.kind == PlaylistLocationKind::File && again.path == path, "a path that does not resolve to itself");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const std::u16string listPath = kListPaths[data[0] % std::size(kListPaths)];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);

    std::vector<PlaylistEntry> files;
    for (const PlaylistEntry& entry : ParsePlaylist(bytes, listPath, DecodeWindows1252)) {
        Check(!entry.location.empty(), "an entry without a location");
        Check(!HasNul(entry.location) && !HasNul(entry.title) && !HasNul(entry.artist) && !HasNul(entry.album),
              "a NUL in a text");
        Check(entry.duration >= 0 && entry.duration <= kMaxMediaDuration, "a duration out of bounds");
        Check(entry.begin >= 0 && entry.begin <= kMaxMediaDuration && entry.end >= 0 && entry.end <= kMaxMediaDuration,
              "a begin or end out of bounds");
        Check(entry.end == 0 || entry.end > entry.begin, "an end before its begin");
        const ResolvedLocation resolved = ResolvePlaylistLocation(entry.location, entry.uri, listPath);
        if (resolved.kind == PlaylistLocationKind::Remote) Check(resolved.path == entry.location, "a changed URL");
        if (resolved.kind != PlaylistLocationKind::File) continue;
        CheckPath(resolved.path, listPath);
        PlaylistEntry file = entry;
        file.location = resolved.path;
        file.uri = false;
        files.push_back(std::move(file));
    }

    const std::string written = WriteM3u8(files, listPath);
    const std::vector<PlaylistEntry> again = ParsePlaylist(written, listPath, DecodeWindows1252);
    Check(again.size() == files.size(), "written entries lost or added");
    for (size_t i = 0; i < files.size(); ++i) {
        const PlaylistEntry& a = files[i];
        const PlaylistEntry& b = again[i];
        const ResolvedLocation resolved = ResolvePlaylistLocation(b.location, b.uri, listPath);
        Check(resolved.kind == PlaylistLocationKind::File, "a written path that is no file");
        Check(WithoutRoot(resolved.path) == WithoutRoot(Written(a.location)), "a written path read back changed");
        Check(b.title == Written(a.title) && b.artist == Written(a.artist) && b.album == Written(a.album),
              "a written text read back changed");
        Check(b.duration == a.duration && b.begin == a.begin && b.end == a.end && b.track == a.track,
              "written times or track read back changed");
    }
    return 0;
}
