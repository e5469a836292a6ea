#include "manager/media/TagId3.h"
#include "manager/media/ByteOrder.h"

#include "manager/media/TagText.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

enum Field { kTitle, kArtist, kAlbum, kTrack, kFieldCount, kOther = kFieldCount };

// Values of a frame that holds several are joined like this.
const char16_t kSeparator[] = u" ";
// Enough of a picture frame to hold its MIME type, picture type and a description of
// common length.
const size_t kPictureHeadPeek = 1024;

uint32_t Synchsafe(const uint8_t* p)
{
    return uint32_t(p[0] & 0x7F) << 21 | uint32_t(p[1] & 0x7F) << 14 | uint32_t(p[2] & 0x7F) << 7 | (p[3] & 0x7F);
}

bool IsFrameIdChar(uint8_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

bool IsFrameId(const uint8_t* id, size_t n)
{
    for (size_t i = 0; i < n; ++i) {
        if (!IsFrameIdChar(id[i])) return false;
    }
    return true;
}

Field FrameField(const uint8_t* id, bool shortId)
{
    static const char* const kShort[kFieldCount] = {"TT2", "TP1", "TAL", "TRK"};
    static const char* const kLong[kFieldCount] = {"TIT2", "TPE1", "TALB", "TRCK"};
    for (int f = 0; f < kFieldCount; ++f) {
        if (shortId ? std::memcmp(id, kShort[f], 3) == 0 : std::memcmp(id, kLong[f], 4) == 0)
            return static_cast<Field>(f);
    }
    return kOther;
}

// Undoes unsynchronisation: every 0xFF 0x00 pair stands for 0xFF.
std::vector<uint8_t> Resync(const uint8_t* p, size_t n)
{
    std::vector<uint8_t> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) {
        out.push_back(p[i]);
        if (p[i] == 0xFF && i + 1 < n && p[i + 1] == 0) ++i;
    }
    return out;
}

// Calls f(p, n) for each NUL-separated value of UTF-16 text (a NUL of two zero bytes
// at an even offset).
template <class F>
void ForEachUtf16Value(const uint8_t* d, size_t n, F f)
{
    size_t begin = 0;
    for (size_t i = 0;; i += 2) {
        if (i + 1 >= n) {
            f(d + begin, n - begin);
            return;
        }
        if (d[i] == 0 && d[i + 1] == 0) {
            f(d + begin, i - begin);
            begin = i + 2;
        }
    }
}

bool HasBom(const uint8_t* p, size_t n)
{
    return n >= 2 && ((p[0] == 0xFF && p[1] == 0xFE) || (p[0] == 0xFE && p[1] == 0xFF));
}

// Evidence for the byte order of the values of a UTF-16 text frame (encoding 1) that
// come before any byte-order mark.
int NoBomEvidence(const std::vector<uint8_t>& data)
{
    int evidence = 0;
    if (data.empty() || data[0] != 1) return evidence;
    bool marked = false;
    ForEachUtf16Value(data.data() + 1, data.size() - 1, [&](const uint8_t* p, size_t n) {
        marked = marked || HasBom(p, n);
        if (!marked) evidence += Utf16OrderEvidence(p, n);
    });
    return evidence;
}

// The text of a text frame's data: an encoding byte, then one or more values
// separated by NUL characters. UTF-16 values without a byte-order mark take the one of
// the value before them, or noBomBigEndian.
std::u16string FrameText(const std::vector<uint8_t>& data, bool noBomBigEndian)
{
    std::u16string text;
    if (data.empty()) return text;
    uint8_t encoding = data[0];
    const uint8_t* d = data.data() + 1;
    size_t n = data.size() - 1;
    if (encoding == 0 || encoding == 3) {
        size_t begin = 0;
        for (size_t i = 0; i <= n; ++i) {
            if (i == n || d[i] == 0) {
                AppendValue(text, encoding == 0 ? Latin1Text(d + begin, i - begin) : Utf8Text(d + begin, i - begin),
                            kSeparator);
                begin = i + 1;
            }
        }
    } else if (encoding == 1 || encoding == 2) {
        bool bigEndian = encoding == 2 || noBomBigEndian;
        ForEachUtf16Value(d, n, [&](const uint8_t* p, size_t len) {
            if (encoding == 1 && HasBom(p, len)) {
                bigEndian = p[0] == 0xFE;
                p += 2;
                len -= 2;
            }
            AppendValue(text, Utf16Text(p, len, bigEndian), kSeparator);
        });
    }
    return text;
}

