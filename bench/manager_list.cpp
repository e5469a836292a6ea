// Figures for a large list in the manager: a list of 100,000 entries is stored in a
// database file in the temporary folder, then, in one run:
//   - bare SQLite reading the same rows with the same query into plain structs,
//   - the model loading the list (the store's read and the interning of its items),
//   - switching to it: the load plus a virtual list view on a shown window taking the
//     item count and painting its first page,
//   - sorting it by title, ascending, with the order stored,
//   - adding generated files through the manager thread's AddFiles until they are
//     stored, with the time to the first rows.
// Run it in a scratch prefix and HOME (the add uses the documents folder's database):
//   tools/wine-test build/bin/bench_manager_list.exe [count [files]]
// Files 0 leaves the add out. With PLUMORA_BENCH_QUERIES set it also times stepping
// through a few shapes of the query without reading the rows.
#include "bench/BenchSupport.h"
#include "manager/MngrThr.h"
#include "manager/SharedState.h"
#include "manager/model/ItemTable.h"
#include "manager/model/PlayModel.h"
#include "store/LocalDrive.h"
#include "store/PlayStore.h"
#include "store/Schema.h"

#include <commctrl.h>
#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using bench::NoHost;
using bench::Now;

double Ms(double from, double to)
{
    return (to - from) * 1000.0;
}

void DeleteDatabase(const std::wstring& path)
{
    for (const wchar_t* suffix : {L"", L"-wal", L"-shm"})
        DeleteFileW((path + suffix).c_str());
}

// Stores a list of count entries with texts like a music collection's; its id.
uint32_t MakeList(const std::wstring& path, int count)
{
    NoHost host;
    PlayModel model(host, std::make_unique<PlayStore>(path));
    model.GetList(QUEUE_LIST_ID);
    PlayList* list = model.AddList(std::make_unique<PlayList>(0, L"Big"));
    if (!list) return 0;
    const uint32_t id = list->id;
    std::vector<PlayEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<PlayItem>();
        // Titles in an order unlike the stored one, so that the sort has work to do.
        const int t = static_cast<int>((static_cast<unsigned>(i) * 2654435761u) % static_cast<unsigned>(count));
        item->track = static_cast<uint32_t>(i % 20 + 1);
        item->duration = 1800000000 + i;
        item->path = L"C:\\Users\\someone\\Music\\Artist " + std::to_wstring(i % 300) + L"\\Album " +
                     std::to_wstring(i % 1000) + L"\\" + std::to_wstring(i) + L" Song title.mp3";
        item->title = (t % 2 ? L"song " : L"Song ") + std::to_wstring(t) + L" title";
        item->album = L"Album " + std::to_wstring(i % 1000);
        item->artist = L"Artist " + std::to_wstring(i % 300);
        PlayEntry entry;
        entry.item = ItemTable::Intern(std::move(item));
        entries.push_back(std::move(entry));
    }
    model.AppendEntries(entries, id);
    return id;
}

struct Row {
    int32_t itemId = 0;
    uint32_t track = 0;
    int64_t duration = 0, begin = 0, end = 0;
    std::wstring path, title, album, artist;
    int32_t linkId = 0, flags = 0;
};

std::wstring Text(sqlite3_stmt* stmt, int col)
{
    auto text = static_cast<const wchar_t*>(sqlite3_column_text16(stmt, col));
    return text ? std::wstring(text) : std::wstring();
}

// A connection set up like the store's.
sqlite3* OpenBare(const std::wstring& path)
{
    sqlite3* db = nullptr;
    if (sqlite3_open16(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size = -65536", nullptr, nullptr, nullptr);
    if (OnLocalFixedDrive(path)) sqlite3_exec(db, "PRAGMA mmap_size = 268435456", nullptr, nullptr, nullptr);
    return db;
}

// The store's query through the bare sqlite3 API; the number of rows read.
size_t BareRead(sqlite3* db, uint32_t listId)
{
    std::vector<Row> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql::LoadListEntries, -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_int64(stmt, 1, listId);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            Row row;
            row.itemId = sqlite3_column_int(stmt, 0);
            row.track = static_cast<uint32_t>(sqlite3_column_int(stmt, 1));
            row.duration = sqlite3_column_int64(stmt, 2);
            row.begin = sqlite3_column_int64(stmt, 3);
            row.end = sqlite3_column_int64(stmt, 4);
            row.path = Text(stmt, 5);
            row.title = Text(stmt, 6);
            row.album = Text(stmt, 7);
            row.artist = Text(stmt, 8);
            row.linkId = sqlite3_column_int(stmt, 9);
            row.flags = sqlite3_column_int(stmt, 10);
            rows.push_back(std::move(row));
        }
    }
    sqlite3_finalize(stmt);
    return rows.size();
}

