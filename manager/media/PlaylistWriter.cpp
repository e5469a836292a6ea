#include "manager/media/PlaylistWriter.h"

#include "manager/media/PlaylistPath.h"
#include "manager/media/PlaylistText.h"
#include "manager/media/TagDuration.h"

#include <cstdint>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// A text as a line can hold it and the reader gives it back.
std::u16string LineText(std::u16string_view text)
{
    std::u16string clean;
    clean.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c == 0) continue;
        if (c == u'\r' || c == u'\n') {
            clean += u' ';
        } else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
                   text[i + 1] <= 0xDFFF) {
            clean += c;
            clean += text[++i];
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            clean += kReplacement;
        } else {
            clean += c;
        }
    }
    return std::u16string(TrimPlaylistBlanks(clean));
}

int64_t Believable(int64_t time)
{
    return time > 0 && time <= kMaxMediaDuration ? time : 0;
}

// 100-ns units as decimal seconds, without trailing zeros after the point.
std::string Seconds(int64_t time)
{
    std::string text = std::to_string(time / kUnitsPerSecond);
    int64_t fraction = time % kUnitsPerSecond;
    if (fraction == 0) return text;
    std::string digits = std::to_string(fraction);
    digits.insert(0, 7 - digits.size(), '0');
    digits.erase(digits.find_last_not_of('0') + 1);
    return text + "." + digits;
}

void AddLine(std::string& file, const std::string& line)
{
    file += line;
    file += "\r\n";
}

}  // namespace

std::string WriteM3u8(const std::vector<PlaylistEntry>& entries, std::u16string_view listPath)
{
    std::string file;
    AddLine(file, "#EXTM3U");
    for (const PlaylistEntry& entry : entries) {
        const std::u16string path = LineText(entry.location);
        if (path.empty()) continue;
        std::u16string location = RelativePlaylistPath(path, listPath);
        if (location.empty()) continue;
        // "#1.mp3" would read as a comment, " 1.mp3" without its blank.
        if (location[0] == u'#' || location[0] == u' ' || location[0] == u'\t') location.insert(0, u".\\");

        const std::u16string artist = LineText(entry.artist);
        const std::u16string title = LineText(entry.title);
        const std::u16string display = artist.empty() ? title : title.empty() ? artist : artist + u" - " + title;
        const int64_t duration = Believable(entry.duration);
        AddLine(file, "#EXTINF:" + (duration ? Seconds(duration) : std::string("-1")) + "," + EncodeUtf8(display));

        const int64_t begin = Believable(entry.begin);
        const int64_t end = Believable(entry.end) > begin ? entry.end : 0;
        if (begin) AddLine(file, "#EXTVLCOPT:start-time=" + Seconds(begin));
        if (end) AddLine(file, "#EXTVLCOPT:stop-time=" + Seconds(end));
        if (begin || end || entry.track) {
            AddLine(file, "#PLUMORA-TRACK:begin=" + std::to_string(begin) + ",end=" + std::to_string(end) +
                              ",track=" + std::to_string(entry.track));
        }

        std::u16string readArtist, readTitle;
        SplitDisplayTitle(TrimPlaylistBlanks(display), readArtist, readTitle);
        if (readArtist != artist || readTitle != title) {
            AddLine(file, "#PLUMORA-ARTIST:" + EncodeUtf8(artist));
            AddLine(file, "#PLUMORA-TITLE:" + EncodeUtf8(title));
        }
        const std::u16string album = LineText(entry.album);
        if (!album.empty()) AddLine(file, "#EXTALB:" + EncodeUtf8(album));
        AddLine(file, EncodeUtf8(location));
    }
    return file;
}
