// RIFF WAVE (RF64 too), AIFF and AVI files: INFO and ID3 chunks and the durations of
// their headers.
#include "manager/media/TagRiff.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(data, size,
                       [](TagSource&, const TagRange& file, TagInfo& info) { return ReadRiff(file, info); });
    return 0;
}
