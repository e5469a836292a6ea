// Figures for the playlist store: appending a large list in one transaction and
// loading it back, on a database file in the temporary folder.
//   bench_store_bulk [count [sql]]
// The optional SQL (a PRAGMA, say) runs on the connection before the append, for
// comparing settings.
#include "manager/model/ItemTable.h"
#include "store/PlayStore.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

double Seconds(LARGE_INTEGER from, LARGE_INTEGER to)
{
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) / static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now;
}

long long FileSize(const std::wstring& path)
{
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return -1;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"plumora-bench.lsd";
    for (const wchar_t* suffix : {L"", L"-wal", L"-shm"})
        DeleteFileW((path + suffix).c_str());

    std::vector<PlayEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<PlayItem>();
        item->track = static_cast<uint32_t>(i % 20);
        item->path = L"C:\\Users\\someone\\Music\\Artist " + std::to_wstring(i % 300) + L"\\Album " +
                     std::to_wstring(i % 1000) + L"\\" + std::to_wstring(i) + L" Song title.mp3";
        item->title = std::to_wstring(i) + L" Song title";
        item->album = L"Album " + std::to_wstring(i % 1000);
        item->artist = L"Artist " + std::to_wstring(i % 300);
        PlayEntry entry;
        entry.item = ItemTable::Intern(std::move(item));
        entries.push_back(std::move(entry));
    }

    double append = 0;
    {
        PlayStore store(path);
        store.InsertQueueRow(L"Queue");
        if (argc > 2) sqlite3_exec(store.Connection(), argv[2], nullptr, nullptr, nullptr);
        LARGE_INTEGER start = Now();
        bool ok = store.AppendLinks(entries, QUEUE_LIST_ID);
        append = Seconds(start, Now());
        std::printf("append %d entries: %.3f s (%s), file %lld bytes, wal %lld bytes\n", count, append,
                    ok ? "ok" : "failed", FileSize(path), FileSize(path + L"-wal"));
    }
    entries.clear();

    for (int round = 0; round < 2; ++round) {
        PlayStore store(path);
        PlayList list(QUEUE_LIST_ID, L"");
        LARGE_INTEGER start = Now();
        bool ok = store.LoadListEntries(list);
        double load = Seconds(start, Now());
        std::printf("load %zu entries (%s connection): %.3f s (%s)\n", list.Count(), round == 0 ? "first" : "second",
                    load, ok ? "ok" : "failed");
    }
    for (const wchar_t* suffix : {L"", L"-wal", L"-shm"})
        DeleteFileW((path + suffix).c_str());
    return 0;
}
