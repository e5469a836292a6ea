#include "manager/media/TagText.h"

namespace {

const char16_t kReplacement = 0xFFFD;

void AppendCodePoint(std::u16string& out, uint32_t cp)
{
    if (cp < 0x10000) {
        out.push_back(static_cast<char16_t>(cp));
    } else {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    }
}

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\f' || c == u'\v';
}

}  // namespace

std::u16string Latin1Text(const uint8_t* p, size_t n)
{
    std::u16string out;
    out.reserve(n);
    for (size_t i = 0; i < n && p[i] != 0; ++i)
        out.push_back(p[i]);
    return out;
}

std::u16string Utf8Text(const uint8_t* p, size_t n)
{
    std::u16string out;
    out.reserve(n);
    size_t i = 0;
    while (i < n && p[i] != 0) {
        uint8_t b = p[i];
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        }
        size_t len;
        uint32_t cp, min;
        if (b >= 0xC2 && b <= 0xDF) {
            len = 2;
            cp = b & 0x1F;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            len = 3;
            cp = b & 0x0F;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            len = 4;
            cp = b & 0x07;
            min = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k < len && i + k < n && (p[i + k] & 0xC0) == 0x80; ++k)
            cp = (cp << 6) | (p[i + k] & 0x3F);
        if (k < len || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            // A broken sequence stands for one replacement; decoding resumes at the
            // first byte that did not belong to it.
            out.push_back(kReplacement);
            i += k;
            continue;
        }
        AppendCodePoint(out, cp);
        i += len;
    }
    return out;
}

std::u16string Utf16Text(const uint8_t* p, size_t n, bool bigEndian)
{
    std::u16string out;
    out.reserve(n / 2);
    for (size_t i = 0; i + 1 < n; i += 2) {
        char16_t c =
            bigEndian ? static_cast<char16_t>(p[i] << 8 | p[i + 1]) : static_cast<char16_t>(p[i + 1] << 8 | p[i]);
        if (c == 0) break;
        out.push_back(c);
    }
    // Unpaired surrogates are kept: the text stays as the tag holds it, and Windows
    // draws them as it draws any other unpaired surrogate.
    return out;
}

std::u16string Utf16BomText(const uint8_t* p, size_t n)
{
    if (n >= 2 && p[0] == 0xFF && p[1] == 0xFE) return Utf16Text(p + 2, n - 2, false);
    if (n >= 2 && p[0] == 0xFE && p[1] == 0xFF) return Utf16Text(p + 2, n - 2, true);
    return Utf16Text(p, n, Utf16OrderEvidence(p, n) > 0);
}

int Utf16OrderEvidence(const uint8_t* p, size_t n)
{
    int evidence = 0;
    size_t units = n / 2;
    auto unit = [p](size_t i, bool bigEndian) {
        return bigEndian ? static_cast<char16_t>(p[2 * i] << 8 | p[2 * i + 1])
                         : static_cast<char16_t>(p[2 * i + 1] << 8 | p[2 * i]);
    };
    // Surrogates that pair up speak for an order, broken ones against it.
    auto surrogates = [&](bool bigEndian) {
        int score = 0;
        for (size_t i = 0; i < units; ++i) {
            char16_t c = unit(i, bigEndian);
            if (c >= 0xD800 && c <= 0xDBFF) {
                char16_t next = i + 1 < units ? unit(i + 1, bigEndian) : 0;
                if (next >= 0xDC00 && next <= 0xDFFF) {
                    ++score;
                    ++i;
                } else {
                    --score;
                }
            } else if (c >= 0xDC00 && c <= 0xDFFF) {
                --score;
            }
        }
        return score;
    };
    for (size_t i = 0; i < units; ++i) {
        if (p[2 * i] == 0 && p[2 * i + 1] != 0) ++evidence;
        if (p[2 * i] != 0 && p[2 * i + 1] == 0) --evidence;
    }
    evidence += 2 * (surrogates(true) - surrogates(false));
    return evidence;
}

uint32_t TrackNumber(const std::u16string& text)
{
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    if (i < text.size() && text[i] == u'+') ++i;
    uint64_t value = 0;
    bool any = false;
    for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
        value = value * 10 + (text[i] - u'0');
        if (value > 0xFFFFFFFFu) return 0;
        any = true;
    }
    return any ? static_cast<uint32_t>(value) : 0;
}

std::u16string TrimBlanks(const std::u16string& text)
{
    size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    return text.substr(b, e - b);
}

bool AsciiNameIs(const uint8_t* p, size_t n, const char* name)
{
    size_t i = 0;
    for (; i < n && name[i] != 0; ++i) {
        uint8_t c = p[i];
        if (c >= 'a' && c <= 'z') c = static_cast<uint8_t>(c - 'a' + 'A');
        uint8_t m = static_cast<uint8_t>(name[i]);
        if (m >= 'a' && m <= 'z') m = static_cast<uint8_t>(m - 'a' + 'A');
        if (c != m) return false;
    }
    return i == n && name[i] == 0;
}

void AppendValue(std::u16string& field, const std::u16string& value, const char16_t* separator)
{
    if (value.empty()) return;
    if (!field.empty()) field += separator;
    field += value;
}
