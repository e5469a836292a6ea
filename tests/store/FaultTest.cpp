// A database file the store cannot use, and a process killed in the middle of an
// append. Another process is this test program started again: it runs the helper test
// at the end in the mode given in its environment.
#include "store/StoreFixture.h"

#include "fw/ScopedHandle.h"
#include "manager/model/PlayModel.h"

#include <cstdlib>
#include <cstring>

namespace {

const wchar_t ModeVariable[] = L"PLUMORA_STORE_HELPER_MODE";
const wchar_t PathVariable[] = L"PLUMORA_STORE_HELPER_DB";
const wchar_t EventsVariable[] = L"PLUMORA_STORE_HELPER_EVENTS";
constexpr DWORD HelperTimeoutMs = 120000;  // a safety net only

std::wstring Environment(const wchar_t* name)
{
    wchar_t value[1024] = {};
    DWORD length = GetEnvironmentVariableW(name, value, 1024);
    return length > 0 && length < 1024 ? value : L"";
}

// The helper process. It sets <prefix>-ready when it holds the file, <prefix>-midway
// half-way through its big append, and waits for <prefix>-release before it ends.
class HelperProcess {
public:
    HelperProcess(const std::wstring& mode, const std::wstring& path)
    {
        static int counter = 0;
        const std::wstring prefix =
            L"Local\\plumora-store-" + std::to_wstring(GetCurrentProcessId()) + L"-" + std::to_wstring(++counter);
        ready_.reset(CreateEventW(nullptr, TRUE, FALSE, (prefix + L"-ready").c_str()));
        midway_.reset(CreateEventW(nullptr, TRUE, FALSE, (prefix + L"-midway").c_str()));
        release_.reset(CreateEventW(nullptr, TRUE, FALSE, (prefix + L"-release").c_str()));

        wchar_t exe[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, exe, MAX_PATH);
        std::wstring command = L"\"" + std::wstring(exe) +
                               L"\" --gtest_also_run_disabled_tests --gtest_filter=StoreHelper.DISABLED_Run";
        SetEnvironmentVariableW(ModeVariable, mode.c_str());
        SetEnvironmentVariableW(PathVariable, path.c_str());
        SetEnvironmentVariableW(EventsVariable, prefix.c_str());
        // The helper's own test report would only clutter this program's output.
        SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
        UniqueFile nul(CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                   OPEN_EXISTING, 0, nullptr));
        STARTUPINFOW startup = {};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = startup.hStdOutput = startup.hStdError = nul.get();
        PROCESS_INFORMATION info = {};
        if (CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &info)) {
            process_.reset(info.hProcess);
            CloseHandle(info.hThread);
        }
        SetEnvironmentVariableW(ModeVariable, nullptr);
        SetEnvironmentVariableW(PathVariable, nullptr);
        SetEnvironmentVariableW(EventsVariable, nullptr);
    }
    ~HelperProcess()
    {
        if (!process_) return;
        SetEvent(release_.get());
        if (WaitForSingleObject(process_.get(), HelperTimeoutMs) != WAIT_OBJECT_0) Kill();
    }

    bool Started() const { return static_cast<bool>(process_); }
    // False when the helper ended first.
    bool WaitReady() { return WaitFor(ready_.get()); }
    bool WaitMidway() { return WaitFor(midway_.get()); }
    // Lets the helper end and returns its exit code.
    DWORD Finish()
    {
        SetEvent(release_.get());
        WaitForSingleObject(process_.get(), HelperTimeoutMs);
        DWORD code = 0;
        GetExitCodeProcess(process_.get(), &code);
        process_.reset();
        return code;
    }
    void Kill()
    {
        TerminateProcess(process_.get(), 9);
        WaitForSingleObject(process_.get(), INFINITE);
        process_.reset();
    }

private:
    bool WaitFor(HANDLE event)
    {
        HANDLE handles[] = {event, process_.get()};
        return WaitForMultipleObjects(2, handles, FALSE, HelperTimeoutMs) == WAIT_OBJECT_0;
    }

    UniqueHandle process_;
    UniqueHandle ready_;
    UniqueHandle midway_;
    UniqueHandle release_;
};

// Entries with long paths, so that a big append spills pages to the file before it
// commits.
std::vector<PlayEntry> LongEntries(const std::wstring& name, int count)
{
    std::vector<PlayEntry> entries;
    entries.reserve(count);
    for (int i = 0; i < count; ++i) {
        auto item = std::make_unique<PlayItem>();
        item->title = name + L" " + std::to_wstring(i);
        item->path = L"C:\\media\\" + std::wstring(200, L'x') + L"\\" + item->title + L".mp3";
        item->album = name;
        PlayEntry entry;
        entry.item = ItemTable::Intern(std::move(item));
        entries.push_back(std::move(entry));
    }
    return entries;
}

