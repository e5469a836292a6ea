// FLAC metadata blocks: the Vorbis comment and the duration of the STREAMINFO block.
#include "manager/media/TagXiph.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(data, size,
                       [](TagSource&, const TagRange& file, TagInfo& info) { return ReadFlac(file, info); });
    return 0;
}
