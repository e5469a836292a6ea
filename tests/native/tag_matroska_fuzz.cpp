// The EBML header, segment information and timecode scale of Matroska and WebM files.
#include "manager/media/TagMatroska.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(data, size, [](TagSource&, const TagRange& file, TagInfo& info) {
        info.duration = MatroskaDuration(file);
        return false;
    });
    return 0;
}