// A stored database with a queue and a second list.
void MakeDatabase(const std::wstring& path)
{
    PlayStore store(path);
    ASSERT_TRUE(store.InsertQueueRow(L"Queue"));
    std::vector<PlayEntry> queue = NewEntries({L"q1", L"q2"});
    ASSERT_TRUE(store.AppendLinks(queue, QUEUE_LIST_ID));
    PlayList list(0, L"List");
    ASSERT_TRUE(store.InsertListRow(list));
    std::vector<PlayEntry> entries = NewEntries({L"l1"});
    ASSERT_TRUE(store.AppendLinks(entries, list.id));
}

void MakeTextFile(const std::wstring& path)
{
    std::string text;
    for (int i = 0; i < 100; ++i) text += "This is a list of songs, not a database: song " + std::to_string(i) + "\r\n";
    WriteBytes(path, text);
}

struct BadFileCase {
    const char* name;
    void (*make)(const std::wstring& path);
    const wchar_t* helperMode;  // another process holding the file, or null
};

class BadDatabaseFile : public ::testing::TestWithParam<BadFileCase> {};

TEST_P(BadDatabaseFile, LeavesTheModelWorkingInMemoryAndTheFileUnchanged)
{
    const BadFileCase& c = GetParam();
    TempFolder folder;
    const std::wstring path = folder.File(L"playlist.lsd");
    c.make(path);
    ASSERT_FALSE(HasFatalFailure());
    const std::string before = ReadBytes(path);
    ASSERT_FALSE(before.empty());

    std::unique_ptr<HelperProcess> helper;
    if (c.helperMode) {
        helper = std::make_unique<HelperProcess>(c.helperMode, path);
        ASSERT_TRUE(helper->Started());
        ASSERT_TRUE(helper->WaitReady());
    }
    {
        FakeHost host;
        PlayModel model(host, path);
        model.PlayFiles({L"C:\\music\\a.mp3", L"C:\\music\\b.mp3"});
        EXPECT_EQ(model.Store().Connection(), nullptr);
        PlayList* queue = model.FindList(QUEUE_LIST_ID);
        ASSERT_NE(queue, nullptr);
        EXPECT_EQ(queue->name, L"Queue");
        EXPECT_EQ(Titles(*queue), L"a b");
        EXPECT_EQ(host.LastPlayed(), L"a");
        model.Next(false);
        EXPECT_EQ(host.LastPlayed(), L"b");
        model.Previous();
        EXPECT_EQ(host.LastPlayed(), L"a");
        model.SetCurrentDuration(100);
        EXPECT_EQ(queue->At(0).item->duration, 100);
        std::vector<int32_t> removed{0};
        model.RemoveEntries(*queue, removed);
        EXPECT_EQ(Titles(*queue), L"b");
    }
    if (helper) {
        EXPECT_EQ(helper->Finish(), 0u);
    }
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(ItemTable::Count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Store, BadDatabaseFile,
    ::testing::Values(BadFileCase{"NotADatabase", MakeTextFile, nullptr},
                      BadFileCase{"OpenedWithoutSharingByAnotherProcess", MakeDatabase, L"lock-file"},
                      BadFileCase{"LockedByAnotherConnection", MakeDatabase, L"lock-db"}),
    [](const ::testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

TEST(StoreFaultTest, AKilledAppendLeavesASoundDatabaseWithEveryCommittedList)
{
    TempFolder folder;
    const std::wstring path = folder.File(L"playlist.lsd");
    {
        HelperProcess helper(L"append", path);
        ASSERT_TRUE(helper.Started());
        ASSERT_TRUE(helper.WaitMidway());
        helper.Kill();
    }
    // The killed transaction had written pages to the file's log.
    EXPECT_GT(std::atoi(ReadBytes(path + L".spilled").c_str()), 0);

    {
        Db db(path);
        EXPECT_EQ(db.Texts("PRAGMA integrity_check"), L"ok");
    }
    PlayStore store(path);
    std::vector<std::unique_ptr<PlayList>> lists;
    store.LoadListHeaders(lists);
    ASSERT_EQ(lists.size(), 3u);
    const int expected[] = {1000, 2000, 0};
    const wchar_t* names[] = {L"Queue", L"Second", L"Killed"};
    for (size_t i = 0; i < lists.size(); ++i) {
        EXPECT_EQ(lists[i]->name, names[i]);
        ASSERT_TRUE(store.LoadListEntries(*lists[i]));
        ASSERT_EQ(lists[i]->Count(), static_cast<size_t>(expected[i]));
        for (size_t j = 0; j < lists[i]->Count(); ++j) {
            ASSERT_EQ(lists[i]->At(j).item->album, names[i] == std::wstring(L"Queue") ? L"queue" : L"second");
            ASSERT_EQ(lists[i]->At(j).item->title, lists[i]->At(j).item->album + L" " + std::to_wstring(j));
        }
    }
    sqlite3* db = store.Connection();
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM playitem"), 3000);
    EXPECT_EQ(QueryInt(db, "SELECT count(*) FROM playitem i WHERE refcnt <> "
                           "(SELECT count(*) FROM playlink t WHERE t.itemid = i.rowid)"),
              0);

    // The file takes new rows as before.
    std::vector<PlayEntry> more = LongEntries(L"more", 10);
    EXPECT_TRUE(store.AppendLinks(more, lists[2]->id));
    EXPECT_EQ(store.MaxPos(lists[2]->id), 10);
}

struct AppendHook {
    sqlite3* db;
    HANDLE midway;
    std::wstring spillFile;
    int links = 0;
};

// Counts the links the big append inserts. Half-way it notes how many pages of the
// open transaction went to disk already and sets midway; later it stalls, so that the
// kill always lands inside the open transaction.
void OnRowChange(void* context, int operation, const char*, const char* table, sqlite3_int64)
{
    auto* hook = static_cast<AppendHook*>(context);
    if (operation != SQLITE_INSERT || strcmp(table, "playlink") != 0) return;
    ++hook->links;
    if (hook->links == 5000) {
        int spilled = 0;
        int highest = 0;
        sqlite3_db_status(hook->db, SQLITE_DBSTATUS_CACHE_SPILL, &spilled, &highest, 0);
        WriteBytes(hook->spillFile, std::to_string(spilled));
        SetEvent(hook->midway);
    }
    if (hook->links == 9000) Sleep(INFINITE);
}

void AppendUntilKilled(const std::wstring& path, HANDLE midway)
{
    PlayStore store(path);
    ASSERT_TRUE(store.InsertQueueRow(L"Queue"));
    std::vector<PlayEntry> queue = LongEntries(L"queue", 1000);
    ASSERT_TRUE(store.AppendLinks(queue, QUEUE_LIST_ID));
    PlayList second(0, L"Second");
    ASSERT_TRUE(store.InsertListRow(second));
    std::vector<PlayEntry> secondEntries = LongEntries(L"second", 2000);
    ASSERT_TRUE(store.AppendLinks(secondEntries, second.id));
    PlayList killed(0, L"Killed");
    ASSERT_TRUE(store.InsertListRow(killed));

    // A small page cache makes the transaction write pages to the log before it ends.
    sqlite3_exec(store.Connection(), "PRAGMA cache_size = 100", nullptr, nullptr, nullptr);
    AppendHook hook{store.Connection(), midway, path + L".spilled"};
    sqlite3_update_hook(store.Connection(), OnRowChange, &hook);
    std::vector<PlayEntry> big = LongEntries(L"killed", 10000);
    store.AppendLinks(big, killed.id);
    ADD_FAILURE() << "the append was not killed";
}

// Runs only in a helper process (started with --gtest_also_run_disabled_tests).
TEST(StoreHelper, DISABLED_Run)
{
    const std::wstring mode = Environment(ModeVariable);
    const std::wstring path = Environment(PathVariable);
    const std::wstring prefix = Environment(EventsVariable);
    ASSERT_FALSE(mode.empty() || path.empty() || prefix.empty());
    UniqueHandle ready(OpenEventW(EVENT_MODIFY_STATE, FALSE, (prefix + L"-ready").c_str()));
    UniqueHandle midway(OpenEventW(EVENT_MODIFY_STATE, FALSE, (prefix + L"-midway").c_str()));
    UniqueHandle release(OpenEventW(SYNCHRONIZE, FALSE, (prefix + L"-release").c_str()));
    ASSERT_TRUE(ready && midway && release);

    if (mode == L"lock-file") {
        UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        ASSERT_TRUE(file);
        SetEvent(ready.get());
        WaitForSingleObject(release.get(), HelperTimeoutMs);
    } else if (mode == L"lock-db") {
        Db db(path);
        ASSERT_EQ(db.Exec("PRAGMA locking_mode = EXCLUSIVE"), SQLITE_OK);
        ASSERT_EQ(db.Exec("BEGIN EXCLUSIVE"), SQLITE_OK);
        SetEvent(ready.get());
        WaitForSingleObject(release.get(), HelperTimeoutMs);
        db.Exec("ROLLBACK");
    } else if (mode == L"append") {
        AppendUntilKilled(path, midway.get());
    } else {
        FAIL() << "unknown helper mode";
    }
}

}  // namespace
