#include "manager/media/CoverPicture.h"

#include "manager/media/TagAsf.h"
#include "manager/media/TagId3.h"
#include "manager/media/TagMp4.h"
#include "manager/media/TagOgg.h"
#include "manager/media/TagXiph.h"

#include <cstring>

namespace {

bool Is(const uint8_t* p, size_t n, size_t at, const char* text)
{
    const size_t len = std::strlen(text);
    return p && n >= at + len && std::memcmp(p + at, text, len) == 0;
}

}  // namespace

bool ReadCoverPicture(TagSource& source, CoverPicture& picture)
{
    picture = CoverPicture();
    const TagRange file(source, 0, UINT64_MAX);
    CoverChoice choice;
    uint64_t start = 0;
    ReadId3v2Pictures(file, choice, start);

    size_t got;
    const uint8_t* head = source.GetUpTo(start, 16, got);
    if (Is(head, got, 0, "fLaC")) {
        ReadFlacPictures(file.Sub(start, UINT64_MAX), choice);
    } else if (start == 0) {
        if (Is(head, got, 0, "OggS")) {
            ReadOggPictures(file, choice);
        } else if (Is(head, got, 4, "ftyp") || Is(head, got, 4, "moov") || Is(head, got, 4, "mdat") ||
                   Is(head, got, 4, "wide") || Is(head, got, 4, "free")) {
            ReadMp4Pictures(file, choice);
        } else if (IsAsf(head, got)) {
            ReadAsfPictures(file, choice);
        }
    }
    return choice.Take(picture);
}
