// The length of MPEG audio from its first frames (Xing, Info, VBRI and LAME headers, or
// the bit rate), after an ID3v2 tag when the input begins with one.
#include "manager/media/TagId3.h"
#include "manager/media/TagMpeg.h"
#include "tag_format_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::ReadEveryWay(data, size, [size](TagSource&, const TagRange& file, TagInfo& info) {
        uint64_t start = 0;
        const uint8_t* head = file.Get(0, 10);
        if (head && !Id3v2Header(head, start)) start = 0;
        MpegStream stream;
        if (!FindMpegStream(file, start, stream)) return false;
        if (stream.audioStart < start || stream.sampleRate == 0 || stream.samplesPerFrame == 0)
            fuzz::Fail("a stream without its rate");
        const int64_t counted = MpegCountedDuration(stream, size);
        const int64_t estimated = MpegEstimatedDuration(stream, size);
        fuzz::CheckDuration(counted);
        fuzz::CheckDuration(estimated);
        info.duration = counted ? counted : estimated;
        return true;
    });
    return 0;
}
