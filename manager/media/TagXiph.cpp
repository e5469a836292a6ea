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
const uint8_t kFlacInvalid = 127;
// Enough for "TRACKNUMBER=", the longest name wanted.
const size_t kNamePeek = 16;
// A wanted value longer than this is passed over like a picture.
const uint32_t kMaxValue = 1024 * 1024;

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
