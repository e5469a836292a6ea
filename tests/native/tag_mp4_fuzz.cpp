// MP4 and QuickTime atoms: the ilst items and the duration of the movie header or of the
// longest track.
#include "manager/media/TagMp4.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(data, size, [](TagSource&, const TagRange& file, TagInfo& info) { return ReadMp4(file, info); });
    return 0;
}
