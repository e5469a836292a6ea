#include "manager/media/TagMatroska.h"

#include "manager/media/TagDuration.h"

#include <cmath>
#include <cstring>

namespace {

const uint32_t kEbmlId = 0x1A45DFA3;
const uint32_t kSegmentId = 0x18538067;
const uint32_t kInfoId = 0x1549A966;
const uint32_t kClusterId = 0x1F43B675;
const uint32_t kTimecodeScaleId = 0x2AD7B1;
const uint32_t kDurationId = 0x4489;
const uint64_t kDefaultTimecodeScale = 1000000;  // nanoseconds a tick
const double kNanosecondsPerUnit = 100;
// Elements looked at in one level before giving up: the segment information comes
// after a few others at most (seek head, void, chapters).
const int kMaxElements = 64;

struct Element {
    uint32_t id = 0;
    uint64_t dataPos = 0;  // in the parent range
    uint64_t size = 0;     // of the data; with unknownSize, to the end of the parent
    bool unknownSize = false;
};

// The length of a variable-size number from its first byte (1 to 8), 0 when invalid.
size_t VintLength(uint8_t first)
{
    for (size_t length = 1; length <= 8; ++length) {
        if (first & (0x80 >> (length - 1))) return length;
    }
    return 0;
}

// The element whose header is at pos; false when the header is not in range or is
// malformed. A size that runs past the end of the range is cut there.
bool ReadElement(const TagRange& range, uint64_t pos, Element& e)
{
    size_t got;
    const uint8_t* p = range.GetUpTo(pos, 12, got);
    if (!p) return false;
    const size_t idLength = VintLength(p[0]);
    if (idLength == 0 || idLength > 4 || idLength >= got) return false;
    e.id = 0;
    for (size_t i = 0; i < idLength; ++i)
        e.id = e.id << 8 | p[i];
    const uint8_t* s = p + idLength;
    const size_t sizeLength = VintLength(s[0]);
    if (sizeLength == 0 || idLength + sizeLength > got) return false;
    uint64_t size = s[0] & (0xFF >> sizeLength);
    bool allOnes = size == (0xFFu >> sizeLength);
    for (size_t i = 1; i < sizeLength; ++i) {
        size = size << 8 | s[i];
        allOnes = allOnes && s[i] == 0xFF;
    }
    e.dataPos = pos + idLength + sizeLength;
    if (e.dataPos > range.size()) return false;
    const uint64_t room = range.size() - e.dataPos;
    e.unknownSize = allOnes;
    e.size = allOnes || size > room ? room : size;
    return true;
}

uint64_t UnsignedValue(const uint8_t* p, size_t n)
{
    uint64_t value = 0;
    for (size_t i = 0; i < n; ++i)
        value = value << 8 | p[i];
    return value;
}

// A 4- or 8-byte big-endian IEEE float; NaN for any other size.
double FloatValue(const uint8_t* p, size_t n)
{
    if (n == 4) {
        const uint32_t bits = static_cast<uint32_t>(UnsignedValue(p, 4));
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    if (n == 8) {
        const uint64_t bits = UnsignedValue(p, 8);
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    return std::nan("");
}

int64_t InfoDuration(const TagRange& info)
{
    uint64_t scale = kDefaultTimecodeScale;
    double ticks = 0;
    Element e;
    uint64_t pos = 0;
    for (int i = 0; i < kMaxElements && ReadElement(info, pos, e); ++i) {
        if (e.id == kTimecodeScaleId && e.size >= 1 && e.size <= 8) {
            const uint8_t* p = info.Get(e.dataPos, static_cast<size_t>(e.size));
            if (p) scale = UnsignedValue(p, static_cast<size_t>(e.size));
        } else if (e.id == kDurationId && (e.size == 4 || e.size == 8)) {
            const uint8_t* p = info.Get(e.dataPos, static_cast<size_t>(e.size));
            if (p) ticks = FloatValue(p, static_cast<size_t>(e.size));
        }
        pos = e.dataPos + e.size;
    }
    const double units = ticks * static_cast<double>(scale) / kNanosecondsPerUnit;
    // NaN fails both comparisons.
    if (!(units >= 1 && units <= static_cast<double>(kMaxMediaDuration))) return 0;
    return static_cast<int64_t>(units);
}

}  // namespace

bool IsMatroska(const uint8_t* p, size_t n)
{
    return p && n >= 4 && UnsignedValue(p, 4) == kEbmlId;
}

int64_t MatroskaDuration(const TagRange& range)
{
    Element e;
    if (!ReadElement(range, 0, e) || e.id != kEbmlId || e.unknownSize) return 0;
    // Level 0: the EBML header, then the segment (void elements may come between).
    uint64_t pos = e.dataPos + e.size;
    int i = 0;
    for (; i < kMaxElements && ReadElement(range, pos, e); ++i) {
        if (e.id == kSegmentId) break;
        if (e.unknownSize) return 0;
        pos = e.dataPos + e.size;
    }
    if (i == kMaxElements || e.id != kSegmentId) return 0;
    const TagRange segment = range.Sub(e.dataPos, e.size);
    pos = 0;
    for (i = 0; i < kMaxElements && ReadElement(segment, pos, e); ++i) {
        if (e.id == kInfoId) return InfoDuration(segment.Sub(e.dataPos, e.size));
        if (e.id == kClusterId || e.unknownSize) return 0;
        pos = e.dataPos + e.size;
    }
    return 0;
}
