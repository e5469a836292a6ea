#pragma once
#include <cstdint>
#include <string>

// The fields of one media file or CUE track that the readers fill: path, begin and end
// in, the rest out (left as they are where a reader has nothing).
struct MediaFields {
    std::wstring path;
    int64_t begin = 0;
    int64_t end = 0;
    std::wstring title;
    std::wstring artist;
    std::wstring album;
    uint32_t track = 0;
    int64_t duration = 0;
};

// Fills title, artist, album, track and duration of an item from its media file:
// first from its tags and headers (CTagFile), else from the header attributes of the
// Windows Media Format reader. The headers' duration goes to an item that plays to the
// end of its file (end 0), less its begin. An item left without a title gets its file
// name without extension. True when one of the readers succeeded.
// Manager thread only (it needs COM, which the thread initialises).
bool ReadMediaInfo(MediaFields& item);

// The same for any item type with these fields (the model's PlayItem).
template <class Item>
bool ReadMediaInfo(Item& item)
{
    MediaFields fields;
    fields.path = item.path;
    fields.begin = item.begin;
    fields.end = item.end;
    fields.title = item.title;
    fields.artist = item.artist;
    fields.album = item.album;
    fields.track = item.track;
    fields.duration = item.duration;
    const bool read = ReadMediaInfo(fields);
    item.title = std::move(fields.title);
    item.artist = std::move(fields.artist);
    item.album = std::move(fields.album);
    item.track = fields.track;
    item.duration = fields.duration;
    return read;
}

// The platform reader's part of ReadMediaInfo: title, album, artist, track and duration
// from the header attributes of the Windows Media Format reader. Only files that begin
// with an ASF header object are handed to it. True when it opened the file.
// Manager thread only.
bool ReadHeaderAttributes(MediaFields& item);

// The length of the part of a file that an item plays (from begin to end, 0 = to the
// end of the file), given the whole file's length; never below 0.
int64_t SliceDuration(int64_t fileDuration, int64_t begin, int64_t end);
