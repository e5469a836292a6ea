// Importing tagged files through the manager thread, next to its floor.
//   bench_import.exe DIR [rounds]
// DIR holds the media files (made by bench/make-media) and one CUE sheet, album.cue,
// whose tracks cut one file. Every file but the sheet's own file, and the sheet, go to
// the real manager thread's AddFiles for the queue, as the Add Files dialog hands them
// over; the time runs until the queue's last entry is stored. The floor is a bare
// loop that opens each of the same files once and reads its first 64 KiB and its last
// 128 bytes, the least any tag reader must do. Rounds alternate between the two; the
// best of each is printed, with the line bench/run reads:
//   @result import <seconds> <floor seconds> <goal ratio> s
#include "bench/BenchSupport.h"
#include "manager/ManagerUi.h"
#include "manager/MngrThr.h"
#include "manager/SharedState.h"
#include "manager/media/CueFile.h"
#include "manager/media/MediaInfo.h"
#include "manager/model/ItemTable.h"
#include "manager/model/PlayList.h"

#include <shellapi.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Best;
using bench::Now;

bool EndsWith(const std::wstring& s, const wchar_t* tail)
{
    const size_t n = wcslen(tail);
    return s.size() >= n && _wcsicmp(s.c_str() + s.size() - n, tail) == 0;
}

// The media files of dir, sorted, without the sheet's own file; the sheet apart.
std::vector<std::wstring> ListFiles(const std::wstring& dir, std::wstring& sheet)
{
    std::vector<std::wstring> files;
    WIN32_FIND_DATAW fd;
    HANDLE find = FindFirstFileW((dir + L"\\*").c_str(), &fd);
    if (find == INVALID_HANDLE_VALUE) return files;
    do {
        if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        std::wstring name = fd.cFileName;
        if (name[0] == L'.') continue;
        if (name == L"album.cue") {
            sheet = dir + L"\\" + name;
        } else if (name.compare(0, 6, L"album.") != 0) {
            files.push_back(dir + L"\\" + name);
        }
    } while (FindNextFileW(find, &fd));
    FindClose(find);
    std::sort(files.begin(), files.end());
    return files;
}

// The least a tag reader does with one file.
bool BareRead(const std::wstring& path, std::vector<char>& buffer)
{
    HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD got = 0;
    bool ok = ReadFile(h, buffer.data(), 65536, &got, nullptr) != FALSE;
    LARGE_INTEGER size;
    if (ok && GetFileSizeEx(h, &size) && size.QuadPart > 128) {
        OVERLAPPED at = {};
        const uint64_t offset = static_cast<uint64_t>(size.QuadPart) - 128;
        at.Offset = static_cast<DWORD>(offset);
        at.OffsetHigh = static_cast<DWORD>(offset >> 32);
        ok = ReadFile(h, buffer.data(), 128, &got, &at) != FALSE;
    }
    CloseHandle(h);
    return ok;
}

double Floor(const std::vector<std::wstring>& files, const std::wstring& sheetFile)
{
    std::vector<char> buffer(65536);
    const double t0 = Now();
    for (const std::wstring& file : files)
        BareRead(file, buffer);
    BareRead(sheetFile, buffer);
    return Now() - t0;
}

// Stands in for the manager window: starts the add and notes when the queue holds all.
class AddUi : public ManagerUi {
public:
    AddUi(std::vector<std::wstring> paths, size_t expected, double& start, double& end, HANDLE done)
        : paths_(std::move(paths)), expected_(expected), start_(start), end_(end), done_(done)
    {
    }
    bool HasWindow() const override { return true; }
    bool ShowWindow(CMngrThr& thread) override
    {
        start_ = Now();
        thread.AddFiles(paths_, QUEUE_LIST_ID);
        return false;
    }
    void DestroyWindow() override {}
    void RedrawItemRows(int32_t) override {}
    void RefreshListView(uint32_t, size_t count) override
    {
        if (count >= expected_ && end_ == 0) {
            end_ = Now();
            SetEvent(done_);
        }
    }
    void AddListTab(uint32_t, const std::wstring&) override {}

private:
    std::vector<std::wstring> paths_;
    size_t expected_;
    double& start_;
    double& end_;
    HANDLE done_;
};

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

// Seconds from AddFiles until the queue's last entry is stored; < 0 when it was not.
double Import(const std::vector<std::wstring>& paths, size_t expected)
{
    DeleteDatabase();
    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    double start = 0, end = 0;
    SharedState shared;
    {
        CMngrThr thread(shared, std::make_unique<AddUi>(paths, expected, start, end, done));
        if (!thread.Start(nullptr)) return -1;
        thread.Post<ToManager::ShowManager>();
        WaitForSingleObject(done, 600000);
        thread.Post<ToManager::Quit>();
        WaitForSingleObject(thread.ThreadHandle(), INFINITE);
    }
    CloseHandle(done);
    DeleteDatabase();
    return end > 0 ? end - start : -1;
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_import.exe DIR [rounds]\n");
        return 2;
    }
    const std::wstring dir = argv[1];
    const int rounds = argc > 2 ? std::max(1, _wtoi(argv[2])) : 3;
    LocalFree(argv);
    if (GetFileAttributesW(DatabasePath().c_str()) != INVALID_FILE_ATTRIBUTES) {
        std::fprintf(stderr, "a playlist database exists: run in a scratch prefix and HOME (bench/run)\n");
        return 2;
    }
    std::wstring sheet;
    std::vector<std::wstring> files = ListFiles(dir, sheet);
    std::vector<CueItem> tracks;
    if (files.empty() || sheet.empty() || !ReadCueFile(sheet, ReadMediaInfo, tracks) || tracks.empty()) {
        std::fprintf(stderr, "no media files or no album.cue in the folder\n");
        return 2;
    }
    const std::wstring sheetFile(tracks.front().path.begin(), tracks.front().path.end());
    std::vector<std::wstring> paths = files;
    paths.push_back(sheet);
    const size_t expected = files.size() + tracks.size();

    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // One untimed pass of each brings the files into the system's cache.
    Floor(files, sheetFile);
    std::vector<double> imports, floors;
    for (int round = 0; round < rounds; ++round) {
        floors.push_back(Floor(files, sheetFile));
        const double t = Import(paths, expected);
        if (t < 0) {
            std::fprintf(stderr, "the import did not finish\n");
            return 1;
        }
        imports.push_back(t);
    }

    // Where the time goes, measured in this thread: the tag reading alone.
    double t0 = Now();
    for (const std::wstring& file : files) {
        MediaFields item;
        item.path = file;
        ReadMediaInfo(item);
    }
    const double info = Now() - t0;
    CoUninitialize();

    const double import = Best(imports), floor = Best(floors);
    std::printf("import of %zu files and a CUE sheet of %zu tracks (%zu entries), best of %d rounds\n", files.size(),
                tracks.size(), expected, rounds);
    std::printf("  through the manager thread: %7.3f s (%.0f us per entry)\n", import,
                import / static_cast<double>(expected) * 1e6);
    std::printf("  floor, bare open and reads: %7.3f s (%.0f us per file)\n", floor,
                floor / static_cast<double>(files.size() + 1) * 1e6);
    std::printf("  ReadMediaInfo alone:        %7.3f s (%.0f us per file)\n", info,
                info / static_cast<double>(files.size()) * 1e6);
    std::printf("@result import %.4f %.4f 1.25 s\n", import, floor);
    return 0;
}
