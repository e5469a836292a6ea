#pragma once
// Shared by the native tag tests and the benchmark: files read with pread, the
// corpus manifest and UTF-8 text.
#include "manager/media/TagFileBytes.h"
#include "manager/media/TagInfo.h"

#include <string>
#include <vector>

// A file read the way the Win32 wrapper reads it: positioned reads on one descriptor.
class PosixTagFile : public TagFileBytes {
public:
    explicit PosixTagFile(const std::string& path);
    ~PosixTagFile() override;
    bool ok() const { return fd_ >= 0; }
    size_t ReadAt(uint64_t offset, uint8_t* dst, size_t size) override;
    bool Length(uint64_t& length) override;
    int reads() const { return reads_; }

private:
    int fd_;
    int reads_ = 0;
};

// The tab-separated columns of each line of a text file; none when it cannot be read.
std::vector<std::vector<std::string>> ReadTsv(const std::string& path);

// Reads the tags of the file at path with the core, the way CTagFile does; reads
// receives the number of reads made.
bool ReadFileTags(const std::string& path, TagInfo& info, int* reads = nullptr);

// One line of manifest.tsv (see tests/manager/media/make_corpus.py).
struct ManifestRow {
    std::string file;
    bool tagged = false;
    std::string title, artist, album;
    unsigned track = 0;
};
std::vector<ManifestRow> ReadManifest(const std::string& dir);

std::string Utf8(const std::u16string& text);
