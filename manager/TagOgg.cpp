#include "manager/TagOgg.h"

#include "manager/TagXiph.h"

#include <cstring>
#include <vector>

namespace {

// A comment packet larger than this (pictures in it, mostly) is not read.
const size_t kMaxPacket = 16 * 1024 * 1024;

uint32_t LittleEndian32(const uint8_t* p)
{
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Joins the pages of the first logical stream into packets; pages of other streams
// are passed over.
class OggPackets {
public:
    explicit OggPackets(const TagRange& range) : range_(range) {}

    bool Next(std::vector<uint8_t>& packet)
    {
        packet.clear();
        for (;;) {
            if (segment_ == segmentCount_ && !NextPage()) return false;
            while (segment_ < segmentCount_) {
                uint8_t lace = lacing_[segment_++];
                const uint8_t* p = range_.Get(dataPos_, lace);
                if (!p || packet.size() + lace > kMaxPacket) return false;
                packet.insert(packet.end(), p, p + lace);
                dataPos_ += lace;
                if (lace < 255) return true;
            }
        }
    }

private:
    bool NextPage()
    {
        for (;;) {
            const uint8_t* h = range_.Get(pagePos_, 27);
            if (!h || std::memcmp(h, "OggS", 4) != 0 || h[4] != 0) return false;
            uint32_t serial = LittleEndian32(h + 14);
            size_t count = h[26];
            const uint8_t* lacing = range_.Get(pagePos_ + 27, count);
            if (!lacing) return false;
            uint64_t body = 0;
            for (size_t i = 0; i < count; ++i) body += lacing[i];
            uint64_t page = pagePos_;
            pagePos_ += 27 + count + body;
            if (first_) {
                first_ = false;
                serial_ = serial;
            } else if (serial != serial_) {
                continue;
            }
            lacing_ = lacing;
            segmentCount_ = count;
            segment_ = 0;
            dataPos_ = page + 27 + count;
            return true;
        }
    }

    TagRange range_;
    uint64_t pagePos_ = 0;
    uint64_t dataPos_ = 0;
    const uint8_t* lacing_ = nullptr;
    size_t segmentCount_ = 0;
    size_t segment_ = 0;
    bool first_ = true;
    uint32_t serial_ = 0;
};

bool StartsWith(const std::vector<uint8_t>& packet, const char* prefix, size_t n)
{
    return packet.size() >= n && std::memcmp(packet.data(), prefix, n) == 0;
}

}  // namespace

bool ReadOgg(const TagRange& range, TagInfo& info)
{
    OggPackets packets(range);
    std::vector<uint8_t> head, comment;
    if (!packets.Next(head) || !packets.Next(comment)) return false;
    size_t skip;
    if (StartsWith(head, "\x01vorbis", 7)) {
        if (!StartsWith(comment, "\x03vorbis", 7)) return false;
        skip = 7;
    } else if (StartsWith(head, "OpusHead", 8)) {
        if (!StartsWith(comment, "OpusTags", 8)) return false;
        skip = 8;
    } else if (StartsWith(head, "Speex   ", 8)) {
        skip = 0;
    } else if (StartsWith(head, "\x7F" "FLAC", 5)) {
        // The metadata block after STREAMINFO, which the mapping requires to be the
        // comment.
        if (comment.size() < 4 || (comment[0] & 0x7F) != 4) return false;
        skip = 4;
    } else {
        return false;
    }
    return ReadXiphComment(comment.data() + skip, comment.size() - skip, info);
}
