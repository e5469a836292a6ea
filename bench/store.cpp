// The playlist store with a large list, next to bare SQLite:
//   - appending count entries with PlayStore::AppendLinks, and the same statements
//     through the bare sqlite3 API on a connection set up like the store's, in the
//     same process and folder; rounds alternate, the best of each is printed;
//   - loading the list into the model (the store's read and the interning of items);
//   - the private bytes of a fresh process of this program whose model holds the list.
//   bench_store.exe [count [rounds]]        (count 100000, rounds 3)
// The lines bench/run reads:
//   @result store_append <s> <bare s> 1.10 s
//   @result store_load <ms> - 200 ms
//   @result store_memory <MB> - 60 MB
#include "bench/BenchSupport.h"
#include "manager/model/ItemTable.h"
#include "manager/model/PlayModel.h"
#include "store/LocalDrive.h"
#include "store/PlayStore.h"
#include "store/Schema.h"

#include <windows.h>

#include <psapi.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::Best;
using bench::NoHost;
using bench::Now;

// Private bytes: PrivateUsage where the system fills it in. Wine 8 leaves it 0 (it
// takes the figure from swap use), so there the committed private regions of the
// address space are summed, which is what the figure counts on Windows.
double PrivateMegabytes(const char** how)
{
    PROCESS_MEMORY_COUNTERS_EX counters = {};
    counters.cb = sizeof(counters);
    if (GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                             sizeof(counters)) &&
        counters.PrivateUsage != 0) {
        *how = "PrivateUsage";
        return static_cast<double>(counters.PrivateUsage) / (1024.0 * 1024.0);
    }
    *how = "committed private regions";
    size_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof(region)) == sizeof(region);
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    }
    return static_cast<double>(total) / (1024.0 * 1024.0);
}

void DeleteDatabase(const std::wstring& path)
{
    for (const wchar_t* suffix : {L"", L"-wal", L"-shm"})
        DeleteFileW((path + suffix).c_str());
}

// Entries with texts like a music collection's, none stored yet.
std::vector<PlayEntry> MakeEntries(int count)
{
    std::vector<PlayEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<PlayItem>();
        item->track = static_cast<uint32_t>(i % 20 + 1);
        item->duration = 1800000000 + i;
        item->path = L"C:\\Users\\someone\\Music\\Artist " + std::to_wstring(i % 300) + L"\\Album " +
                     std::to_wstring(i % 1000) + L"\\" + std::to_wstring(i) + L" Song title.mp3";
        item->title = std::to_wstring(i) + L" Song title";
        item->album = L"Album " + std::to_wstring(i % 1000);
        item->artist = L"Artist " + std::to_wstring(i % 300);
        PlayEntry entry;
        entry.item = ItemTable::Intern(std::move(item));
        entries.push_back(std::move(entry));
    }
    return entries;
}

double StoreAppend(const std::wstring& path, std::vector<PlayEntry>& entries)
{
    DeleteDatabase(path);
    for (PlayEntry& entry : entries) {
        ItemTable::SetId(*entry.item, 0);
        entry.linkId = 0;
    }
    PlayStore store(path);
    store.InsertQueueRow(L"Queue");
    const double t0 = Now();
    const bool ok = store.AppendLinks(entries, QUEUE_LIST_ID);
    const double t = Now() - t0;
    return ok ? t : -1;
}

