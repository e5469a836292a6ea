#pragma once
// The manager window on the real manager thread, with its model and a database in the
// test's documents folder, and a stand-in player window on the test's thread that
// records what the manager sends it. Code runs on the manager thread through
// OnManager, so the test never touches the model from its own thread.
#include "manager/MngrThr.h"
#include "manager/SharedState.h"
#include "manager/model/ItemTable.h"
#include "manager/model/PlayModel.h"
#include "managerui/MngrFrm.h"
#include "managerui/MngrUi.h"
#include "support/Pump.h"
#include "support/Registry.h"

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// What the stand-in player received: WM_APPMSG codes with their values, and commands.
struct PlayerRecord {
    std::vector<std::pair<WPARAM, LPARAM>> codes;  // payload codes record 0 or 1
    std::vector<WPARAM> commands;                  // WM_COMMAND wParam
    std::vector<std::wstring> played;              // titles of code 2 records; L"" for none

    bool Has(ToPlayer code, LPARAM value) const
    {
        for (const auto& c : codes)
            if (c.first == static_cast<WPARAM>(code) && c.second == value) return true;
        return false;
    }
    int Count(ToPlayer code) const
    {
        int n = 0;
        for (const auto& c : codes)
            n += c.first == static_cast<WPARAM>(code);
        return n;
    }
};

class FakePlayer {
public:
    FakePlayer()
    {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = &FakePlayer::Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"PlumoraFakePlayer";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 20, 20, 108, 108, nullptr, nullptr,
                                wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~FakePlayer() { DestroyWindow(hwnd_); }
    HWND hwnd_ = nullptr;
    PlayerRecord record;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
    {
        auto* self = reinterpret_cast<FakePlayer*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (self && msg == WM_APPMSG) {
            AppMsg<ToPlayer> received(wp, lp);
            if (received.Code() == ToPlayer::Play) {
                auto playing = received.Take<ToPlayer::Play>();
                self->record.played.push_back(playing ? playing->title : std::wstring());
                self->record.codes.emplace_back(wp, playing ? 1 : 0);
            } else {
                self->record.codes.emplace_back(wp, lp);
            }
            return 0;
        }
        if (self && msg == WM_COMMAND) {
            self->record.commands.push_back(wp);
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
};

// An item with every field the list shows.
struct ItemSpec {
    const wchar_t* title;
    const wchar_t* album = L"";
    const wchar_t* artist = L"";
    uint32_t track = 0;
    int64_t seconds = 0;
    int32_t flags = 0;
};

inline PlayEntry MakeEntry(const ItemSpec& spec)
{
    auto item = std::make_unique<PlayItem>();
    item->title = spec.title;
    item->album = spec.album;
    item->artist = spec.artist;
    item->track = spec.track;
    item->duration = spec.seconds * 10000000;
    item->path = std::wstring(L"C:\\media\\") + spec.title + L".mp3";
    PlayEntry entry;
    entry.item = ItemTable::Intern(std::move(item));
    entry.flags = spec.flags;
    return entry;
}

class MngrUiTest : public ::testing::Test {
protected:
    static constexpr WPARAM kRunMagic = 0x504C554D;

    void SetUp() override
    {
        OleInitialize(nullptr);
        testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora");
        player_.record = {};
        DeleteFileW(DocumentsDb().c_str());
        auto ui = std::make_unique<CMngrUi>(nullptr, taskbar_);
        ui_ = ui.get();
        thread_ = new CMngrThr(shared_, std::move(ui));
        BeforeStart(*thread_);
        ASSERT_TRUE(thread_->Start(player_.hwnd_));
        hook_ = SetWindowsHookExW(WH_CALLWNDPROC, &MngrUiTest::Hook, nullptr, thread_->ThreadId());
        ASSERT_TRUE(hook_);
    }

    void TearDown() override
    {
        if (thread_) {
            thread_->Post<ToManager::Quit>();
            PumpUntil([&] { return WaitForSingleObject(thread_->ThreadHandle(), 0) == WAIT_OBJECT_0; }, 20000);
            if (hook_) UnhookWindowsHookEx(hook_);
            delete thread_;
        }
        OleUninitialize();
    }

    // What a test sets on the thread before it starts.
    virtual void BeforeStart(CMngrThr&) {}

    static std::wstring DocumentsDb()
    {
        wchar_t docs[MAX_PATH];
        SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, docs);
        return std::wstring(docs) + L"\\Plumora\\playlist.lsd";
    }

    // Runs fn on the manager thread and waits for it.
    void OnManager(std::function<void()> fn)
    {
        SendMessageW(thread_->MessageWindow(), WM_NULL, kRunMagic, reinterpret_cast<LPARAM>(&fn));
    }

    PlayModel& Model() { return thread_->Model(); }  // manager thread only
    CMngrFrm* Frame() { return ui_->Frame(); }       // manager thread only

    // The queue and lists stored before the window opens.
    void MakeQueue(std::initializer_list<ItemSpec> items = {})
    {
        OnManager([&] {
            Model().CreateQueue();
            std::vector<PlayEntry> entries;
            for (const ItemSpec& spec : items)
                entries.push_back(MakeEntry(spec));
            if (!entries.empty()) Model().AppendEntries(entries, QUEUE_LIST_ID);
        });
    }
    uint32_t MakeList(const wchar_t* name, std::initializer_list<ItemSpec> items)
    {
        uint32_t id = 0;
        OnManager([&] {
            PlayList* list = Model().AddList(std::make_unique<PlayList>(0, name));
            ASSERT_TRUE(list);
            id = list->id;
            std::vector<PlayEntry> entries;
            for (const ItemSpec& spec : items)
                entries.push_back(MakeEntry(spec));
            Model().AppendEntries(entries, id);
        });
        return id;
    }

    // Opens the manager window as the player asks for it.
    void OpenWindow()
    {
        ASSERT_TRUE(thread_->Post<ToManager::ShowManager>());
        ASSERT_TRUE(PumpUntil([&] { return player_.record.Has(ToPlayer::ManagerState, 1); }, 10000));
        OnManager([&] {
            frame_ = Frame()->hwnd_;
            tabs_ = Frame()->TabsWindow();
            list_ = GetDlgItem(tabs_, CMngrView::kId);
            SetFocus(list_);
        });
        ASSERT_TRUE(frame_ && tabs_ && list_);
    }

    // Shows another list, as selecting its tab would.
    void ShowList(uint32_t id)
    {
        OnManager([&] { Frame()->ShowList(id); });
        Settle();
    }

    // Lets the manager thread handle what was posted to it, and the test thread what
    // came back.
    void Settle()
    {
        for (int i = 0; i < 500; ++i) {
            PumpFor(10);
            bool idle = false;
            OnManager([&] { idle = HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_INPUT | QS_PAINT)) == 0; });
            if (idle && HIWORD(GetQueueStatus(QS_POSTMESSAGE | QS_SENDMESSAGE)) == 0) return;
        }
    }

