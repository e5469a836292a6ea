#pragma once
// Picks one picture out of those a file's tags offer, one after the other: the first
// front cover (picture type 3, as ID3v2, FLAC and ASF number them), else the first
// picture of any type. Empty pictures, links and pictures larger than kMaxBytes are
// passed over. A reader asks Wants before it fetches a picture's bytes, and stops once
// Done.
#include "manager/media/TagRange.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct CoverPicture {
    std::vector<uint8_t> bytes;
    std::string mime;  // "image/jpeg", "image/png", ...; empty when neither tag nor bytes say
};

class CoverChoice {
public:
    static constexpr uint64_t kMaxBytes = 16 * 1024 * 1024;
    static constexpr uint32_t kOther = 0;
    static constexpr uint32_t kFrontCover = 3;

    // Whether a picture of this type and size would be taken.
    bool Wants(uint32_t type, uint64_t size) const;
    // Takes the picture when Wants says so. mime is what the tag declares ("-->" marks a
    // link, which is passed over); when it is empty or no image type, the bytes decide.
    void Offer(uint32_t type, const uint8_t* data, size_t size, const std::string& mime);
    // A FLAC picture block's body (picture type, MIME type, description, dimensions and
    // the data, every length checked against the block), as FLAC files carry it and
    // Vorbis comments carry it in base64.
    void OfferFlacPicture(const TagRange& block);

    // A front cover is taken: the rest need not be read.
    bool Done() const { return front_; }
    // The picture taken; false when there is none.
    bool Take(CoverPicture& picture);

private:
    CoverPicture chosen_;
    bool have_ = false;
    bool front_ = false;
};
