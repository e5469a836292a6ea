// The real program given every corpus file on its command line: the queue it stores
// holds each file's title, artist, album and track as the corpus writer wrote them
// (and as TagLib reads them, tests/native/tags_taglib.cpp), or the file name where a
// file has no title.
#include "media_test_env.h"
#include "support/Process.h"

#include <shlobj.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <map>

namespace {

std::wstring DatabasePath()
{
    wchar_t docs[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, docs);
    return std::wstring(docs) + L"\\Plumora\\playlist.lsd";
}

struct StoredItem {
    std::wstring title, artist, album;
    unsigned track = 0;
};

std::wstring Column(sqlite3_stmt* st, int i)
{
    const void* text = sqlite3_column_text16(st, i);
    return text ? std::wstring(static_cast<const wchar_t*>(text)) : std::wstring();
}

// The items of the queue by path; empty while the database or its rows are not there.
std::map<std::wstring, StoredItem> QueueItems()
{
    std::map<std::wstring, StoredItem> items;
    sqlite3* db = nullptr;
    std::wstring path = DatabasePath();
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return items;
    if (sqlite3_open16(path.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        return items;
    }
    sqlite3_busy_timeout(db, 2000);
    sqlite3_stmt* st = nullptr;
    const char* sql =
        "SELECT i.path, i.name, i.artist, i.album, i.track FROM playlink t JOIN playitem i ON t.itemid = i.rowid "
        "WHERE t.listid = 1";
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            StoredItem item{Column(st, 1), Column(st, 2), Column(st, 3),
                            static_cast<unsigned>(sqlite3_column_int64(st, 4))};
            items[Column(st, 0)] = item;
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return items;
}

TEST(Program, FilesOnTheCommandLineAreQueuedWithTheirTags)
{
    std::vector<MediaRow> rows = ReadMediaManifest();
    ASSERT_FALSE(rows.empty());
    std::vector<std::wstring> args;
    for (const MediaRow& row : rows)
        args.push_back(MediaPath(row.file));

    testproc::Process program;
    ASSERT_TRUE(program.Start(testproc::PlayerExe(), args));
    std::map<std::wstring, StoredItem> items;
    for (int waited = 0; waited < 60000 && items.size() < rows.size(); waited += 200) {
        Sleep(200);
        items = QueueItems();
    }
    ASSERT_EQ(items.size(), rows.size());
    for (const MediaRow& row : rows) {
        SCOPED_TRACE(Printable(row.file));
        auto found = items.find(MediaPath(row.file));
        ASSERT_NE(found, items.end());
        const StoredItem& item = found->second;
        std::wstring title = row.title;
        if (title.empty()) title = row.file.substr(0, row.file.rfind(L'.'));
        EXPECT_EQ(Printable(item.title), Printable(title));
        EXPECT_EQ(Printable(item.artist), Printable(row.artist));
        EXPECT_EQ(Printable(item.album), Printable(row.album));
        EXPECT_EQ(item.track, row.track);
    }
}

}  // namespace
