#include "tags_io.h"

#include "manager/media/TagReader.h"
#include "manager/media/TagSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

PosixTagFile::PosixTagFile(const std::string& path) : fd_(open(path.c_str(), O_RDONLY)) {}

PosixTagFile::~PosixTagFile()
{
    if (fd_ >= 0) close(fd_);
}

size_t PosixTagFile::ReadAt(uint64_t offset, uint8_t* dst, size_t size)
{
    ++reads_;
    size_t done = 0;
    while (done < size) {
        ssize_t n = pread(fd_, dst + done, size - done, static_cast<off_t>(offset + done));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

bool PosixTagFile::Length(uint64_t& length)
{
    struct stat st;
    if (fstat(fd_, &st) != 0) return false;
    length = static_cast<uint64_t>(st.st_size);
    return true;
}

bool ReadFileTags(const std::string& path, TagInfo& info, int* reads)
{
    PosixTagFile file(path);
    if (!file.ok()) return false;
    // Blocks are reused from file to file, as the Win32 wrapper does.
    thread_local TagBlockPool pool(TagSource::kBlockSize);
    TagSource source(file, pool);
    bool found = ReadTags(source, info);
    if (reads) *reads = file.reads();
    return found;
}

std::vector<std::vector<std::string>> ReadTsv(const std::string& path)
{
    std::vector<std::vector<std::string>> lines;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> cols;
        std::stringstream ss(line);
        std::string col;
        while (std::getline(ss, col, '\t'))
            cols.push_back(col);
        lines.push_back(std::move(cols));
    }
    return lines;
}

std::vector<ManifestRow> ReadManifest(const std::string& dir)
{
    std::vector<ManifestRow> rows;
    for (std::vector<std::string>& cols : ReadTsv(dir + "/manifest.tsv")) {
        while (cols.size() < 6)
            cols.emplace_back();
        ManifestRow row;
        row.file = cols[0];
        row.tagged = cols[1] == "1";
        row.title = cols[2];
        row.artist = cols[3];
        row.album = cols[4];
        row.track = static_cast<unsigned>(std::stoul(cols[5].empty() ? "0" : cols[5]));
        rows.push_back(row);
    }
    return rows;
}

std::string Utf8(const std::u16string& text)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
