// Tags read per second by CTagFile under Wine (or Windows), next to the bare cost of
// opening each file and making the same reads, over a corpus from
//   python3 tests/manager/media/make_corpus.py --bench 2000 /tmp/tagbench
//   wine build/bin/bench_tags.exe 'Z:\tmp\tagbench' [rounds]
// TagLib has no Windows build here; tests/native/tags_bench reads the same corpus with
// the core and TagLib natively.
#include "bench/BenchSupport.h"
#include "manager/media/TagFile.h"
#include "manager/media/TagFileBytes.h"
#include "manager/media/TagReader.h"
#include "manager/media/TagSource.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

namespace {

using bench::Now;

// One call the reader made: a read of size bytes at offset, or (size 0) a length query.
struct Call {
    uint64_t offset;
    DWORD size;
};

// Reads like CTagFile and notes each call.
class RecordingBytes : public TagFileBytes {
public:
    RecordingBytes(HANDLE file, std::vector<Call>& calls) : file_(file), calls_(calls) {}
    size_t ReadAt(uint64_t offset, uint8_t* dst, size_t size) override
    {
        calls_.push_back({offset, static_cast<DWORD>(size)});
        OVERLAPPED at = {};
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        DWORD got = 0;
        if (!ReadFile(file_, dst, static_cast<DWORD>(size), &got, &at)) return 0;
        return got;
    }
    bool Length(uint64_t& length) override
    {
        calls_.push_back({0, 0});
        LARGE_INTEGER size;
        if (!GetFileSizeEx(file_, &size)) return false;
        length = static_cast<uint64_t>(size.QuadPart);
        return true;
    }

private:
    HANDLE file_;
    std::vector<Call>& calls_;
};

HANDLE OpenForReading(const std::wstring& path)
{
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

std::vector<std::wstring> ListFiles(const std::wstring& dir)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (wcscmp(fd.cFileName, L"manifest.tsv") == 0) continue;
        files.push_back(dir + L"\\" + fd.cFileName);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_tags.exe DIR [rounds]\n");
        return 2;
    }
    std::vector<std::wstring> files = ListFiles(argv[1]);
    int rounds = argc > 2 ? _wtoi(argv[2]) : 5;
    if (files.empty()) {
        std::fprintf(stderr, "no files\n");
        return 2;
    }

    // The calls CTagFile makes for each file, recorded once (this also warms the cache).
    std::vector<std::vector<Call>> calls(files.size());
    size_t reads = 0, lengthQueries = 0, tagged = 0;
    uint64_t bytes = 0;
    for (size_t i = 0; i < files.size(); ++i) {
        HANDLE h = OpenForReading(files[i]);
        RecordingBytes recorder(h, calls[i]);
        TagSource source(recorder);
        TagInfo info;
        if (ReadTags(source, info)) ++tagged;
        CloseHandle(h);
        for (const Call& c : calls[i]) {
            if (c.size) {
                ++reads;
                bytes += c.size;
            } else {
                ++lengthQueries;
            }
        }
    }

    static char buffer[TagSource::kReadBudget];
    double bestTagFile = 1e9, bestBare = 1e9, bestOpen = 1e9, bestRead64 = 1e9;
    unsigned sink = 0;
    for (int r = 0; r < rounds; ++r) {
        double t = Now();
        for (const std::wstring& path : files) {
            CTagFile tags;
            if (tags.Open(path)) sink += tags.track + static_cast<unsigned>(tags.title.size());
        }
        bestTagFile = std::min(bestTagFile, Now() - t);

        t = Now();
        for (size_t i = 0; i < files.size(); ++i) {
            HANDLE h = OpenForReading(files[i]);
            for (const Call& c : calls[i]) {
                if (c.size == 0) {
                    LARGE_INTEGER size;
                    GetFileSizeEx(h, &size);
                    continue;
                }
                OVERLAPPED at = {};
                at.Offset = static_cast<DWORD>(c.offset);
                at.OffsetHigh = static_cast<DWORD>(c.offset >> 32);
                DWORD got;
                ReadFile(h, buffer, c.size, &got, &at);
            }
            CloseHandle(h);
        }
        bestBare = std::min(bestBare, Now() - t);

        t = Now();
        for (const std::wstring& path : files)
            CloseHandle(OpenForReading(path));
        bestOpen = std::min(bestOpen, Now() - t);

        t = Now();
        for (const std::wstring& path : files) {
            HANDLE h = OpenForReading(path);
            DWORD got;
            ReadFile(h, buffer, 65536, &got, nullptr);
            CloseHandle(h);
        }
        bestRead64 = std::min(bestRead64, Now() - t);
    }