// Steps through a query's rows without reading them; the time in ms.
double StepOnly(sqlite3* db, const char* query, uint32_t listId)
{
    double best = 1e9;
    for (int round = 0; round < 3; ++round) {
        double t0 = Now();
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, query, -1, &stmt, nullptr) == SQLITE_OK) {
            sqlite3_bind_int64(stmt, 1, listId);
            while (sqlite3_step(stmt) == SQLITE_ROW) {
            }
        }
        sqlite3_finalize(stmt);
        best = std::min(best, Ms(t0, Now()));
    }
    return best;
}

// A shown window holding a virtual report list view that asks the shown list for its
// cells, as the manager's item list does.
class ListWindow {
public:
    ListWindow()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &ListWindow::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = L"PlumoraBenchList";
        RegisterClassW(&wc);
        frame_ = CreateWindowExW(0, wc.lpszClassName, L"bench", WS_OVERLAPPEDWINDOW, 0, 0, 900, 700, nullptr, nullptr,
                                 wc.hInstance, this);
        RECT rc;
        GetClientRect(frame_, &rc);
        list_ = CreateWindowExW(0, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS, 0, 0, rc.right,
                                rc.bottom, frame_, reinterpret_cast<HMENU>(59649), wc.hInstance, nullptr);
        ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
        const wchar_t* headers[] = {L"Title", L"", L"Tr", L"Album", L"Artist", L"Duration"};
        const int widths[] = {200, 24, 29, 100, 100, 60};
        for (int i = 0; i < 6; ++i) {
            LVCOLUMNW col = {};
            col.mask = LVCF_TEXT | LVCF_WIDTH;
            col.pszText = const_cast<wchar_t*>(headers[i]);
            col.cx = widths[i];
            ListView_InsertColumn(list_, i, &col);
        }
        ShowWindow(frame_, SW_SHOWNORMAL);
        UpdateWindow(frame_);
        Pump();
    }
    ~ListWindow() { DestroyWindow(frame_); }

    // Shows the list: its row count, and the first page painted.
    void Show(const PlayList* list)
    {
        shown_ = list;
        ListView_SetItemCountEx(list_, list ? list->Count() : 0, LVSICF_NOSCROLL);
        UpdateWindow(frame_);
    }
    void Repaint()
    {
        InvalidateRect(list_, nullptr, TRUE);
        UpdateWindow(frame_);
    }
    static void Pump()
    {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    int cellsAsked = 0;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        if (msg == WM_NCCREATE) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
        }
        auto* self = reinterpret_cast<ListWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (msg == WM_NOTIFY && self && reinterpret_cast<NMHDR*>(lp)->code == LVN_GETDISPINFOW) {
            self->Cell(reinterpret_cast<NMLVDISPINFOW*>(lp)->item);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
    void Cell(LVITEMW& cell)
    {
        if (!(cell.mask & LVIF_TEXT) || !shown_ || static_cast<size_t>(cell.iItem) >= shown_->Count()) return;
        ++cellsAsked;
        const PlayItem& item = *shown_->At(static_cast<size_t>(cell.iItem)).item;
        const std::wstring* text = nullptr;
        switch (cell.iSubItem) {
            case 0:
                text = &item.title;
                break;
            case 3:
                text = &item.album;
                break;
            case 4:
                text = &item.artist;
                break;
            default:
                break;
        }
        if (text) cell.pszText = const_cast<wchar_t*>(text->c_str());
    }

    HWND frame_ = nullptr;
    HWND list_ = nullptr;
    const PlayList* shown_ = nullptr;
};

