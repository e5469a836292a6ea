#include "manager/media/TagMp4.h"
#include "manager/media/ByteOrder.h"

#include "manager/media/TagDuration.h"
#include "manager/media/TagText.h"

#include <cstring>

namespace {

// Values of an item that holds several are joined like this.
const char16_t kSeparator[] = u", ";
const uint32_t kTypeUtf8 = 1;
const uint32_t kTypeUtf16 = 2;
const uint32_t kTypeJpeg = 13;
const uint32_t kTypePng = 14;
const uint32_t kTypeBmp = 27;

struct Atom {
    uint64_t pos;         // of the header, in the parent range
    uint64_t headerSize;  // 8, or 16 with a 64-bit size
    uint64_t size;        // header included
    char type[4];
};

// The atom at pos, if its header is there and it fits into range; a size of 0 runs to
// the end of the range.
bool ReadAtom(const TagRange& range, uint64_t pos, Atom& atom)
{
    if (pos > range.size() || range.size() - pos < 8) return false;
    const uint8_t* h = range.Get(pos, 8);
    if (!h) return false;
    atom.pos = pos;
    atom.headerSize = 8;
    atom.size = BigEndian32(h);
    std::memcpy(atom.type, h + 4, 4);
    if (atom.size == 1) {
        if (range.size() - pos < 16) return false;
        const uint8_t* large = range.Get(pos + 8, 8);
        if (!large) return false;
        atom.size = uint64_t(BigEndian32(large)) << 32 | BigEndian32(large + 4);
        atom.headerSize = 16;
    } else if (atom.size == 0) {
        atom.size = range.size() - pos;
    }
    return atom.size >= atom.headerSize && atom.size <= range.size() - pos;
}

// The content of the first child of range of the given type.
bool FindChild(const TagRange& range, const char* type, TagRange& child)
{
    Atom atom;
    for (uint64_t pos = 0; ReadAtom(range, pos, atom); pos += atom.size) {
        if (std::memcmp(atom.type, type, 4) == 0) {
            child = range.Sub(pos + atom.headerSize, atom.size - atom.headerSize);
            return true;
        }
    }
    return false;
}

// The text of an item's data atoms, or with number set, the track of a trkn item.
void ReadItem(const TagRange& item, std::u16string* text, uint32_t* number)
{
    Atom atom;
    for (uint64_t pos = 0; ReadAtom(item, pos, atom); pos += atom.size) {
        if (std::memcmp(atom.type, "data", 4) != 0 || atom.size - atom.headerSize < 8) continue;
        size_t n = static_cast<size_t>(atom.size - atom.headerSize - 8);
        const uint8_t* p = item.Get(pos + atom.headerSize, n + 8);
        if (!p) return;
        uint32_t type = BigEndian32(p) & 0xFFFFFF;
        p += 8;  // type and locale
        if (number) {
            // Zero, track, total and zero, as 16-bit numbers.
            if (n >= 4) *number = uint32_t(p[2]) << 8 | p[3];
            return;
        }
        if (type == kTypeUtf8) AppendValue(*text, Utf8Text(p, n), kSeparator);
        if (type == kTypeUtf16) AppendValue(*text, Utf16Text(p, n, true), kSeparator);
    }
}

// The duration in a movie or media header (mvhd, mdhd): after version and flags, the
// creation and modification times, the time scale and the duration, 32 bits each in
// version 0, the times and the duration 64 bits in version 1. A duration of all ones
// is unknown.
int64_t HeaderDuration(const TagRange& header)
{
    const uint8_t* p = header.Get(0, 4);
    if (!p) return 0;
    const bool wide = p[0] == 1;
    const uint8_t* t = header.Get(wide ? 20 : 12, wide ? 12 : 8);
    if (!t) return 0;
    const uint32_t timeScale = BigEndian32(t);
    uint64_t duration = BigEndian32(t + 4);
    if (wide) {
        duration = duration << 32 | BigEndian32(t + 8);
        if (duration == UINT64_MAX) return 0;
    } else if (duration == UINT32_MAX) {
        return 0;
    }
    return TicksToDuration(duration, timeScale);
}

// The movie header's duration, or the longest track's when that gives none.
int64_t MovieDuration(const TagRange& moov)
{
    TagRange header(moov);
    if (FindChild(moov, "mvhd", header)) {
        if (int64_t duration = HeaderDuration(header)) return duration;
    }
    int64_t longest = 0;
    Atom atom;
    for (uint64_t pos = 0; ReadAtom(moov, pos, atom); pos += atom.size) {
        if (std::memcmp(atom.type, "trak", 4) != 0) continue;
        TagRange trak = moov.Sub(pos + atom.headerSize, atom.size - atom.headerSize);
        TagRange mdia(trak);
        if (!FindChild(trak, "mdia", mdia) || !FindChild(mdia, "mdhd", header)) continue;
        int64_t duration = HeaderDuration(header);
        if (duration > longest) longest = duration;
    }
    return longest;
}

// The item list of the movie: moov/udta/meta/ilst.
bool FindItemList(const TagRange& moov, TagRange& ilst)
{
    TagRange udta(moov), meta(moov);
    if (!FindChild(moov, "udta", udta) || !FindChild(udta, "meta", meta)) return false;
    // meta is a full atom (version and flags before its children), except in files
    // written the QuickTime way, where hdlr follows its header at once.
    const uint8_t* h = meta.Get(4, 4);
    if (!h || std::memcmp(h, "hdlr", 4) != 0) meta = meta.Sub(4, meta.size());
    return FindChild(meta, "ilst", ilst);
}

}  // namespace

