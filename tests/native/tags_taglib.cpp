// The core tag reader against TagLib and against what the corpus writer put into each
// file, over the corpus that tests/manager/media/make_corpus.py writes and
// make_tag_cases.py adds to.
#include "tags_io.h"

#include <taglib/fileref.h>
#include <taglib/infotag.h>
#include <taglib/tag.h>
#include <taglib/wavfile.h>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

struct Fields {
    std::string title, artist, album;
    unsigned track = 0;
};

Fields FromTag(const TagLib::Tag* tag)
{
    Fields f;
    if (!tag) return f;
    f.title = tag->title().to8Bit(true);
    f.artist = tag->artist().to8Bit(true);
    f.album = tag->album().to8Bit(true);
    f.track = tag->track();
    return f;
}

Fields ReadWithTaglib(const std::string& path)
{
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".wav") == 0) {
        // TagLib's WAVE file gives only its ID3v2 tag as tag(); its INFO tag fills what
        // that lacks.
        TagLib::RIFF::WAV::File wav(path.c_str(), false);
        Fields f = FromTag(wav.hasID3v2Tag() ? wav.ID3v2Tag() : nullptr);
        Fields info = FromTag(wav.hasInfoTag() ? wav.InfoTag() : nullptr);
        if (f.title.empty()) f.title = info.title;
        if (f.artist.empty()) f.artist = info.artist;
        if (f.album.empty()) f.album = info.album;
        if (f.track == 0) f.track = info.track;
        return f;
    }
    TagLib::FileRef ref(path.c_str(), false);
    return ref.isNull() ? Fields() : FromTag(ref.tag());
}

// Files in which TagLib 1.13 reads less than the tag holds, with what it reads.
struct TaglibFault {
    const char* file;
    Fields reads;
    const char* why;
};
const TaglibFault kTaglibFaults[] = {
    {"id3v23_utf16_le-nobom.mp3", {}, "UTF-16 without a byte-order mark gives empty text"},
    {"id3v23_utf16_be-nobom.mp3", {}, "UTF-16 without a byte-order mark gives empty text"},
    {"id3v23_exthdr.mp3", {}, "a 2.3 extended header is measured the 2.4 way, and no frame follows"},
    {"id3v23_exthdr_crc.mp3", {}, "a 2.3 extended header is measured the 2.4 way, and no frame follows"},
    {"id3v24_datalength_footer.mp3",
     {"Plain Title", "Some Artist", "An Album", 0},
     "with a footer, the last 10 bytes of the frames are taken for it"},
};

const TaglibFault* FindTaglibFault(const std::string& file)
{
    for (const TaglibFault& f : kTaglibFaults) {
        if (file == f.file) return &f;
    }
    return nullptr;
}

std::string CorpusDir()
{
    const char* dir = std::getenv("PLUMORA_TAG_CORPUS");
    return dir ? dir : "";
}

// Names the fields in which got differs from the manifest row.
std::string Differences(const ManifestRow& row, const Fields& got)
{
    std::string out;
    auto field = [&](const char* name, const std::string& want, const std::string& have) {
        if (want != have) out += std::string(" ") + name + "=\"" + have + "\" (wrote \"" + want + "\")";
    };
    field("title", row.title, got.title);
    field("artist", row.artist, got.artist);
    field("album", row.album, got.album);
    field("track", std::to_string(row.track), std::to_string(got.track));
    return out;
}

TEST(TagsVersusTaglib, EveryCorpusFileReadsAsWrittenAndAsTaglibReadsIt)
{
    std::string dir = CorpusDir();
    ASSERT_FALSE(dir.empty()) << "PLUMORA_TAG_CORPUS is not set";
    std::vector<ManifestRow> rows = ReadManifest(dir);
    ASSERT_FALSE(rows.empty());
    for (const ManifestRow& row : rows) {
        std::string path = dir + "/" + row.file;
        TagInfo info;
        bool found = ReadFileTags(path, info);
        EXPECT_EQ(found, row.tagged) << row.file;
        Fields ours{Utf8(info.title), Utf8(info.artist), Utf8(info.album), info.track};
        EXPECT_EQ(Differences(row, ours), "") << row.file << " (ours)";
        Fields theirs = ReadWithTaglib(path);
        if (const TaglibFault* fault = FindTaglibFault(row.file)) {
            // Kept in view: should TagLib change, the table must change with it.
            ManifestRow known = row;
            known.title = fault->reads.title;
            known.artist = fault->reads.artist;
            known.album = fault->reads.album;
            known.track = fault->reads.track;
            EXPECT_EQ(Differences(known, theirs), "") << row.file << " (TagLib, " << fault->why << ")";
        } else {
            EXPECT_EQ(Differences(row, theirs), "") << row.file << " (TagLib)";
        }
    }
}

}  // namespace
