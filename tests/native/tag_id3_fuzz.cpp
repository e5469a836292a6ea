// ID3v2 tags at the start of the input (with their unsynchronisation, extended headers
// and footers) and an ID3v1 tag in its last 128 bytes.
#include "manager/media/TagId3.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(data, size, [size](TagSource& source, const TagRange& file, TagInfo& info) {
        uint64_t length = 0;
        bool found = ReadId3v2(file, info, length);
        if (found && length < 10) fuzz::Fail("an ID3v2 tag shorter than its header");
        const uint8_t* head = file.Get(0, 10);
        if (!found && head && Id3v2Header(head, length)) fuzz::Fail("a header that ReadId3v2 did not take");
        if (size >= 128) {
            TagInfo v1;
            const uint8_t* tail = source.Get(size - 128, 128);
            if (tail && ReadId3v1(tail, v1)) {
                if (v1.track > 255) fuzz::Fail("an ID3v1 track above 255");
                info.FillFrom(v1);
                found = true;
            }
        }
        return found;
    });
    return 0;
}
