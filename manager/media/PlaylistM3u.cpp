#include "manager/media/PlaylistM3u.h"

#include "manager/media/PlaylistText.h"
#include "manager/media/TagDuration.h"

#include <cstdint>
#include <string>

namespace {

// What the directives since the last location said about the next one.
struct PendingEntry {
    int64_t duration = 0;
    std::u16string displayArtist;
    std::u16string displayTitle;
    bool exactArtist = false;
    bool exactTitle = false;
    std::u16string artist;
    std::u16string title;
    std::u16string album;
    int64_t optionBegin = 0;
    int64_t optionEnd = 0;
    bool plumoraTrack = false;
    int64_t begin = 0;
    int64_t end = 0;
    uint32_t track = 0;
};

// The value of a directive line when it is that directive (name with its colon).
bool Directive(std::u16string_view line, std::u16string_view name, std::u16string_view& value)
{
    if (!StartsWithIgnoringAsciiCase(line, name)) return false;
    value = TrimPlaylistBlanks(line.substr(name.size()));
    return true;
}

// The first comma outside double quotes.
size_t TitleComma(std::u16string_view value)
{
    bool quoted = false;
    for (size_t i = 0; i < value.size(); ++i) {
        if (value[i] == u'"') {
            quoted = !quoted;
        } else if (value[i] == u',' && !quoted) {
            return i;
        }
    }
    return std::u16string_view::npos;
}

void ReadExtInf(std::u16string_view value, PendingEntry& pending)
{
    const size_t numberEnd = value.find_first_of(u", \t");
    const std::u16string_view number = value.substr(0, numberEnd);
    if (!ReadPlaylistSeconds(number, pending.duration)) pending.duration = 0;
    const size_t comma = TitleComma(value);
    const std::u16string_view display =
        comma == std::u16string_view::npos ? std::u16string_view() : TrimPlaylistBlanks(value.substr(comma + 1));
    SplitDisplayTitle(display, pending.displayArtist, pending.displayTitle);
}

void ReadVlcOption(std::u16string_view value, PendingEntry& pending)
{
    std::u16string_view seconds;
    int64_t time;
    if (Directive(value, u"start-time=", seconds) && ReadPlaylistSeconds(seconds, time)) pending.optionBegin = time;
    if (Directive(value, u"stop-time=", seconds) && ReadPlaylistSeconds(seconds, time)) pending.optionEnd = time;
}

void ReadPlumoraTrack(std::u16string_view value, PendingEntry& pending)
{
    pending.plumoraTrack = true;
    pending.begin = pending.end = 0;
    pending.track = 0;
    while (!value.empty()) {
        const size_t comma = value.find(u',');
        const std::u16string_view pair = TrimPlaylistBlanks(value.substr(0, comma));
        value = comma == std::u16string_view::npos ? std::u16string_view() : value.substr(comma + 1);
        const size_t equals = pair.find(u'=');
        if (equals == std::u16string_view::npos) continue;
        const std::u16string_view key = TrimPlaylistBlanks(pair.substr(0, equals));
        const std::u16string_view number = TrimPlaylistBlanks(pair.substr(equals + 1));
        uint64_t read;
        if (key == u"begin" && ReadPlaylistNumber(number, kMaxMediaDuration, read)) {
            pending.begin = static_cast<int64_t>(read);
        } else if (key == u"end" && ReadPlaylistNumber(number, kMaxMediaDuration, read)) {
            pending.end = static_cast<int64_t>(read);
        } else if (key == u"track" && ReadPlaylistNumber(number, UINT32_MAX, read)) {
            pending.track = static_cast<uint32_t>(read);
        }
    }
}

PlaylistEntry MakeEntry(std::u16string_view location, PendingEntry& pending)
{
    PlaylistEntry entry;
    entry.location = location;
    entry.duration = pending.duration;
    entry.artist = pending.exactArtist ? std::move(pending.artist) : std::move(pending.displayArtist);
    entry.title = pending.exactTitle ? std::move(pending.title) : std::move(pending.displayTitle);
    entry.album = std::move(pending.album);
    entry.begin = pending.plumoraTrack ? pending.begin : pending.optionBegin;
    const int64_t end = pending.plumoraTrack ? pending.end : pending.optionEnd;
    entry.end = end > entry.begin ? end : 0;
    entry.track = pending.track;
    pending = PendingEntry();
    return entry;
}

}  // namespace

std::vector<PlaylistEntry> ParseM3u(std::u16string_view text)
{
    std::vector<PlaylistEntry> entries;
    PendingEntry pending;
    for (std::u16string_view line : PlaylistLines(text)) {
        if (line[0] != u'#') {
            entries.push_back(MakeEntry(line, pending));
            continue;
        }
        std::u16string_view value;
        if (Directive(line, u"#EXTINF:", value)) {
            ReadExtInf(value, pending);
        } else if (Directive(line, u"#EXTVLCOPT:", value)) {
            ReadVlcOption(value, pending);
        } else if (Directive(line, u"#PLUMORA-TRACK:", value)) {
            ReadPlumoraTrack(value, pending);
        } else if (Directive(line, u"#PLUMORA-TITLE:", value)) {
            pending.exactTitle = true;
            pending.title = value;
        } else if (Directive(line, u"#PLUMORA-ARTIST:", value)) {
            pending.exactArtist = true;
            pending.artist = value;
        } else if (Directive(line, u"#EXTALB:", value)) {
            pending.album = value;
        }
    }
    return entries;
}