// The same rows with the same statements, on a connection set up as the store sets up
// its own.
double BareAppend(const std::wstring& path, const std::vector<PlayEntry>& entries)
{
    DeleteDatabase(path);
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return -1;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    if (OnLocalFixedDrive(path)) sqlite3_exec(db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    for (const char* statement : sql::CreateSchema)
        sqlite3_exec(db, statement, nullptr, nullptr, nullptr);
    sqlite3_exec(db, "INSERT INTO playlist (rowid, name, pos) VALUES (1, 'Queue', 1)", nullptr, nullptr, nullptr);

    const double t0 = Now();
    bool ok = sqlite3_exec(db, sql::Begin, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* maxPos = nullptr;
    sqlite3_stmt* item = nullptr;
    sqlite3_stmt* link = nullptr;
    int64_t pos = 1;
    if (sqlite3_prepare_v2(db, sql::MaxPos, -1, &maxPos, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(maxPos, 1, QUEUE_LIST_ID);
        if (sqlite3_step(maxPos) == SQLITE_ROW) pos = sqlite3_column_int64(maxPos, 0) + 1;
    }
    sqlite3_finalize(maxPos);
    ok = ok && sqlite3_prepare_v2(db, sql::InsertItem, -1, &item, nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(db, sql::InsertLink, -1, &link, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < entries.size(); ++i, ++pos) {
        const PlayItem& p = *entries[i].item;
        sqlite3_bind_int64(item, 1, p.track);
        sqlite3_bind_int64(item, 2, p.duration);
        sqlite3_bind_int64(item, 3, p.begin);
        sqlite3_bind_int64(item, 4, p.end);
        sqlite3_bind_text16(item, 5, p.path.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text16(item, 6, p.title.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text16(item, 7, p.album.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text16(item, 8, p.artist.c_str(), -1, SQLITE_STATIC);
        ok = sqlite3_step(item) == SQLITE_DONE;
        const int64_t itemId = sqlite3_last_insert_rowid(db);
        sqlite3_reset(item);
        sqlite3_bind_int64(link, 1, entries[i].flags);
        sqlite3_bind_int64(link, 2, itemId);
        sqlite3_bind_int64(link, 3, QUEUE_LIST_ID);
        sqlite3_bind_int64(link, 4, pos);
        ok = ok && sqlite3_step(link) == SQLITE_DONE;
        sqlite3_reset(link);
    }
    sqlite3_finalize(item);
    sqlite3_finalize(link);
    ok = sqlite3_exec(db, ok ? sql::Commit : sql::Rollback, nullptr, nullptr, nullptr) == SQLITE_OK && ok;
    const double t = Now() - t0;
    sqlite3_close(db);
    return ok ? t : -1;
}

}  // namespace

// Run as a process of its own with --hold: loads the queue of the database at path
// into a model, as the program's manager does, and ends with its private bytes in
// tenths of a MB as the exit code.
int Hold(const std::wstring& path)
{
    NoHost host;
    PlayModel model(host, std::make_unique<PlayStore>(path));
    PlayList* list = model.GetList(QUEUE_LIST_ID);
    if (!list || list->Empty()) return 0;
    const char* how = "";
    return static_cast<int>(PrivateMegabytes(&how) * 10.0);
}

// The private bytes of a fresh process of this program holding the list; -1 on failure.
double HeldMegabytes(const std::wstring& path)
{
    wchar_t exe[MAX_PATH];
    GetModuleFileNameW(nullptr, exe, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(exe) + L"\" --hold \"" + path + L"\"";
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(exe, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -1;
    CloseHandle(pi.hThread);
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 0;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    return code > 0 ? static_cast<double>(code) / 10.0 : -1;
}

int main(int argc, char** argv)
{
    if (argc > 2 && std::string(argv[1]) == "--hold") {
        const std::string path = argv[2];
        return Hold(std::wstring(path.begin(), path.end()));
    }
    const int count = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring base = std::wstring(temp) + L"plumora-bench-store";
    std::vector<std::wstring> paths;
    std::wstring path;
    const char* how = "";
    const double before = PrivateMegabytes(&how);

    std::vector<double> stores, bares;
    {
        std::vector<PlayEntry> entries = MakeEntries(count);
        for (int round = 0; round < rounds; ++round) {
            // Who goes first alternates, so that neither always finds the other's leftovers
            // (the system's file cache, the heap).
            // Each append has a file of its own: deleting the file another append has just
            // closed made the next append pay for the system's writing it back.
            const std::wstring barePath = base + L"-bare" + std::to_wstring(round) + L".lsd";
            const std::wstring storePath = base + L"-store" + std::to_wstring(round) + L".lsd";
            paths.push_back(barePath);
            paths.push_back(storePath);
            // Closing a connection leaves the system writing the file back for a while.
            auto settle = [] { Sleep(2000); };
            if (round % 2 == 0) {
                settle();
                bares.push_back(BareAppend(barePath, entries));
                settle();
                stores.push_back(StoreAppend(storePath, entries));
            } else {
                settle();
                stores.push_back(StoreAppend(storePath, entries));
                settle();
                bares.push_back(BareAppend(barePath, entries));
            }
            path = storePath;
            std::printf("  round %d: store %.3f s, bare %.3f s\n", round + 1, stores.back(), bares.back());
            if (bares.back() < 0 || stores.back() < 0) {
                std::fprintf(stderr, "an append failed\n");
                return 1;
            }
        }
    }
    // The store's file of the last round is loaded.

    std::vector<double> loads;
    double memory = 0;
    size_t loaded = 0;
    {
        NoHost host;
        PlayModel model(host, std::make_unique<PlayStore>(path));
        for (int round = 0; round < rounds; ++round) {
            model.ReleaseLists();
            const double t0 = Now();
            PlayList* list = model.GetList(QUEUE_LIST_ID);
            loads.push_back((Now() - t0) * 1000.0);
            loaded = list ? list->Count() : 0;
        }
    }
    const double held = HeldMegabytes(path);
    memory = held;
    for (const std::wstring& file : paths)
        DeleteDatabase(file);

    const double store = Best(stores), bare = Best(bares), load = Best(loads);
    std::printf("store with %d entries, best of %d rounds\n", count, rounds);
    std::printf("  append, PlayStore::AppendLinks: %7.3f s\n", store);
    std::printf("  append, bare SQLite:            %7.3f s\n", bare);
    std::printf("  load into the model:            %7.1f ms (%zu entries)\n", load, loaded);
    std::printf("  private bytes of a process holding the list: %.1f MB (%s; %.1f MB in one before any entry)\n",
                memory, how, before);
    std::printf("@result store_append %.4f %.4f 1.10 s\n", store, bare);
    std::printf("@result store_load %.1f - 200 ms\n", load);
    std::printf("@result store_memory %.1f - 60 MB\n", memory);
    return loaded == static_cast<size_t>(count) ? 0 : 1;
}