struct FrameHeader {
    const uint8_t* id;
    bool shortId;  // a three-character identifier of version 2.2
    uint64_t size;
    uint8_t formatFlags;
};

class Id3v2Walker {
public:
    Id3v2Walker(const TagRange& frames, int major, bool unsynchronised)
        : frames_(frames), major_(major), unsynchronised_(unsynchronised), headerSize_(major == 2 ? 6 : 10)
    {
    }

    void Read(uint64_t pos, TagInfo& info)
    {
        // The first frame of a kind counts, even when its text cannot be read.
        bool seen[kFieldCount] = {};
        std::vector<uint8_t> data[kFieldCount];
        FrameHeader h;
        while (ParseHeader(pos, h)) {
            Field field = FrameField(h.id, h.shortId);
            if (field != kOther && !seen[field]) {
                seen[field] = true;
                const uint8_t* d = frames_.Get(pos + headerSize_, static_cast<size_t>(h.size));
                if (!d) break;
                data[field] = Payload(d, static_cast<size_t>(h.size), h.formatFlags);
            }
            pos += headerSize_ + h.size;
        }
        // A writer that leaves out byte-order marks does so in every frame, so the
        // frames decide the order together.
        int evidence = 0;
        for (const std::vector<uint8_t>& d : data)
            evidence += NoBomEvidence(d);
        bool bigEndian = evidence > 0;
        info.title = FrameText(data[kTitle], bigEndian);
        info.artist = FrameText(data[kArtist], bigEndian);
        info.album = FrameText(data[kAlbum], bigEndian);
        info.track = TrackNumber(FrameText(data[kTrack], bigEndian));
    }

    // Offers the pictures of APIC frames (PIC in version 2.2) to choice.
    void ReadPictures(uint64_t pos, CoverChoice& choice)
    {
        FrameHeader h;
        while (!choice.Done() && ParseHeader(pos, h)) {
            const bool picture =
                major_ == 2 ? std::memcmp(h.id, "PIC", 3) == 0 : !h.shortId && std::memcmp(h.id, "APIC", 4) == 0;
            // The frame's head tells the picture's type before its bytes are fetched;
            // compressed and encrypted frames have no head to read.
            size_t got;
            const size_t peek = h.size < kPictureHeadPeek ? static_cast<size_t>(h.size) : kPictureHeadPeek;
            const uint8_t* d = picture ? frames_.GetUpTo(pos + headerSize_, peek, got) : nullptr;
            const std::vector<uint8_t> headBytes = d ? Payload(d, got, h.formatFlags) : std::vector<uint8_t>();
            Picture head;
            if (!headBytes.empty() && (!ParsePicture(headBytes, head) || choice.Wants(head.type, 1)) &&
                h.size <= CoverChoice::kMaxBytes + kPictureHeadPeek) {
                d = frames_.Get(pos + headerSize_, static_cast<size_t>(h.size));
                if (!d) break;
                const std::vector<uint8_t> data = Payload(d, static_cast<size_t>(h.size), h.formatFlags);
                Picture whole;
                if (ParsePicture(data, whole))
                    choice.Offer(whole.type, data.data() + whole.at, data.size() - whole.at, whole.mime);
            }
            pos += headerSize_ + h.size;
        }
    }

private:
    struct Picture {
        uint8_t type = 0;
        std::string mime;
        size_t at = 0;  // where the picture's bytes begin
    };

