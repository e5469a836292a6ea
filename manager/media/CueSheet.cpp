#include "manager/media/CueSheet.h"

#include <cstdint>
#include <iterator>
#include <limits>
#include <utility>

namespace {

// The record being filled while the sheet is read; becomes a CueItem when usable.
struct CueTrack {
    int32_t number = -1;
    int64_t start = -1;
    int64_t end = 0;
    std::u16string title;
    std::u16string performer;
    std::u16string file;
};

enum class CueKeyword { None, Performer, Title, File, Track, Index };

constexpr int64_t kMinute = 600'000'000;
constexpr int64_t kSecond = 10'000'000;
constexpr int64_t kFramesPerSecond = 75;
constexpr char16_t kReplacement = 0xFFFD;

bool HasPrefix(std::string_view bytes, std::string_view mark)
{
    return bytes.size() >= mark.size() && bytes.compare(0, mark.size(), mark) == 0;
}

// Byte pairs to UTF-16 units as they stand; an odd last byte is dropped.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned first = static_cast<unsigned char>(bytes[2 * i]);
        unsigned second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    return text;
}

// Reads one UTF-8 sequence at the start of bytes (not empty). Returns its length and
// sets codePoint, or, for an ill-formed sequence, returns the length of its longest
// valid beginning (at least 1) and sets codePoint to -1.
size_t ReadUtf8Sequence(std::string_view bytes, int32_t& codePoint)
{
    unsigned lead = static_cast<unsigned char>(bytes[0]);
    codePoint = -1;
    if (lead < 0x80) {
        codePoint = static_cast<int32_t>(lead);
        return 1;
    }
    size_t length;
    unsigned low = 0x80, high = 0xBF;  // allowed range of the second byte
    int32_t value;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // overlong
        if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // overlong
        if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
    } else {
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return i;
        unsigned next = static_cast<unsigned char>(bytes[i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return i;
        value = value << 6 | static_cast<int32_t>(next & 0x3F);
    }
    codePoint = value;
    return length;
}

// True when bytes hold at least one non-ASCII character and are well-formed UTF-8.
bool IsUtf8Text(std::string_view bytes)
{
    bool beyondAscii = false;
    while (!bytes.empty()) {
        int32_t codePoint;
        size_t length = ReadUtf8Sequence(bytes, codePoint);
        if (codePoint < 0) return false;
        if (length > 1) beyondAscii = true;
        bytes.remove_prefix(length);
    }
    return beyondAscii;
}

// Ill-formed sequences become U+FFFD each, as MultiByteToWideChar does.
std::u16string DecodeUtf8(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        int32_t codePoint;
        size_t length = ReadUtf8Sequence(bytes, codePoint);
        if (codePoint < 0) {
            text += kReplacement;
        } else if (codePoint < 0x10000) {
            text += static_cast<char16_t>(codePoint);
        } else {
            codePoint -= 0x10000;
            text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
            text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::u16string DecodeCueText(std::string_view bytes, const CueAnsiDecoder& decodeAnsi)
{
    if (HasPrefix(bytes, "\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (HasPrefix(bytes, "\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    if (HasPrefix(bytes, "\xEF\xBB\xBF")) return DecodeUtf8(bytes.substr(3));
    if (IsUtf8Text(bytes)) return DecodeUtf8(bytes);
    if (bytes.empty() || !decodeAnsi) return {};
    return decodeAnsi(bytes);
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

bool IsLineBreak(char16_t c)
{
    return c == u'\r' || c == u'\n';
}

// The white space that _wtoi skips.
bool IsSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

// Reads a decimal number at pos as _wtoi does: white space, an optional sign, digits,
// saturating at the 32-bit limits. pos moves past the digits; it stays put when there
// are none.
int32_t ReadNumber(std::u16string_view text, size_t& pos)
{
    size_t i = pos;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    const int64_t limit =
        negative ? -int64_t{std::numeric_limits<int32_t>::min()} : int64_t{std::numeric_limits<int32_t>::max()};
    int64_t value = 0;
    size_t digits = i;
    while (i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
        value = value * 10 + (text[i] - u'0');
        if (value > limit) value = limit;
        ++i;
    }
    if (i == digits) return 0;
    pos = i;
    return static_cast<int32_t>(negative ? -value : value);
}

int32_t ReadNumber(std::u16string_view text)
{
    size_t pos = 0;
    return ReadNumber(text, pos);
}

// mm:ss:ff with 75 frames a second, in 100-ns units; parts that are missing count 0.
int64_t ReadCueTime(std::u16string_view text)
{
    int64_t parts[3] = {};
    size_t pos = 0;
    for (int64_t& part : parts) {
        part = ReadNumber(text, pos);
        if (pos >= text.size() || text[pos] != u':') break;
        ++pos;
    }
    return parts[0] * kMinute + parts[1] * kSecond + parts[2] * kSecond / kFramesPerSecond;
}

CueKeyword MatchKeyword(std::u16string_view word)
{
    static constexpr std::u16string_view keywords[] = {u"PERFORMER", u"TITLE", u"FILE", u"TRACK", u"INDEX"};
    static constexpr CueKeyword values[] = {CueKeyword::Performer, CueKeyword::Title, CueKeyword::File,
                                            CueKeyword::Track, CueKeyword::Index};
    for (size_t k = 0; k < std::size(keywords); ++k) {
        if (keywords[k].substr(0, word.size()) == word) return values[k];
    }
    return CueKeyword::None;
}

// The text between the first two double quotes when the value begins with one and has
// a second; otherwise the whole value.
std::u16string_view Unquote(std::u16string_view value)
{
    if (!value.empty() && value[0] == u'"') {
        size_t close = value.find(u'"', 1);
        if (close != std::u16string_view::npos) return value.substr(1, close - 1);
    }
    return value;
}

bool IsSlash(char16_t c)
{
    return c == u'\\' || c == u'/';
}

bool IsAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool EqualsIgnoringAsciiCase(std::u16string_view a, std::u16string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char16_t x = a[i] >= u'a' && a[i] <= u'z' ? char16_t(a[i] - 32) : a[i];
        char16_t y = b[i] >= u'a' && b[i] <= u'z' ? char16_t(b[i] - 32) : b[i];
        if (x != y) return false;
    }
    return true;
}

// The file name of a FILE value. A quoted name is the text between the quotes. An
// unquoted one runs to the end of the line, where the file type follows it after a
// blank: that last word is dropped when it is one of the types, and so are the blanks
// before it and at the end of the line.
std::u16string_view FileName(std::u16string_view value)
{
    if (!value.empty() && value[0] == u'"') return Unquote(value);
    static constexpr std::u16string_view kFileTypes[] = {u"WAVE", u"MP3", u"AIFF", u"BINARY", u"MOTOROLA"};
    size_t end = value.find_last_not_of(u" \t");
    if (end == std::u16string_view::npos) return value;
    value = value.substr(0, end + 1);
    size_t blank = value.find_last_of(u" \t");
    if (blank == std::u16string_view::npos) return value;
    std::u16string_view lastWord = value.substr(blank + 1);
    for (std::u16string_view type : kFileTypes) {
        if (EqualsIgnoringAsciiCase(lastWord, type)) {
            return value.substr(0, value.find_last_not_of(u" \t", blank) + 1);
        }
    }
    return value;
}

// The root of a folder path: its drive ("D:") or its UNC share ("\\server\share");
// empty when it has neither.
std::u16string_view Root(std::u16string_view folder)
{
    if (folder.size() >= 2 && IsAsciiLetter(folder[0]) && folder[1] == u':') return folder.substr(0, 2);
    if (folder.size() >= 2 && IsSlash(folder[0]) && IsSlash(folder[1])) {
        size_t server = folder.find_first_of(u"\\/", 2);
        if (server == std::u16string_view::npos) return folder;
        size_t share = folder.find_first_of(u"\\/", server + 1);
        return share == std::u16string_view::npos ? folder : folder.substr(0, share);
    }
    return {};
}

// The path of a FILE name: a drive path ("D:\a.flac", also "D:a.flac") or a UNC path
// ("\\server\share\a.flac") as it is; a rooted path ("\a.flac") on the sheet's drive
// or share; any other name inside the sheet's folder.
std::u16string CuePath(const std::u16string& folder, std::u16string_view name)
{
    const bool drive = name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == u':';
    const bool unc = name.size() >= 2 && IsSlash(name[0]) && IsSlash(name[1]);
    if (drive || unc) return std::u16string(name);
    const bool rooted = !name.empty() && IsSlash(name[0]);
    std::u16string path(rooted ? Root(folder) : std::u16string_view(folder));
    path += name;
    return path;
}

class CueReader {
public:
    explicit CueReader(const std::u16string& folder) : folder_(folder) {}

    void ReadLine(CueKeyword keyword, std::u16string_view value);
    std::vector<CueItem> Finish();

private:
    const std::u16string& folder_;
    std::u16string albumTitle_;
    std::u16string albumPerformer_;
    std::u16string currentFile_;
    std::vector<CueTrack> tracks_;
    CueTrack current_;
    bool inTrack_ = false;
};

void CueReader::ReadLine(CueKeyword keyword, std::u16string_view value)
{
    switch (keyword) {
        case CueKeyword::None:
            break;
        case CueKeyword::Performer:
            (inTrack_ ? current_.performer : albumPerformer_) = Unquote(value);
            break;
        case CueKeyword::Title:
            (inTrack_ ? current_.title : albumTitle_) = Unquote(value);
            break;
        case CueKeyword::File:
            currentFile_ = CuePath(folder_, FileName(value));
            break;
        case CueKeyword::Track:
            if (inTrack_) {
                tracks_.push_back(std::move(current_));
                current_ = CueTrack();
            }
            inTrack_ = true;
            if (value.find_first_of(u" \t") != std::u16string_view::npos) current_.number = ReadNumber(value);
            break;
        case CueKeyword::Index: {
            size_t blank = value.find_first_of(u" \t");
            if (blank == std::u16string_view::npos || ReadNumber(value.substr(0, blank)) != 1) break;
            size_t time = value.find_first_not_of(u" \t", blank);
            current_.start =
                ReadCueTime(time == std::u16string_view::npos ? std::u16string_view() : value.substr(time));
            current_.file = currentFile_;
            break;
        }
    }
}

std::vector<CueItem> CueReader::Finish()
{
    tracks_.push_back(std::move(current_));
    current_ = CueTrack();
    for (size_t i = 1; i < tracks_.size(); ++i) {
        if (tracks_[i].start >= tracks_[i - 1].start) tracks_[i - 1].end = tracks_[i].start;
    }
    std::vector<CueItem> items;
    for (CueTrack& track : tracks_) {
        if (track.number < 0 || track.start < 0) continue;
        CueItem item;
        item.track = static_cast<uint32_t>(track.number);
        item.begin = track.start;
        item.end = track.end;
        item.duration = track.end > track.start ? track.end - track.start : 0;
        item.path = std::move(track.file);
        item.title = std::move(track.title);
        item.album = albumTitle_;
        item.artist = track.performer.empty() ? albumPerformer_ : std::move(track.performer);
        items.push_back(std::move(item));
    }
    return items;
}

}  // namespace

std::vector<CueItem> ParseCueSheet(std::string_view bytes, const std::u16string& folder,
                                   const CueAnsiDecoder& decodeAnsi)
{
    if (bytes.size() > kCueSheetMaxBytes) return {};
    const std::u16string text = DecodeCueText(bytes, decodeAnsi);
    if (text.empty()) return {};

    // Each line is KEYWORD, blanks, VALUE up to the line break. A line of one word, or
    // a keyword without a value, is ignored.
    CueReader reader(folder);
    const std::u16string_view rest(text);
    size_t i = 0;
    const size_t n = rest.size();
    while (i < n) {
        while (i < n && (IsBlank(rest[i]) || IsLineBreak(rest[i])))
            ++i;
        if (i == n) break;
        size_t wordStart = i;
        while (i < n && !IsBlank(rest[i]) && !IsLineBreak(rest[i]))
            ++i;
        if (i == n || IsLineBreak(rest[i])) continue;
        CueKeyword keyword = MatchKeyword(rest.substr(wordStart, i - wordStart));
        while (i < n && IsBlank(rest[i]))
            ++i;
        if (i == n || IsLineBreak(rest[i])) continue;
        size_t valueStart = i;
        while (i < n && !IsLineBreak(rest[i]))
            ++i;
        reader.ReadLine(keyword, rest.substr(valueStart, i - valueStart));
    }
    return reader.Finish();
}
