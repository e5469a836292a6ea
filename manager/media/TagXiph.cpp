#include "manager/media/TagXiph.h"
#include "manager/media/ByteOrder.h"

#include "manager/media/TagDuration.h"
#include "manager/media/TagText.h"

#include <cstring>
#include <vector>

namespace {

// A field given more than once is joined like this.
const char16_t kSeparator[] = u" ";
const uint8_t kFlacStreamInfo = 0;
const uint8_t kFlacComment = 4;
const uint8_t kFlacPicture = 6;
const uint8_t kFlacInvalid = 127;
// Enough for "TRACKNUMBER=", the longest name wanted.
const size_t kNamePeek = 16;
// A wanted value longer than this is passed over like a picture.
const uint32_t kMaxValue = 1024 * 1024;

// The name of a comment field that holds a FLAC picture block in base64.
const char kPictureField[] = "METADATA_BLOCK_PICTURE";
const size_t kPictureFieldSize = sizeof(kPictureField) - 1;
// The base64 of the largest picture taken, with room for the block's other fields.
const uint64_t kMaxPictureValue = (CoverChoice::kMaxBytes + 64 * 1024) / 3 * 4;

// The value of a base64 digit; -1 for any other character.
int Base64Digit(uint8_t c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Decodes base64 up to its padding or its end. False at any other character.
bool DecodeBase64(const uint8_t* p, size_t n, std::vector<uint8_t>& out)
{
    out.clear();
    out.reserve(n / 4 * 3 + 3);
    uint32_t bits = 0;
    int count = 0;
    for (size_t i = 0; i < n && p[i] != '='; ++i) {
        const int digit = Base64Digit(p[i]);
        if (digit < 0) return false;
        bits = bits << 6 | static_cast<uint32_t>(digit);
        if (++count == 4) {
            out.push_back(static_cast<uint8_t>(bits >> 16));
            out.push_back(static_cast<uint8_t>(bits >> 8));
            out.push_back(static_cast<uint8_t>(bits));
            bits = 0;
            count = 0;
        }
    }
    if (count == 2) out.push_back(static_cast<uint8_t>(bits >> 4));
    if (count == 3) {
        out.push_back(static_cast<uint8_t>(bits >> 10));
        out.push_back(static_cast<uint8_t>(bits >> 2));
    }
    return count != 1;
}

// A comment that lies in one piece in the file (or in memory).
class RangeStream : public TagXiphStream {
public:
    explicit RangeStream(const TagRange& range) : range_(range) {}

    bool Read(uint8_t* dst, size_t n) override
    {
        const uint8_t* p = range_.Get(pos_, n);
        if (!p) return false;
        std::memcpy(dst, p, n);
        pos_ += n;
        return true;
    }
    bool Skip(uint64_t n) override
    {
        if (n > range_.size() - pos_) return false;
        pos_ += n;
        return true;
    }

private:
    TagRange range_;
    uint64_t pos_ = 0;
};

}  // namespace

bool ReadXiphComment(TagXiphStream& comment, TagInfo& info)
{
    uint8_t word[4];
    if (!comment.Read(word, 4) || !comment.Skip(LittleEndian32(word)) || !comment.Read(word, 4)) return false;
    uint32_t count = LittleEndian32(word);
    bool haveTrack = false;
    std::vector<uint8_t> value;
    for (uint32_t i = 0; i < count; ++i) {
        if (!comment.Read(word, 4)) break;
        uint32_t len = LittleEndian32(word);
        uint8_t peek[kNamePeek];
        size_t peeked = len < kNamePeek ? len : kNamePeek;
        if (!comment.Read(peek, peeked)) break;
        const uint8_t* eq = static_cast<const uint8_t*>(std::memchr(peek, '=', peeked));
        size_t nameLen = eq ? static_cast<size_t>(eq - peek) : 0;
        std::u16string* field = nullptr;
        bool track = false;
        if (eq) {
            if (AsciiNameIs(peek, nameLen, "TITLE")) {
                field = &info.title;
            } else if (AsciiNameIs(peek, nameLen, "ARTIST")) {
                field = &info.artist;
            } else if (AsciiNameIs(peek, nameLen, "ALBUM")) {
                field = &info.album;
            } else if (AsciiNameIs(peek, nameLen, "TRACKNUMBER")) {
                track = !haveTrack;
            }
        }
        uint32_t rest = len - static_cast<uint32_t>(peeked);
        if ((!field && !track) || len - nameLen - 1 > kMaxValue) {
            if (!comment.Skip(rest)) break;
            continue;
        }
        const uint8_t* peekEnd = peek + peeked;
        value.assign(eq + 1, peekEnd);
        value.resize(len - nameLen - 1);
        if (rest && !comment.Read(value.data() + (peeked - nameLen - 1), rest)) break;
        std::u16string text = Utf8Text(value.data(), value.size());
        if (track) {
            info.track = TrackNumber(text);
            haveTrack = true;
        } else {
            AppendValue(*field, text, kSeparator);
        }
    }
    return true;
}

bool ReadXiphPictures(TagXiphStream& comment, CoverChoice& choice)
{
    uint8_t word[4];
    if (!comment.Read(word, 4) || !comment.Skip(LittleEndian32(word)) || !comment.Read(word, 4)) return false;
    const uint32_t count = LittleEndian32(word);
    std::vector<uint8_t> value, block;
    for (uint32_t i = 0; i < count && !choice.Done(); ++i) {
        if (!comment.Read(word, 4)) break;
        const uint32_t len = LittleEndian32(word);
        // The name and "=", then the first eight digits: the picture type.
        uint8_t peek[kPictureFieldSize + 1 + 8];
        const size_t peeked = len < sizeof(peek) ? len : sizeof(peek);
        if (!comment.Read(peek, peeked)) break;
        const uint64_t valueSize = uint64_t(len) - kPictureFieldSize - 1;
        std::vector<uint8_t> type;
        if (peeked == sizeof(peek) && peek[kPictureFieldSize] == '=' &&
            AsciiNameIs(peek, kPictureFieldSize, kPictureField) && valueSize <= kMaxPictureValue &&
            DecodeBase64(peek + kPictureFieldSize + 1, 8, type) && choice.Wants(BigEndian32(type.data()), 1)) {
            value.assign(peek + kPictureFieldSize + 1, peek + peeked);
            value.resize(static_cast<size_t>(valueSize));
            if (!comment.Read(value.data() + 8, value.size() - 8)) break;
            if (DecodeBase64(value.data(), value.size(), block))
                choice.OfferFlacPicture(TagRange(block.data(), block.size()));
        } else if (!comment.Skip(len - peeked)) {
            break;
        }
    }
    return true;
}

int64_t FlacStreamInfoDuration(const uint8_t* p)
{
    // After the block and frame size limits: 20 bits of sample rate, 3 of channels, 5
    // of sample size, 36 of total samples.
    const uint32_t sampleRate = uint32_t(p[10]) << 12 | uint32_t(p[11]) << 4 | p[12] >> 4;
    const uint64_t samples =
        uint64_t(p[13] & 0x0F) << 32 | uint64_t(p[14]) << 24 | uint64_t(p[15]) << 16 | uint64_t(p[16]) << 8 | p[17];
    return TicksToDuration(samples, sampleRate);
}

bool ReadFlac(const TagRange& range, TagInfo& info)
{
    const uint8_t* magic = range.Get(0, 4);
    if (!magic || std::memcmp(magic, "fLaC", 4) != 0) return false;
    uint64_t pos = 4;
    for (;;) {
        const uint8_t* h = range.Get(pos, 4);
        if (!h) return false;
        uint8_t type = h[0] & 0x7F;
        uint32_t len = uint32_t(h[1]) << 16 | uint32_t(h[2]) << 8 | h[3];
        if (type == kFlacInvalid) return false;
        if (type == kFlacStreamInfo && len >= kFlacStreamInfoSize) {
            if (const uint8_t* body = range.Get(pos + 4, kFlacStreamInfoSize))
                info.duration = FlacStreamInfoDuration(body);
        }
        if (type == kFlacComment) {
            if (len > range.size() - pos - 4) return false;
            RangeStream comment(range.Sub(pos + 4, len));
            return ReadXiphComment(comment, info);
        }
        if (h[0] & 0x80) return false;  // the last block
        pos += 4 + uint64_t(len);
    }
}

bool ReadFlacPictures(const TagRange& range, CoverChoice& choice)
{
    const uint8_t* magic = range.Get(0, 4);
    if (!magic || std::memcmp(magic, "fLaC", 4) != 0) return false;
    for (uint64_t pos = 4; !choice.Done();) {
        const uint8_t* h = range.Get(pos, 4);
        if (!h || (h[0] & 0x7F) == kFlacInvalid) break;
        const uint32_t len = uint32_t(h[1]) << 16 | uint32_t(h[2]) << 8 | h[3];
        if (len > range.size() - pos - 4) break;
        if ((h[0] & 0x7F) == kFlacPicture) choice.OfferFlacPicture(range.Sub(pos + 4, len));
        if (h[0] & 0x80) break;  // the last block
        pos += 4 + uint64_t(len);
    }
    return true;
}