    // The head of an APIC frame's data: the text encoding, the MIME type (in version 2.2
    // three letters of an image format), the picture type and a description ending in a
    // NUL of its encoding. False when it is not all there.
    bool ParsePicture(const std::vector<uint8_t>& data, Picture& picture) const
    {
        const uint8_t* d = data.data();
        const size_t n = data.size();
        if (n < 2) return false;
        const uint8_t encoding = d[0];
        size_t i = 1;
        if (major_ == 2) {
            if (n < 5) return false;
            if (AsciiNameIs(d + 1, 3, "JPG")) picture.mime = "image/jpeg";
            if (AsciiNameIs(d + 1, 3, "PNG")) picture.mime = "image/png";
            i = 4;
        } else {
            const uint8_t* end = static_cast<const uint8_t*>(std::memchr(d + 1, 0, n - 1));
            if (!end) return false;
            picture.mime.assign(d + 1, end);
            i = static_cast<size_t>(end - d) + 1;
        }
        if (i >= n) return false;
        picture.type = d[i++];
        if (encoding == 1 || encoding == 2) {
            for (;; i += 2) {
                if (i + 1 >= n) return false;
                if (d[i] == 0 && d[i + 1] == 0) break;
            }
            picture.at = i + 2;
        } else {
            const uint8_t* end = static_cast<const uint8_t*>(std::memchr(d + i, 0, n - i));
            if (!end) return false;
            picture.at = static_cast<size_t>(end - d) + 1;
        }
        return picture.at <= n;
    }

    // The frame header at pos, when one is there and its frame lies inside the tag;
    // padding, a broken identifier or a size past the end ends the walk.
    bool ParseHeader(uint64_t pos, FrameHeader& h) const
    {
        if (pos > frames_.size() || headerSize_ > frames_.size() - pos) return false;
        const uint8_t* p = frames_.Get(pos, headerSize_);
        if (!p || p[0] == 0) return false;
        h.id = p;
        h.formatFlags = 0;
        if (major_ == 2) {
            h.shortId = true;
            h.size = uint32_t(p[3]) << 16 | uint32_t(p[4]) << 8 | p[5];
        } else {
            // iTunes once wrote version 2.2 identifiers, NUL-padded, into 2.3 tags.
            h.shortId = major_ == 3 && p[3] == 0;
            h.size = major_ == 3 ? BigEndian32(p + 4) : FrameSize24(pos, p + 4);
            h.formatFlags = p[9];
        }
        if (!IsFrameId(p, h.shortId ? 3 : 4)) return false;
        uint64_t room = frames_.size() - pos - headerSize_;
        return h.size != 0 && h.size <= room;
    }

    // A version 2.4 frame size is synchsafe, but some writers stored plain integers.
    // A size with a high bit set can only be plain; otherwise the plain reading wins
    // when only it leads to a frame, padding or the end of the tag.
    uint64_t FrameSize24(uint64_t pos, const uint8_t* s) const
    {
        uint32_t plain = BigEndian32(s);
        if ((s[0] | s[1] | s[2] | s[3]) & 0x80) return plain;
        uint32_t safe = Synchsafe(s);
        if (safe == plain || LeadsOn(pos + headerSize_ + safe)) return safe;
        return LeadsOn(pos + headerSize_ + plain) ? plain : safe;
    }

    bool LeadsOn(uint64_t next) const
    {
        if (next == frames_.size()) return true;
        if (next > frames_.size()) return false;
        const uint8_t* p = frames_.Get(next, 1);
        if (p && *p == 0) return true;
        if (headerSize_ > frames_.size() - next) return false;
        p = frames_.Get(next, 4);
        return p && IsFrameId(p, 4);
    }

    // The frame's data without the bytes its flags add, unsynchronisation undone;
    // empty for compressed and encrypted frames, which are not read.
    std::vector<uint8_t> Payload(const uint8_t* d, size_t n, uint8_t flags) const
    {
        if (major_ == 3) {
            if (flags & 0xC0) return {};
            size_t skip = (flags & 0x20) ? 1 : 0;  // group
            if (n < skip) return {};
            return std::vector<uint8_t>(d + skip, d + n);
        }
        if (major_ == 4) {
            if (flags & 0x0C) return {};
            size_t skip = ((flags & 0x40) ? 1 : 0) + ((flags & 0x01) ? 4 : 0);  // group, data length
            if (n < skip) return {};
            if ((flags & 0x02) || unsynchronised_) return Resync(d + skip, n - skip);
            return std::vector<uint8_t>(d + skip, d + n);
        }
        return std::vector<uint8_t>(d, d + n);
    }

