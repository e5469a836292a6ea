#include "manager/media/PlaylistPath.h"

#include "manager/media/NaturalOrder.h"
#include "manager/media/PlaylistText.h"

#include <algorithm>
#include <vector>

namespace {

// A path taken apart: its root (a drive "C:", a share "\\server\share", or nothing),
// whether a separator follows the root (always for a share), and its parts.
struct PathParts {
    std::u16string root;
    bool rooted = false;
    std::vector<std::u16string_view> parts;
};

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

std::u16string Backslashed(std::u16string_view path)
{
    std::u16string text(path);
    for (char16_t& c : text) {
        if (c == u'/') c = u'\\';
    }
    return text;
}

// path has only backslashes.
PathParts Split(std::u16string_view path)
{
    PathParts split;
    std::u16string_view rest = path;
    if (path.size() >= 2 && IsAsciiLetter(path[0]) && path[1] == u':') {
        split.root = path.substr(0, 2);
        rest = path.substr(2);
        split.rooted = !rest.empty() && rest[0] == u'\\';
    } else if (path.size() >= 2 && path[0] == u'\\' && path[1] == u'\\') {
        // The server and the share are the first two parts after the separators that
        // begin the path, however many separate them.
        split.root = u"\\\\";
        size_t i = 2;
        for (int part = 0; part < 2; ++part) {
            while (i < path.size() && path[i] == u'\\')
                ++i;
            const size_t end = std::min(path.find(u'\\', i), path.size());
            if (end == i) break;
            if (part == 1) split.root += u'\\';
            split.root += path.substr(i, end - i);
            i = end;
        }
        rest = path.substr(i);
        split.rooted = true;
    } else {
        split.rooted = !path.empty() && path[0] == u'\\';
    }
    size_t i = 0;
    while (i <= rest.size()) {
        const size_t end = rest.find(u'\\', i);
        const size_t stop = end == std::u16string_view::npos ? rest.size() : end;
        split.parts.push_back(rest.substr(i, stop - i));
        i = stop + 1;
    }
    return split;
}

// The parts without empty and "." ones, each ".." taking away the part before it (a path
// that is not rooted keeps the ".." that have nothing before them), and the last part
// without spaces and dots at its end.
std::vector<std::u16string_view> Normalized(const std::vector<std::u16string_view>& parts, bool rooted)
{
    std::vector<std::u16string_view> kept;
    for (std::u16string_view part : parts) {
        if (part.empty() || part == u".") continue;
        if (part == u"..") {
            if (!kept.empty() && kept.back() != u"..") {
                kept.pop_back();
            } else if (!rooted) {
                kept.push_back(part);
            }
            continue;
        }
        kept.push_back(part);
    }
    // Windows drops the spaces and dots at the end of a path's last part; a part left
    // empty goes, and the one before it becomes the last.
    while (!kept.empty() && kept.back() != u"..") {
        std::u16string_view& last = kept.back();
        last = last.substr(0, last.find_last_not_of(u" .") + 1);
        if (!last.empty()) break;
        kept.pop_back();
    }
    return kept;
}

std::u16string Join(const std::u16string& root, bool rooted, const std::vector<std::u16string_view>& parts)
{
    std::u16string path(root);
    if (rooted && (root.empty() || root.back() != u'\\')) path += u'\\';
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) path += u'\\';
        path += parts[i];
    }
    return path;
}

bool SameRoot(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldLatin1Case(a[i]) != FoldLatin1Case(b[i])) return false;
    }
    return true;
}

// The list's folder: its path up to and including the last separator.
PathParts FolderOf(const std::u16string& listPath)
{
    const size_t slash = listPath.rfind(u'\\');
    return Split(std::u16string_view(listPath).substr(0, slash == std::u16string::npos ? 0 : slash + 1));
}

// The scheme of a URL ("http" of "http://..."), of two characters or more; empty when
// the location is none.
std::u16string_view Scheme(std::u16string_view location)
{
    if (location.empty() || !IsAsciiLetter(location[0])) return {};
    size_t i = 1;
    while (i < location.size() && (IsAsciiLetter(location[i]) || IsDigit(location[i]) || location[i] == u'+' ||
                                   location[i] == u'-' || location[i] == u'.'))
        ++i;
    if (i < 2 || i >= location.size() || location[i] != u':') return {};
    return location.substr(0, i);
}

