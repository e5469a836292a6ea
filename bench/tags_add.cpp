// The time the running program takes to add 10,000 tagged files to its queue: it is
// started with one CUE sheet that names the files (a command line cannot hold 10,000
// paths), so each file becomes an item without a title and has its tags read, and the
// time runs until the queue's rows are all in the playlist database. A start with one
// file is measured the same way and taken off. Run by hand, in a scratch prefix and
// HOME, on a corpus from make_corpus.py --bench:
//   python3 tests/manager/media/make_corpus.py --bench 2000 /tmp/tagbench
//   tools/wine-test build/bin/bench_tags_add.exe 'Z:\tmp\tagbench' [count]
// The files of the folder are named again and again until count (default 10000).
#include "bench/BenchSupport.h"
#include "manager/media/CueFile.h"
#include "manager/media/MediaInfo.h"
#include "manager/media/TagFile.h"
#include "support/Process.h"

#include <shellapi.h>
#include <shlobj.h>
#include <sqlite3.h>
#include <windows.h>

#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench::Now;

std::wstring DatabasePath()
{
    wchar_t docs[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, docs);
    return std::wstring(docs) + L"\\Plumora\\playlist.lsd";
}

void DeleteDatabase()
{
    for (const wchar_t* suffix : {L"", L"-wal", L"-shm"})
        DeleteFileW((DatabasePath() + suffix).c_str());
}

// Entries of the queue in the database, or -1 while it cannot be read.
int QueueRows()
{
    std::wstring path = DatabasePath();
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return -1;
    sqlite3* db = nullptr;
    int rows = -1;
    if (sqlite3_open16(path.c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM playlink WHERE listid = 1", -1, &st, nullptr) == SQLITE_OK &&
            sqlite3_step(st) == SQLITE_ROW)
            rows = sqlite3_column_int(st, 0);
        sqlite3_finalize(st);
    }
    sqlite3_close(db);
    return rows;
}

// Seconds from the program's start until its queue holds rows entries; < 0 on time-out.
double TimeToQueue(const std::wstring& argument, int rows)
{
    DeleteDatabase();
    double start = Now();
    testproc::Process program;
    if (!program.Start(testproc::PlayerExe(), {argument})) return -1;
    while (QueueRows() < rows) {
        if (Now() - start > 300) return -1;
        Sleep(10);
    }
    double elapsed = Now() - start;
    // The process is ended when program goes out of scope.
    return elapsed;
}

std::vector<std::wstring> MediaFiles(const std::wstring& dir)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        std::wstring name = fd.cFileName;
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        if (name == L"manifest.tsv" || (name.size() > 4 && name.compare(name.size() - 4, 4, L".cue") == 0)) continue;
        files.push_back(name);
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    std::sort(files.begin(), files.end());
    return files;
}

bool WriteSheet(const std::wstring& path, const std::vector<std::wstring>& files, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        const std::wstring& name = files[i % files.size()];
        text += "FILE \"" + std::string(name.begin(), name.end()) + "\" WAVE\r\n";
        text += "  TRACK " + std::to_string(i % 99 + 1) + " AUDIO\r\n    INDEX 01 00:00:00\r\n";
    }
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == text.size();
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_tags_add.exe DIR [count]\n");
        return 2;
    }
    std::wstring dir = argv[1];
    int count = argc > 2 ? _wtoi(argv[2]) : 10000;
    if (GetFileAttributesW(DatabasePath().c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "a playlist database exists: run in a scratch prefix and HOME (tools/wine-test)\n");
        return 2;
    }
    std::vector<std::wstring> files = MediaFiles(dir);
    if (files.empty()) {
        std::fprintf(stderr, "no media files in the folder\n");
        return 2;
    }
    // Names are ASCII (the corpus writer's); the sheet is read in the ANSI code page.
    std::wstring one = dir + L"\\bench_one.cue", all = dir + L"\\bench_all.cue";
    if (!WriteSheet(one, files, 1) || !WriteSheet(all, files, count)) {
        std::fprintf(stderr, "cannot write the sheets\n");
        return 2;
    }

    // The program's own start, then the whole list; twice each, the better kept.
    double base = 1e9, whole = 1e9;
    for (int round = 0; round < 2; ++round) {
        double t = TimeToQueue(one, 1);
        if (t >= 0) base = std::min(base, t);
        t = TimeToQueue(all, count);
        if (t >= 0) whole = std::min(whole, t);
    }

    // The same work in this process, for where the time goes: the sheet with one read of
    // each file it names (as the program's readers read it), then each item's tags and
    // media information alone.
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    double t = Now();
    std::vector<CueItem> tracks;
    ReadCueFile(all, ReadMediaInfo, tracks);
    double sheet = Now() - t;
    t = Now();
    for (const CueItem& track : tracks) {
        CTagFile tags;
        tags.Open(reinterpret_cast<const wchar_t*>(track.path.c_str()));
    }
    double tagFile = Now() - t;
    t = Now();
    for (const CueItem& track : tracks) {
        MediaFields item;
        item.path.assign(track.path.begin(), track.path.end());
        ReadMediaInfo(item);
    }
    double info = Now() - t;
    CoUninitialize();

    DeleteFileW(one.c_str());
    DeleteFileW(all.c_str());
    DeleteDatabase();
    if (base > 1e8 || whole > 1e8) {
        std::fprintf(stderr, "the queue never filled\n");
        return 1;
    }
    std::printf("%d files (%zu distinct), through the running program\n", count, files.size());
    std::printf("start to queue of 1 file:        %6.2f s\n", base);
    std::printf("start to queue of %d files:   %6.2f s\n", count, whole);
    std::printf("adding %d files:              %6.2f s (target 3 s), %.0f us/file\n", count, whole - base,
                (whole - base) / count * 1e6);
    std::printf("of which, measured in this process:\n");
    std::printf("  the sheet and its files:          %6.2f s\n", sheet);
    std::printf("  CTagFile::Open of its %zu files: %6.2f s, %.0f us/file\n", tracks.size(), tagFile,
                tagFile / static_cast<double>(tracks.size()) * 1e6);
    std::printf("  ReadMediaInfo of its %zu items:  %6.2f s, %.0f us/file\n", tracks.size(), info,
                info / static_cast<double>(tracks.size()) * 1e6);
    return 0;
}
