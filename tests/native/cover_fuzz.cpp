// libFuzzer target for the cover picture reader. Each input is read in the usual 64 KiB
// blocks and in blocks of a few bytes, which must find the same picture, and from a file
// whose length cannot be had; a picture found is never empty nor over the cap.
#include "manager/media/CoverPicture.h"
#include "manager/media/TagBlockPool.h"
#include "manager/media/TagMemoryBytes.h"

#include <cstdio>
#include <cstdlib>

namespace {

class LengthlessBytes : public TagMemoryBytes {
public:
    using TagMemoryBytes::TagMemoryBytes;
    bool Length(uint64_t&) override { return false; }
};

void Fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

void Check(bool found, const CoverPicture& picture)
{
    if (found && (picture.bytes.empty() || picture.bytes.size() > CoverChoice::kMaxBytes))
        Fail("a picture empty or over the cap");
    if (!found && (!picture.bytes.empty() || !picture.mime.empty())) Fail("no picture, but bytes");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static TagBlockPool pool(TagSource::kBlockSize);

    TagMemoryBytes whole(data, size);
    TagSource wholeSource(whole, pool);
    CoverPicture wholePicture;
    const bool wholeFound = ReadCoverPicture(wholeSource, wholePicture);
    Check(wholeFound, wholePicture);

    TagMemoryBytes pieces(data, size);
    TagSource pieceSource(pieces, 1 + size % 13);
    CoverPicture piecePicture;
    const bool pieceFound = ReadCoverPicture(pieceSource, piecePicture);
    if (pieceFound != wholeFound || piecePicture.bytes != wholePicture.bytes || piecePicture.mime != wholePicture.mime)
        Fail("reading in small blocks found something else");

    LengthlessBytes lengthless(data, size);
    TagSource lengthlessSource(lengthless, 4096);
    CoverPicture lengthlessPicture;
    Check(ReadCoverPicture(lengthlessSource, lengthlessPicture), lengthlessPicture);
    return 0;
}