    // With /kinds: per kind of file (the name after the corpus writer's number), the
    // best of the rounds for each file, file by file.
    if (argc > 3 && wcscmp(argv[3], L"/kinds") == 0) {
        std::vector<double> tagFile(files.size(), 1e9), bare(files.size(), 1e9);
        for (int r = 0; r < rounds; ++r) {
            for (size_t i = 0; i < files.size(); ++i) {
                double t = Now();
                CTagFile tags;
                tags.Open(files[i]);
                tagFile[i] = std::min(tagFile[i], Now() - t);
                t = Now();
                HANDLE h = OpenForReading(files[i]);
                for (const Call& c : calls[i]) {
                    OVERLAPPED at = {};
                    at.Offset = static_cast<DWORD>(c.offset);
                    at.OffsetHigh = static_cast<DWORD>(c.offset >> 32);
                    DWORD got;
                    LARGE_INTEGER size;
                    if (c.size == 0) {
                        GetFileSizeEx(h, &size);
                    } else {
                        ReadFile(h, buffer, c.size, &got, &at);
                    }
                }
                CloseHandle(h);
                bare[i] = std::min(bare[i], Now() - t);
            }
        }
        struct Kind {
            std::wstring name;
            double tagFile = 0, bare = 0, reads = 0;
            int count = 0;
        };
        std::vector<Kind> kinds;
        for (size_t i = 0; i < files.size(); ++i) {
            std::wstring name = files[i].substr(files[i].rfind(L'\\') + 1);
            if (name.size() > 6 && name[5] == L'_') name = name.substr(6);
            auto k = std::find_if(kinds.begin(), kinds.end(), [&](const Kind& x) { return x.name == name; });
            if (k == kinds.end()) k = kinds.insert(kinds.end(), Kind{name});
            k->tagFile += tagFile[i];
            k->bare += bare[i];
            k->reads += static_cast<double>(calls[i].size());
            ++k->count;
        }
        for (const Kind& k : kinds) {
            std::printf("  %-30ls %7.1f us  bare %7.1f us  %5.2fx  %.0f calls\n", k.name.c_str(),
                        k.tagFile / k.count * 1e6, k.bare / k.count * 1e6, k.tagFile / k.bare, k.reads / k.count);
        }
    }

    double n = static_cast<double>(files.size());
    std::printf("files: %zu (%zu with tags), best of %d rounds, cache warm (checksum %u)\n", files.size(), tagged,
                rounds, sink);
    std::printf("reads/file %.2f, length queries/file %.2f, KiB read/file %.1f\n", reads / n, lengthQueries / n,
                bytes / n / 1024);
    std::printf("CTagFile::Open:                 %7.1f us/file  %6.0f files/s\n", bestTagFile / n * 1e6,
                n / bestTagFile);
    std::printf("bare open, same reads, close:   %7.1f us/file\n", bestBare / n * 1e6);
    std::printf("bare open and close:            %7.1f us/file\n", bestOpen / n * 1e6);
    std::printf("bare open, read 64 KiB, close:  %7.1f us/file\n", bestRead64 / n * 1e6);
    std::printf("CTagFile / bare same reads:     %7.2fx (target 1.25x)\n", bestTagFile / bestBare);
    return 0;
}
