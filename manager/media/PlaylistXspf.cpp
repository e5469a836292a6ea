#include "manager/media/PlaylistXspf.h"

#include "manager/media/PlaylistText.h"
#include "manager/media/TagDuration.h"
#include "manager/media/XmlScanner.h"

#include <cstdint>
#include <string>

namespace {

constexpr uint64_t kUnitsPerMillisecond = 10'000;

enum Field { kLocation, kTitle, kCreator, kAlbum, kTrackNum, kDuration, kFieldCount, kOption = kFieldCount, kNone };

// The field an element at the given path fills, when a track begins at trackDepth.
Field FieldAt(const std::vector<std::u16string_view>& path, size_t trackDepth)
{
    static constexpr std::u16string_view kNames[kFieldCount] = {u"location", u"title",    u"creator",
                                                                u"album",    u"trackNum", u"duration"};
    if (path.size() == trackDepth + 1) {
        for (int f = 0; f < kFieldCount; ++f) {
            if (path.back() == kNames[f]) return static_cast<Field>(f);
        }
    } else if (path.size() == trackDepth + 2 && path[trackDepth] == u"extension" && path.back() == u"option") {
        return kOption;
    }
    return kNone;
}

// VLC's "start-time=12.5" and "stop-time=30".
void ReadOption(std::u16string_view option, PlaylistEntry& entry)
{
    const size_t equals = option.find(u'=');
    if (equals == std::u16string_view::npos) return;
    const std::u16string_view name = option.substr(0, equals);
    int64_t time;
    if (!ReadPlaylistSeconds(TrimXmlBlanks(option.substr(equals + 1)), time)) return;
    if (name == u"start-time") entry.begin = time;
    if (name == u"stop-time") entry.end = time;
}

class TrackReader {
public:
    void Begin(size_t depth)
    {
        depth_ = depth;
        entry_ = PlaylistEntry();
        entry_.uri = true;
        for (bool& seen : seen_)
            seen = false;
    }

    void Fill(Field field, std::u16string_view raw)
    {
        const std::u16string_view text = TrimXmlBlanks(raw);
        if (field == kOption) {
            ReadOption(text, entry_);
            return;
        }
        if (seen_[field]) return;
        seen_[field] = true;
        uint64_t number;
        switch (field) {
            case kLocation:
                entry_.location = text;
                break;
            case kTitle:
                entry_.title = text;
                break;
            case kCreator:
                entry_.artist = text;
                break;
            case kAlbum:
                entry_.album = text;
                break;
            case kTrackNum:
                if (ReadPlaylistNumber(text, UINT32_MAX, number)) entry_.track = static_cast<uint32_t>(number);
                break;
            case kDuration:
                if (ReadPlaylistNumber(text, kMaxMediaDuration / kUnitsPerMillisecond, number))
                    entry_.duration = static_cast<int64_t>(number * kUnitsPerMillisecond);
                break;
            default:
                break;
        }
    }

    void End(std::vector<PlaylistEntry>& entries)
    {
        if (entry_.location.empty()) return;
        if (entry_.end <= entry_.begin) entry_.end = 0;
        entries.push_back(std::move(entry_));
    }

    size_t depth() const { return depth_; }

private:
    size_t depth_ = 0;
    PlaylistEntry entry_;
    bool seen_[kFieldCount] = {};
};

}  // namespace

std::vector<PlaylistEntry> ParseXspf(std::u16string_view text)
{
    std::vector<PlaylistEntry> entries;
    XmlScanner xml(text);
    TrackReader track;
    bool inTrack = false;
    std::u16string fieldText;
    for (XmlScanner::Token token; (token = xml.Next()) != XmlScanner::Token::End;) {
        const std::vector<std::u16string_view>& path = xml.Path();
        switch (token) {
            case XmlScanner::Token::Open:
                if (!inTrack && path.size() >= 2 && path.back() == u"track" && path[path.size() - 2] == u"trackList") {
                    inTrack = true;
                    track.Begin(path.size());
                } else if (inTrack && FieldAt(path, track.depth()) != kNone) {
                    fieldText.clear();
                }
                break;
            case XmlScanner::Token::Text:
                if (inTrack && FieldAt(path, track.depth()) != kNone) fieldText += xml.Text();
                break;
            case XmlScanner::Token::Close:
                if (!inTrack) break;
                if (path.size() == track.depth()) {
                    track.End(entries);
                    inTrack = false;
                } else if (Field field = FieldAt(path, track.depth()); field != kNone) {
                    track.Fill(field, fieldText);
                }
                break;
            case XmlScanner::Token::End:
                break;
        }
    }
    return entries;
}
