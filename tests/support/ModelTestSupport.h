#pragma once
// Shared by the model, store and manager thread tests: a fake manager thread host, a
// temporary folder, small helpers to build entries and read lists back, a media reader
// that blocks, and a wait that checks windows keep answering.
#include "fw/ScopedHandle.h"
#include "manager/model/ItemTable.h"
#include "manager/model/ModelHost.h"
#include "manager/model/PlayEntry.h"
#include "manager/model/PlayList.h"
#include "manager/model/PlayModel.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <windows.h>

#include <cstdint>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

// Records what the model asks of the player and the manager window. The window calls
// must come only while a window exists.
class FakeHost : public ModelHost {
public:
    void PostPlay(std::unique_ptr<NowPlaying> item) override { played.push_back(std::move(item)); }
    void PostStop() override { ++stops; }
    bool ShuffleOn() const override { return shuffle; }
    bool HasManagerWindow() const override { return window; }
    void RedrawItemRows(int32_t itemId) override
    {
        EXPECT_TRUE(window);
        redrawn.push_back(itemId);
    }
    void RefreshListView(uint32_t listId, size_t count) override
    {
        EXPECT_TRUE(window);
        refreshed.emplace_back(listId, count);
    }
    void AddListTab(uint32_t listId, const std::wstring& name) override
    {
        EXPECT_TRUE(window);
        tabs.emplace_back(listId, name);
    }

    // Title of the last record posted; "<none>" for a post of 0, "<nothing>" when
    // nothing was posted since the last Clear.
    std::wstring LastPlayed() const
    {
        if (played.empty()) return L"<nothing>";
        return played.back() ? played.back()->title : L"<none>";
    }
    void Clear()
    {
        played.clear();
        stops = 0;
        redrawn.clear();
        refreshed.clear();
        tabs.clear();
    }

    bool shuffle = false;
    bool window = false;
    std::vector<std::unique_ptr<NowPlaying>> played;
    int stops = 0;
    std::vector<int32_t> redrawn;
    std::vector<std::pair<uint32_t, size_t>> refreshed;
    std::vector<std::pair<uint32_t, std::wstring>> tabs;
};

// A new empty folder under the temporary folder, removed with its files at the end.
class TempFolder {
public:
    TempFolder()
    {
        static int counter = 0;
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        path_ = std::wstring(temp) + L"plumora-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        CreateDirectoryW(path_.c_str(), nullptr);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { RemoveTree(path_); }

    const std::wstring& Path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + L"\\" + name; }

    static void RemoveTree(const std::wstring& folder)
    {
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                std::wstring full = folder + L"\\" + name;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    RemoveTree(full);
                } else {
                    DeleteFileW(full.c_str());
                }
            } while (FindNextFileW(find, &found));
            FindClose(find);
        }
        RemoveDirectoryW(folder.c_str());
    }

private:
    std::wstring path_;
};

inline bool FileExists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

inline std::string ReadBytes(const std::wstring& path)
{
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::wstring& path, const std::string& bytes)
{
    std::ofstream out(path.c_str(), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// An entry for a new item with a title (so no media file is read) and a path made
// from the title.
inline PlayEntry NewEntry(const std::wstring& title, int32_t flags = 0)
{
    auto item = std::make_unique<PlayItem>();
    item->title = title;
    item->path = L"C:\\media\\" + title + L".mp3";
    PlayEntry entry;
    entry.item = ItemTable::Intern(std::move(item));
    entry.flags = flags;
    return entry;
}

inline std::vector<PlayEntry> NewEntries(std::initializer_list<const wchar_t*> titles)
{
    std::vector<PlayEntry> entries;
    for (const wchar_t* title : titles)
        entries.push_back(NewEntry(title));
    return entries;
}

// What code 1 does with files an add has not read: entries for these paths alone
// (titled by their file names when stored) replace the queue, which starts playing.
inline void PlayPaths(PlayModel& model, std::initializer_list<const wchar_t*> paths)
{
    std::vector<PlayEntry> entries;
    for (const wchar_t* path : paths) {
        MediaFields fields;
        fields.path = path;
        entries.push_back(PlayModel::NewEntry(fields));
    }
    model.PlayEntries(entries);
}

// The titles of a list's entries joined with spaces, for readable comparisons.
inline std::wstring Titles(const PlayList& list)
{
    std::wstring text;
    for (const PlayEntry& entry : list) {
        if (!text.empty()) text += L' ';
        text += entry.item->title;
    }
    return text;
}

inline std::vector<int32_t> LinkIds(const PlayList& list)
{
    std::vector<int32_t> ids;
    for (const PlayEntry& entry : list)
        ids.push_back(entry.linkId);
    return ids;
}

inline std::vector<uint32_t> Keys(const PlayList& list)
{
    std::vector<uint32_t> keys;
    for (const PlayEntry& entry : list)
        keys.push_back(entry.key);
    return keys;
}

// The first column of the first row as an integer; -1 when there is no row.
inline int64_t QueryInt(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    int64_t value = -1;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
        value = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return value;
}

// The first column of every row as text, joined with spaces.
inline std::wstring QueryTexts(sqlite3* db, const std::string& sql)
{
    sqlite3_stmt* stmt = nullptr;
    std::wstring text;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
        bool first = true;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto column = static_cast<const wchar_t*>(sqlite3_column_text16(stmt, 0));
            if (!first) text += L' ';
            text += column ? column : L"";
            first = false;
        }
    }
    sqlite3_finalize(stmt);
    return text;
}

