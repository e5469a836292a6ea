#include "manager/media/TagTracker.h"

#include "manager/media/TagText.h"

#include <cstring>

namespace {

const size_t kModSignatureAt = 1080;
const size_t kHeadSize = kModSignatureAt + 4;

bool IsDigit(uint8_t c)
{
    return c >= '0' && c <= '9';
}

bool IsModSignature(const uint8_t* s)
{
    static const char* const kFixed[] = {"M.K.", "M!K!", "M&K!", "N.T.", "CD81", "OKTA", "OCTA"};
    for (const char* fixed : kFixed) {
        if (std::memcmp(s, fixed, 4) == 0) return true;
    }
    if ((std::memcmp(s, "FLT", 3) == 0 || std::memcmp(s, "TDZ", 3) == 0) && IsDigit(s[3])) return true;
    if (IsDigit(s[0]) && std::memcmp(s + 1, "CHN", 3) == 0) return true;
    return IsDigit(s[0]) && IsDigit(s[1]) && s[2] == 'C' && (s[3] == 'H' || s[3] == 'N');
}

}  // namespace

bool ReadTracker(const TagRange& range, TagInfo& info)
{
    size_t got;
    const uint8_t* p = range.GetUpTo(0, kHeadSize, got);
    if (!p) return false;
    size_t at, length;
    if (got >= 30 && std::memcmp(p, "IMPM", 4) == 0) {
        at = 4;
        length = 26;
    } else if (got >= 37 && std::memcmp(p, "Extended Module: ", 17) == 0) {
        at = 17;
        length = 20;
    } else if (got >= 48 && std::memcmp(p + 44, "SCRM", 4) == 0) {
        at = 0;
        length = 28;
    } else if (got >= kHeadSize && IsModSignature(p + kModSignatureAt)) {
        at = 0;
        length = 20;
    } else {
        return false;
    }
    info.title = TrimBlanks(Latin1Text(p + at, length));
    return true;
}