    // A key as the list receives it; mods are held down on the manager thread meanwhile.
    void Key(WORD vk, std::initializer_list<BYTE> mods = {})
    {
        SetMods(mods, true);
        PostMessageW(list_, WM_KEYDOWN, vk, 1);
        PostMessageW(list_, WM_KEYUP, vk, 0xC0000001);
        Settle();
        SetMods(mods, false);
    }
    void SetMods(std::initializer_list<BYTE> mods, bool down)
    {
        if (mods.size() == 0) return;
        OnManager([&] {
            BYTE keys[256];
            GetKeyboardState(keys);
            for (BYTE m : mods)
                keys[m] = down ? 0x80 : 0;
            SetKeyboardState(keys);
        });
    }

    void Select(std::initializer_list<int> rows)
    {
        ListView_SetItemState(list_, -1, 0, LVIS_SELECTED);
        for (int row : rows)
            ListView_SetItemState(list_, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    std::wstring Cell(int row, int column)
    {
        wchar_t text[128] = L"";
        ListView_GetItemText(list_, row, column, text, 128);
        return text;
    }
    // The titles of the shown rows, as the list shows them, joined with spaces.
    std::wstring Rows()
    {
        std::wstring all;
        const int n = ListView_GetItemCount(list_);
        for (int i = 0; i < n; ++i)
            all += (i ? L" " : L"") + Cell(i, CMngrView::ColTitle);
        return all;
    }
    std::wstring ListTitles(uint32_t id)
    {
        std::wstring all;
        OnManager([&] {
            if (PlayList* list = Model().FindList(id))
                for (const PlayEntry& e : *list)
                    all += (all.empty() ? L"" : L" ") + e.item->title;
        });
        return all;
    }
    std::wstring CurrentTitle()
    {
        std::wstring title;
        OnManager([&] {
            PlayList* queue = Model().FindList(QUEUE_LIST_ID);
            if (Model().Active() && queue && Model().CurIndex() < queue->Count())
                title = queue->At(Model().CurIndex()).item->title;
        });
        return title;
    }

    SharedState shared_;
    FakePlayer player_;
    CMngrThr* thread_ = nullptr;
    CMngrUi* ui_ = nullptr;
    TaskbarListFactory taskbar_;  // the window's taskbar list: none unless a test sets a fake
    HHOOK hook_ = nullptr;
    HWND frame_ = nullptr;
    HWND tabs_ = nullptr;
    HWND list_ = nullptr;

private:
    static LRESULT CALLBACK Hook(int code, WPARAM wp, LPARAM lp)
    {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lp);
        if (code == HC_ACTION && call->message == WM_NULL && call->wParam == kRunMagic)
            (*reinterpret_cast<std::function<void()>*>(call->lParam))();
        return CallNextHookEx(nullptr, code, wp, lp);
    }
};