// A second connection to a database file, for checking what the store wrote.
class Db {
public:
    explicit Db(const std::wstring& path) { sqlite3_open16(path.c_str(), &db_); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;
    ~Db() { sqlite3_close(db_); }

    sqlite3* get() const { return db_; }
    int Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
    int64_t Int(const std::string& sql) { return QueryInt(db_, sql); }
    std::wstring Texts(const std::string& sql) { return QueryTexts(db_, sql); }

private:
    sqlite3* db_ = nullptr;
};

// Waits until done() holds (for up to 30 s), handling this thread's messages meanwhile
// and checking between looks that each of the windows answers a message sent to it
// within a second; one that does not fails the test.
template <class Done>
bool AnsweringUntil(std::initializer_list<HWND> windows, Done done)
{
    const ULONGLONG deadline = GetTickCount64() + 30000;
    for (;;) {
        for (HWND window : windows) {
            DWORD_PTR result = 0;
            if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &result)) {
                ADD_FAILURE() << "a window did not answer within a second";
                return false;
            }
        }
        if (done()) return true;
        if (GetTickCount64() > deadline) return false;
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&msg);
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// A reader of media files for the manager thread whose read of one file (by name)
// blocks until the test releases it, or for a minute, as a file on a sleeping network
// share would; it then gives the title "Slow " and the file's title, kArtist and
// kDuration. Every other file goes to next. The state lives as long as the function: a
// reader thread left behind in the read still finds it after the test. Releases the
// read when destroyed.
class BlockingRead {
public:
    static constexpr const wchar_t* kArtist = L"Sleepy Band";
    static constexpr int64_t kDuration = 1234567;

    explicit BlockingRead(std::wstring blockedName, MediaReader next = ReadMediaInfo)
        : state_(std::make_shared<State>())
    {
        state_->blockedName = std::move(blockedName);
        state_->next = std::move(next);
    }
    BlockingRead(const BlockingRead&) = delete;
    BlockingRead& operator=(const BlockingRead&) = delete;
    ~BlockingRead() { Release(); }

    MediaReader Reader() const
    {
        std::shared_ptr<State> state = state_;
        return [state](MediaFields& fields) {
            const size_t slash = fields.path.rfind(L'\\');
            if (fields.path.substr(slash == std::wstring::npos ? 0 : slash + 1) != state->blockedName)
                return state->next(fields);
            SetEvent(state->blocked.get());
            WaitForSingleObject(state->release.get(), 60000);
            fields.title = L"Slow " + FileTitle(fields.path);
            fields.artist = kArtist;
            fields.duration = kDuration;
            return true;
        };
    }
    // Whether the blocked read has begun, waiting for it up to ms.
    bool WaitBlocked(DWORD ms = 20000) const { return WaitForSingleObject(state_->blocked.get(), ms) == WAIT_OBJECT_0; }
    void Release() const { SetEvent(state_->release.get()); }

private:
    struct State {
        std::wstring blockedName;
        MediaReader next;
        UniqueHandle blocked{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
        UniqueHandle release{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    };
    std::shared_ptr<State> state_;
};