bool ReadMp4Pictures(const TagRange& range, CoverChoice& choice)
{
    TagRange moov(range), ilst(range), covr(range);
    if (!FindChild(range, "moov", moov) || !FindItemList(moov, ilst) || !FindChild(ilst, "covr", covr)) return false;
    // The item's data atoms hold the pictures, each with the well-known type of its
    // format; the first is the cover.
    Atom atom;
    for (uint64_t pos = 0; !choice.Done() && ReadAtom(covr, pos, atom); pos += atom.size) {
        if (std::memcmp(atom.type, "data", 4) != 0 || atom.size - atom.headerSize < 8) continue;
        const uint64_t size = atom.size - atom.headerSize - 8;
        const uint8_t* type = covr.Get(pos + atom.headerSize, 8);
        if (!type || !choice.Wants(CoverChoice::kFrontCover, size)) continue;
        const uint8_t* data = covr.Get(pos + atom.headerSize + 8, static_cast<size_t>(size));
        if (!data) break;
        const uint32_t format = BigEndian32(type) & 0xFFFFFF;
        const char* mime = format == kTypeJpeg  ? "image/jpeg"
                           : format == kTypePng ? "image/png"
                           : format == kTypeBmp ? "image/bmp"
                                                : "";
        choice.Offer(CoverChoice::kFrontCover, data, static_cast<size_t>(size), mime);
    }
    return true;
}

bool ReadMp4(const TagRange& range, TagInfo& info)
{
    TagRange moov(range), ilst(range);
    if (!FindChild(range, "moov", moov)) return false;
    info.duration = MovieDuration(moov);
    if (!FindItemList(moov, ilst)) return false;

    Atom atom;
    for (uint64_t pos = 0; ReadAtom(ilst, pos, atom); pos += atom.size) {
        TagRange item = ilst.Sub(pos + atom.headerSize, atom.size - atom.headerSize);
        if (std::memcmp(atom.type, "\251nam", 4) == 0 && info.title.empty()) {
            ReadItem(item, &info.title, nullptr);
        } else if (std::memcmp(atom.type, "\251ART", 4) == 0 && info.artist.empty()) {
            ReadItem(item, &info.artist, nullptr);
        } else if (std::memcmp(atom.type, "\251alb", 4) == 0 && info.album.empty()) {
            ReadItem(item, &info.album, nullptr);
        } else if (std::memcmp(atom.type, "trkn", 4) == 0 && info.track == 0) {
            ReadItem(item, nullptr, &info.track);
        }
    }
    return true;
}
