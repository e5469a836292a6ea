#include "manager/media/PlaylistText.h"

#include "manager/media/TagDuration.h"

#include <algorithm>

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// Windows-1252 from 80 to 9F; the rest of the code page is Latin-1.
constexpr char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool HasPrefix(std::string_view bytes, std::string_view mark)
{
    return bytes.size() >= mark.size() && bytes.compare(0, mark.size(), mark) == 0;
}

void AppendCodePoint(std::u16string& text, uint32_t codePoint)
{
    if (codePoint < 0x10000) {
        text += static_cast<char16_t>(codePoint);
    } else {
        codePoint -= 0x10000;
        text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
        text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
    }
}

// Reads one UTF-8 sequence at the start of bytes (not empty). Returns its length and
// sets codePoint, or, for an ill-formed sequence, returns the length of its longest
// valid beginning (at least 1) and sets codePoint to -1.
size_t ReadUtf8Sequence(std::string_view bytes, int32_t& codePoint)
{
    const unsigned lead = static_cast<unsigned char>(bytes[0]);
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
        const unsigned next = static_cast<unsigned char>(bytes[i]);
        if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xBF)) return i;
        value = value << 6 | static_cast<int32_t>(next & 0x3F);
    }
    codePoint = value;
    return length;
}

enum class ByteText { Ascii, Utf8, Other };

ByteText ClassifyBytes(std::string_view bytes)
{
    ByteText kind = ByteText::Ascii;
    while (!bytes.empty()) {
        int32_t codePoint;
        const size_t length = ReadUtf8Sequence(bytes, codePoint);
        if (codePoint < 0) return ByteText::Other;
        if (length > 1) kind = ByteText::Utf8;
        bytes.remove_prefix(length);
    }
    return kind;
}

// Byte pairs to UTF-16 units as they stand; an odd last byte is dropped.
std::u16string DecodeUtf16(std::string_view bytes, bool bigEndian)
{
    std::u16string text(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned first = static_cast<unsigned char>(bytes[2 * i]);
        const unsigned second = static_cast<unsigned char>(bytes[2 * i + 1]);
        text[i] = static_cast<char16_t>(bigEndian ? (first << 8 | second) : (second << 8 | first));
    }
    return text;
}

bool IsAscii(char c)
{
    const unsigned byte = static_cast<unsigned char>(c);
    return byte > 0 && byte < 0x80;
}

std::u16string DecodeAny(std::string_view bytes, bool utf8, const PlaylistAnsiDecoder& decodeAnsi)
{
    if (HasPrefix(bytes, "\xFF\xFE")) return DecodeUtf16(bytes.substr(2), false);
    if (HasPrefix(bytes, "\xFE\xFF")) return DecodeUtf16(bytes.substr(2), true);
    if (HasPrefix(bytes, "\xEF\xBB\xBF")) return DecodeUtf8(bytes.substr(3));
    if (bytes.size() >= 2 && IsAscii(bytes[0]) && bytes[1] == 0) return DecodeUtf16(bytes, false);
    if (bytes.size() >= 2 && bytes[0] == 0 && IsAscii(bytes[1])) return DecodeUtf16(bytes, true);
    if (utf8) return DecodeUtf8(bytes);
    switch (ClassifyBytes(bytes)) {
        case ByteText::Ascii:
            return std::u16string(bytes.begin(), bytes.end());
        case ByteText::Utf8:
            return DecodeUtf8(bytes);
        case ByteText::Other:
            break;
    }
    return decodeAnsi ? decodeAnsi(bytes) : std::u16string();
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c + 32) : c;
}

bool IsDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

std::u16string DecodeWindows1252(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (unsigned char c : bytes)
        text += c >= 0x80 && c < 0xA0 ? kWindows1252High[c - 0x80] : static_cast<char16_t>(c);
    return text;
}

std::u16string DecodeUtf8(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    while (!bytes.empty()) {
        int32_t codePoint;
        const size_t length = ReadUtf8Sequence(bytes, codePoint);
        if (codePoint < 0) {
            text += kReplacement;
        } else {
            AppendCodePoint(text, static_cast<uint32_t>(codePoint));
        }
        bytes.remove_prefix(length);
    }
    return text;
}

std::string EncodeUtf8(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = kReplacement;
        }
        if (c < 0x80) {
            bytes += static_cast<char>(c);
        } else if (c < 0x800) {
            bytes += static_cast<char>(0xC0 | c >> 6);
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes += static_cast<char>(0xE0 | c >> 12);
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            bytes += static_cast<char>(0xF0 | c >> 18);
            bytes += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            bytes += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            bytes += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return bytes;
}

std::u16string DecodePlaylistText(std::string_view bytes, bool utf8, const PlaylistAnsiDecoder& decodeAnsi)
{
    std::u16string text = DecodeAny(bytes, utf8, decodeAnsi);
    text.erase(std::remove(text.begin(), text.end(), u'\0'), text.end());
    return text;
}

std::vector<std::u16string_view> PlaylistLines(std::u16string_view text)
{
    std::vector<std::u16string_view> lines;
    size_t i = 0;
    while (i < text.size()) {
        const size_t end = text.find_first_of(u"\r\n", i);
        const size_t stop = end == std::u16string_view::npos ? text.size() : end;
        const std::u16string_view line = TrimPlaylistBlanks(text.substr(i, stop - i));
        if (!line.empty()) lines.push_back(line);
        i = stop;
        if (i < text.size() && text[i] == u'\r') ++i;
        if (i < text.size() && text[i] == u'\n') ++i;
    }
    return lines;
}

std::u16string_view TrimPlaylistBlanks(std::u16string_view text)
{
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool StartsWithIgnoringAsciiCase(std::u16string_view text, std::u16string_view prefix)
{
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
    }
    return true;
}

bool ReadPlaylistSeconds(std::u16string_view text, int64_t& duration)
{
    size_t i = 0;
    if (i < text.size() && text[i] == u'+') ++i;
    const uint64_t maxSeconds = static_cast<uint64_t>(kMaxMediaDuration / kUnitsPerSecond);
    uint64_t seconds = 0;
    size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
        seconds = seconds * 10 + (text[i] - u'0');
        if (seconds > maxSeconds) return false;
    }
    int64_t fraction = 0;
    if (i < text.size() && text[i] == u'.') {
        int64_t scale = kUnitsPerSecond;
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits) {
            scale /= 10;
            fraction += (text[i] - u'0') * scale;
        }
    }
    if (digits == 0 || i != text.size()) return false;
    const int64_t value = static_cast<int64_t>(seconds) * kUnitsPerSecond + fraction;
    if (value > kMaxMediaDuration) return false;
    duration = value;
    return true;
}

bool ReadPlaylistNumber(std::u16string_view text, uint64_t max, uint64_t& value)
{
    if (text.empty()) return false;
    uint64_t number = 0;
    for (char16_t c : text) {
        if (!IsDigit(c)) return false;
        const uint64_t digit = static_cast<uint64_t>(c - u'0');
        if (number > max / 10 || digit > max - number * 10) return false;
        number = number * 10 + digit;
    }
    value = number;
    return true;
}

void SplitDisplayTitle(std::u16string_view display, std::u16string& artist, std::u16string& title)
{
    const size_t dash = display.find(u" - ");
    if (dash == std::u16string_view::npos) {
        artist.clear();
        title = display;
        return;
    }
    artist = display.substr(0, dash);
    title = display.substr(dash + 3);
}