// The manager window's side for the add: it starts the add on the manager thread and
// notes when rows arrive.
struct AddTimes {
    double start = 0, first = 0, last = 0;
    int refreshes = 0;
};

// The thread frees it when it ends: what it saw goes into the caller's AddTimes.
class AddUi : public ManagerUi {
public:
    AddUi(std::vector<std::wstring> files, AddTimes& times, HANDLE done)
        : files_(std::move(files)), times_(times), done_(done)
    {
    }
    bool HasWindow() const override { return true; }
    bool ShowWindow(CMngrThr& thread) override
    {
        times_.start = Now();
        thread.AddFiles(files_, QUEUE_LIST_ID);
        return false;
    }
    void DestroyWindow() override {}
    void RedrawItemRows(int32_t) override {}
    void RefreshListView(uint32_t, size_t count) override
    {
        ++times_.refreshes;
        if (count > 0 && times_.first == 0) times_.first = Now();
        if (count >= files_.size()) {
            times_.last = Now();
            SetEvent(done_);
        }
    }
    void AddListTab(uint32_t, const std::wstring&) override {}

private:
    std::vector<std::wstring> files_;
    AddTimes& times_;
    HANDLE done_;
};

// A short silent WAV file, so that the media reader opens and reads a real header.
bool WriteWav(const std::wstring& path)
{
    const uint32_t samples = 800, dataBytes = samples * 2;
    unsigned char header[44] = {'R', 'I', 'F', 'F', 0,  0, 0,   0,   'W', 'A',  'V',  'E', 'f', 'm',  't',
                                ' ', 16,  0,   0,   0,  1, 0,   1,   0,   0x40, 0x1f, 0,   0,   0x80, 0x3e,
                                0,   0,   2,   0,   16, 0, 'd', 'a', 't', 'a',  0,    0,   0,   0};
    const uint32_t riff = 36 + dataBytes;
    for (int i = 0; i < 4; ++i) {
        header[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
        header[40 + i] = static_cast<unsigned char>(dataBytes >> (8 * i));
    }
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    std::vector<unsigned char> bytes(header, header + 44);
    bytes.resize(44 + dataBytes);
    DWORD written = 0;
    BOOL ok = WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(h);
    return ok && written == bytes.size();
}

void BenchAdd(int count, const std::wstring& folder)
{
    CreateDirectoryW(folder.c_str(), nullptr);
    std::vector<std::wstring> files;
    for (int i = 0; i < count; ++i) {
        files.push_back(folder + L"\\track " + std::to_wstring(i) + L".wav");
        if (!WriteWav(files.back())) {
            std::printf("add: cannot write the files\n");
            return;
        }
    }
    wchar_t docs[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, docs);
    DeleteDatabase(std::wstring(docs) + L"\\Plumora\\playlist.lsd");

    HANDLE done = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    SharedState shared;
    AddTimes seen;
    CMngrThr thread(shared, std::make_unique<AddUi>(files, seen, done));
    if (!thread.Start(nullptr)) {
        std::printf("add: the manager thread did not start\n");
        return;
    }
    thread.Post<ToManager::ShowManager>();
    const bool finished = WaitForSingleObject(done, 120000) == WAIT_OBJECT_0;
    thread.Post<ToManager::Quit>();
    WaitForSingleObject(thread.ThreadHandle(), INFINITE);
    CloseHandle(done);
    if (!finished) {
        std::printf("add %d files: not done in 120 s\n", count);
    } else {
        std::printf("add %d files: first rows after %.1f ms, all stored after %.1f ms, %d refreshes\n", count,
                    Ms(seen.start, seen.first), Ms(seen.start, seen.last), seen.refreshes);
    }
    for (const std::wstring& file : files)
        DeleteFileW(file.c_str());
    RemoveDirectoryW(folder.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    const int count = argc > 1 ? std::atoi(argv[1]) : 100000;
    const int addCount = argc > 2 ? std::atoi(argv[2]) : 2000;
    INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&icc);

    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"plumora-bench-list.lsd";
    DeleteDatabase(path);

    double t0 = Now();
    const uint32_t listId = MakeList(path, count);
    std::printf("make a list of %d entries: %.0f ms\n", count, Ms(t0, Now()));
    if (listId == 0) return 1;

    // Best of three runs each: the file's pages are in the system's cache after the
    // first.
    double bare = 1e9, load = 1e9, sw = 1e9;
    size_t bareRows = 0, loaded = 0;
    if (sqlite3* db = OpenBare(path)) {
        for (int round = 0; round < 3; ++round) {
            t0 = Now();
            bareRows = BareRead(db, listId);
            bare = std::min(bare, Ms(t0, Now()));
        }
        if (getenv("PLUMORA_BENCH_QUERIES")) {
            std::printf("  step only, the store's query: %.1f ms\n", StepOnly(db, sql::LoadListEntries, listId));
            std::printf("  step only, links in order:    %.1f ms\n",
                        StepOnly(db, "SELECT rowid FROM playlink WHERE listid = ? ORDER BY pos", listId));
            std::printf("  step only, without ORDER BY:  %.1f ms\n",
                        StepOnly(db,
                                 "SELECT i.rowid, i.track, i.duration, i.begin, i.end, i.path, i.name, i.album, "
                                 "i.artist, t.rowid, t.flags, t.pos FROM playlink t INNER JOIN playitem i ON t.itemid "
                                 "= i.rowid WHERE t.listid = ?",
                                 listId));
            std::printf("  step only, ordered links joined: %.1f ms\n",
                        StepOnly(db,
                                 "SELECT i.rowid, i.track, i.duration, i.begin, i.end, i.path, i.name, i.album, "
                                 "i.artist, t.rowid, t.flags FROM (SELECT rowid, itemid, flags FROM playlink WHERE "
                                 "listid = ? ORDER BY pos) t INNER JOIN playitem i ON t.itemid = i.rowid",
                                 listId));
        }
        sqlite3_close(db);
    }
    {
        NoHost host;
        PlayModel model(host, std::make_unique<PlayStore>(path));
        model.GetList(QUEUE_LIST_ID);  // opens the store, as the program's start does
        for (int round = 0; round < 3; ++round) {
            model.ReleaseLists();
            t0 = Now();
            PlayList* list = model.LoadList(listId);
            load = std::min(load, Ms(t0, Now()));
            loaded = list ? list->Count() : 0;
        }

        ListWindow window;
        PlayList* list = nullptr;
        for (int round = 0; round < 3; ++round) {
            window.Show(nullptr);
            model.ReleaseLists();
            ListWindow::Pump();
            t0 = Now();
            list = model.GetList(listId);
            window.Show(list);
            sw = std::min(sw, Ms(t0, Now()));
        }
        std::printf("bare sqlite read:  %6.1f ms (%zu rows)\n", bare, bareRows);
        std::printf("model load:        %6.1f ms (%zu entries)\n", load, loaded);
        std::printf("switch:            %6.1f ms (load, item count, first page painted; %d cells)\n", sw,
                    window.cellsAsked);

        t0 = Now();
        bool sorted = model.SortList(listId, SortTitle, true);
        double sort = Ms(t0, Now());
        t0 = Now();
        window.Repaint();
        double paint = Ms(t0, Now());
        std::printf("sort by title:     %6.1f ms (%s, order stored), repaint %.1f ms\n", sort, sorted ? "ok" : "failed",
                    paint);
        t0 = Now();
        const bool saved = model.Store().SaveOrder(*list);
        std::printf("  of which storing the order: %.1f ms (%s)\n", Ms(t0, Now()), saved ? "ok" : "failed");
        t0 = Now();
        sorted = model.SortList(listId, SortTitle, false);
        std::printf("sort descending:   %6.1f ms (%s)\n", Ms(t0, Now()), sorted ? "ok" : "failed");
    }
    DeleteDatabase(path);

    if (addCount > 0) BenchAdd(addCount, std::wstring(temp) + L"plumora-bench-add");
    return 0;
}
