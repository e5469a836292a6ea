#pragma once
#include <cstdint>
#include <functional>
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
// On a thread with COM initialised (the Windows Media Format reader needs it); it may
// not return for a long time (a file on a sleeping network share).
bool ReadMediaInfo(MediaFields& item);

// Reads one file's fields as ReadMediaInfo does: what the readers of added files call,
// so that a test can hand in one of its own. Called on several threads at once.
using MediaReader = std::function<bool(MediaFields& item)>;

// The platform reader's part of ReadMediaInfo: title, album, artist, track and duration
// from the header attributes of the Windows Media Format reader. Only files that begin
// with an ASF header object are handed to it. True when it opened the file.
// On a thread with COM initialised.
bool ReadHeaderAttributes(MediaFields& item);

// The length of the part of a file that an item plays (from begin to end, 0 = to the
// end of the file), given the whole file's length; never below 0.
int64_t SliceDuration(int64_t fileDuration, int64_t begin, int64_t end);

// The file-name part of path (after its last backslash) without its extension: the
// title of an item that no reader gave one.
std::wstring FileTitle(const std::wstring& path);
