#include "manager/media/CoverChoice.h"
#include "manager/media/ByteOrder.h"

#include <cstring>

namespace {

// Longer MIME types are taken for damage.
const uint64_t kMaxMime = 256;

// What the first bytes of a picture say it is.
std::string SniffedMime(const uint8_t* p, size_t n)
{
    auto starts = [p, n](const char* magic, size_t len) { return n >= len && std::memcmp(p, magic, len) == 0; };
    if (starts("\xFF\xD8\xFF", 3)) return "image/jpeg";
    if (starts("\x89PNG\r\n\x1A\n", 8)) return "image/png";
    if (starts("GIF8", 4)) return "image/gif";
    if (starts("BM", 2)) return "image/bmp";
    if (starts("RIFF", 4) && n >= 12 && std::memcmp(p + 8, "WEBP", 4) == 0) return "image/webp";
    return std::string();
}

std::string Lower(std::string text)
{
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

bool CoverChoice::Wants(uint32_t type, uint64_t size) const
{
    if (size == 0 || size > kMaxBytes) return false;
    return type == kFrontCover ? !front_ : !have_;
}

void CoverChoice::Offer(uint32_t type, const uint8_t* data, size_t size, const std::string& mime)
{
    if (!data || !Wants(type, size) || mime == "-->") return;
    std::string kind = Lower(mime);
    if (kind.compare(0, 6, "image/") != 0) kind = SniffedMime(data, size);
    chosen_.bytes.assign(data, data + size);
    chosen_.mime = kind;
    have_ = true;
    front_ = type == kFrontCover;
}

void CoverChoice::OfferFlacPicture(const TagRange& block)
{
    const uint8_t* p = block.Get(0, 8);
    if (!p) return;
    const uint32_t type = BigEndian32(p);
    const uint64_t mimeSize = BigEndian32(p + 4);
    if (mimeSize > kMaxMime) return;
    const uint8_t* mime = block.Get(8, static_cast<size_t>(mimeSize));
    const uint8_t* d = mime ? block.Get(8 + mimeSize, 4) : nullptr;
    if (!d) return;
    // After the description: width, height, colour depth and palette size, then the
    // data's length and the data.
    const uint64_t lengthAt = 8 + mimeSize + 4 + uint64_t(BigEndian32(d)) + 16;
    const uint8_t* l = block.Get(lengthAt, 4);
    if (!l) return;
    const uint64_t size = BigEndian32(l);
    if (!Wants(type, size) || size > block.size() - (lengthAt + 4)) return;
    const uint8_t* data = block.Get(lengthAt + 4, static_cast<size_t>(size));
    if (data) Offer(type, data, static_cast<size_t>(size), std::string(mime, mime + mimeSize));
}

bool CoverChoice::Take(CoverPicture& picture)
{
    if (!have_) return false;
    picture = std::move(chosen_);
    chosen_ = CoverPicture();
    have_ = front_ = false;
    return true;
}