int HexValue(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

// Percent escapes decoded: each run of them is UTF-8; a "%" without two hex digits
// stays.
std::u16string PercentDecoded(std::u16string_view text)
{
    std::u16string decoded;
    decoded.reserve(text.size());
    std::string bytes;
    for (size_t i = 0; i < text.size();) {
        if (text[i] == u'%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            bytes += static_cast<char>(HexValue(text[i + 1]) << 4 | HexValue(text[i + 2]));
            i += 3;
            continue;
        }
        if (!bytes.empty()) {
            decoded += DecodeUtf8(bytes);
            bytes.clear();
        }
        decoded += text[i++];
    }
    decoded += DecodeUtf8(bytes);
    return decoded;
}

std::u16string_view BeforeQuery(std::u16string_view text)
{
    return text.substr(0, text.find(u'?'));
}

bool IsDriveSpec(std::u16string_view text)
{
    return text.size() == 2 && IsAsciiLetter(text[0]) && (text[1] == u':' || text[1] == u'|');
}

// The path of a file URL, after "file:".
std::u16string FileUrlPath(std::u16string_view rest)
{
    rest = BeforeQuery(rest);
    std::u16string path;
    const bool slashes =
        rest.size() >= 2 && (rest[0] == u'/' || rest[0] == u'\\') && (rest[1] == u'/' || rest[1] == u'\\');
    if (slashes) {
        const size_t end = rest.find_first_of(u"/\\", 2);
        const std::u16string authority =
            PercentDecoded(rest.substr(2, end == std::u16string_view::npos ? end : end - 2));
        const std::u16string tail =
            end == std::u16string_view::npos ? std::u16string() : PercentDecoded(rest.substr(end));
        if (authority.empty() || (authority.size() == 9 && StartsWithIgnoringAsciiCase(authority, u"localhost"))) {
            path = tail;
        } else if (IsDriveSpec(authority)) {
            path = authority + tail;
        } else {
            path = u"\\\\" + authority + tail;
        }
    } else {
        path = PercentDecoded(rest);
    }
    // "/C:/a" and "C|/a" are drive paths.
    if (path.size() >= 3 && (path[0] == u'/' || path[0] == u'\\') &&
        IsDriveSpec(std::u16string_view(path).substr(1, 2)))
        path.erase(0, 1);
    if (IsDriveSpec(std::u16string_view(path).substr(0, 2))) path[1] = u':';
    return path;
}

}  // namespace

ResolvedLocation ResolvePlaylistLocation(std::u16string_view location, bool uri, std::u16string_view listPath)
{
    ResolvedLocation resolved;
    location = TrimPlaylistBlanks(location);
    if (location.empty()) return resolved;
    std::u16string path;
    const std::u16string_view scheme = Scheme(location);
    if (!scheme.empty()) {
        if (scheme.size() != 4 || !StartsWithIgnoringAsciiCase(scheme, u"file")) {
            resolved.kind = PlaylistLocationKind::Remote;
            resolved.path = location;
            return resolved;
        }
        path = FileUrlPath(location.substr(5));
    } else {
        path = uri ? PercentDecoded(BeforeQuery(location)) : std::u16string(location);
    }
    // No Windows name holds a control character; one decoded from "%0A" or "&#9;" would
    // name nothing.
    if (path.empty() || std::any_of(path.begin(), path.end(), [](char16_t c) { return c < 0x20; })) return resolved;

    path = Backslashed(path);
    const std::u16string list = Backslashed(listPath);
    const PathParts folder = FolderOf(list);
    PathParts target = Split(path);
    if (!target.root.empty() && !target.rooted && SameRoot(target.root, folder.root)) {
        // C:a on the list's drive: inside its folder.
        target.parts.insert(target.parts.begin(), folder.parts.begin(), folder.parts.end());
        target.root = folder.root;
        target.rooted = folder.rooted;
    } else if (!target.root.empty()) {
        target.rooted = true;
    } else if (target.rooted) {
        target.root = folder.root;
    } else {
        target.parts.insert(target.parts.begin(), folder.parts.begin(), folder.parts.end());
        target.root = folder.root;
        target.rooted = folder.rooted;
    }
    resolved.kind = PlaylistLocationKind::File;
    resolved.path = Join(target.root, target.rooted, Normalized(target.parts, target.rooted));
    return resolved;
}

std::u16string RelativePlaylistPath(std::u16string_view path, std::u16string_view listPath)
{
    const std::u16string file = Backslashed(path);
    const std::u16string list = Backslashed(listPath);
    const PathParts target = Split(file);
    const std::vector<std::u16string_view> targetParts = Normalized(target.parts, target.rooted);
    const std::u16string normalized = Join(target.root, target.rooted, targetParts);
    const PathParts folder = FolderOf(list);
    if (target.root.empty() || !target.rooted || !folder.rooted || !SameRoot(target.root, folder.root))
        return normalized;
    const std::vector<std::u16string_view> folderParts = Normalized(folder.parts, true);
    size_t common = 0;
    while (common < targetParts.size() && common < folderParts.size() && targetParts[common] == folderParts[common])
        ++common;
    if (common == targetParts.size()) return normalized;
    std::u16string relative;
    // A first part with a colon would read as a drive ("c:a") or a URL ("ab:c").
    if (common == folderParts.size() && targetParts[common].find(u':') != std::u16string_view::npos) relative = u".\\";
    for (size_t i = common; i < folderParts.size(); ++i)
        relative += u"..\\";
    for (size_t i = common; i < targetParts.size(); ++i) {
        if (i > common) relative += u'\\';
        relative += targetParts[i];
    }
    return relative;
}