    TagRange frames_;
    int major_;
    bool unsynchronised_;
    uint64_t headerSize_;
};

}  // namespace

bool Id3v2Header(const uint8_t* p, uint64_t& length)
{
    if (p[0] != 'I' || p[1] != 'D' || p[2] != '3') return false;
    if (p[3] < 2 || p[3] > 4 || p[4] == 0xFF) return false;
    if ((p[6] | p[7] | p[8] | p[9]) & 0x80) return false;
    length = 10 + uint64_t(Synchsafe(p + 6)) + (p[3] == 4 && (p[5] & 0x10) ? 10 : 0);
    return true;
}

namespace {

// The frames of the ID3v2 tag that begins range, its unsynchronisation undone where it
// covers the whole tag, and where the first frame begins. False when range does not
// begin with an ID3v2 header (isTag false) or no frame can be read.
struct Id3v2Body {
    TagRange frames{nullptr, 0};
    std::vector<uint8_t> resynced;
    int major = 0;
    bool unsynchronised = false;
    uint64_t first = 0;
};

bool OpenId3v2(const TagRange& range, uint64_t& length, bool& isTag, Id3v2Body& body)
{
    const uint8_t* h = range.Get(0, 10);
    isTag = h && Id3v2Header(h, length);
    if (!isTag) return false;
    body.major = h[3];
    uint8_t flags = h[5];
    // Version 2.2 defined compression without saying how it works.
    if (body.major == 2 && (flags & 0x40)) return false;
    body.frames = range.Sub(10, Synchsafe(h + 6));

    // Up to version 2.3, unsynchronisation covers the whole tag; in 2.4 each frame.
    body.unsynchronised = (flags & 0x80) != 0;
    if (body.unsynchronised && body.major < 4) {
        size_t got;
        const uint8_t* p = body.frames.GetUpTo(0, static_cast<size_t>(body.frames.size()), got);
        if (!p) return false;
        body.resynced = Resync(p, got);
        body.frames = TagRange(body.resynced.data(), body.resynced.size());
    }

    if (body.major >= 3 && (flags & 0x40)) {
        const uint8_t* e = body.frames.Get(0, 4);
        if (!e) return false;
        // 2.3 counts the extended header without its size field, 2.4 with it.
        body.first = body.major == 3 ? uint64_t(BigEndian32(e)) + 4 : Synchsafe(e);
        if (body.first < 6 || body.first > body.frames.size()) return false;
    }
    return true;
}

}  // namespace

bool ReadId3v2(const TagRange& range, TagInfo& info, uint64_t& length)
{
    bool isTag;
    Id3v2Body body;
    if (OpenId3v2(range, length, isTag, body))
        Id3v2Walker(body.frames, body.major, body.unsynchronised).Read(body.first, info);
    return isTag;
}

bool ReadId3v2Pictures(const TagRange& range, CoverChoice& choice, uint64_t& length)
{
    bool isTag;
    Id3v2Body body;
    if (OpenId3v2(range, length, isTag, body))
        Id3v2Walker(body.frames, body.major, body.unsynchronised).ReadPictures(body.first, choice);
    return isTag;
}

bool ReadId3v1(const uint8_t* p, TagInfo& info)
{
    if (p[0] != 'T' || p[1] != 'A' || p[2] != 'G') return false;
    info.title = TrimBlanks(Latin1Text(p + 3, 30));
    info.artist = TrimBlanks(Latin1Text(p + 33, 30));
    info.album = TrimBlanks(Latin1Text(p + 63, 30));
    // ID3v1.1 keeps the track in the comment's last byte after a NUL.
    info.track = (p[125] == 0 && p[126] != 0) ? p[126] : 0;
    return true;
}
