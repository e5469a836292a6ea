#pragma once
// The playlist tabs on a real window with a real model and store: a manager thread
// object (not started; its model runs on the test thread, as the manager window's
// does) with a store in a temporary folder that counts what the tabs store, a small
// parent window standing in for the manager frame, and a list view as the item list.
#include "fw/FrameWnd.h"
#include "fw/GdiHolders.h"
#include "manager/ManagerUi.h"
#include "manager/MngrThr.h"
#include "manager/SharedState.h"
#include "manager/model/PlayModel.h"
#include "managerui/MngrTab.h"
#include "res/resource.h"
#include "settings/Strings.h"
#include "store/PlayStore.h"
#include "support/ModelTestSupport.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

constexpr UINT TabsId = 0xE900;
constexpr UINT ListId = 0xE901;
constexpr UINT EditId = 1010;

// Counts the store calls the tabs make, then stores as usual.
class CountingStore : public PlayStore {
public:
    explicit CountingStore(std::wstring path) : PlayStore(std::move(path)) {}
    void RenameListRow(uint32_t listId, const std::wstring& name) override
    {
        ++renames;
        PlayStore::RenameListRow(listId, name);
    }
    void SetListPositions(const std::vector<uint32_t>& listIds) override
    {
        ++orders;
        PlayStore::SetListPositions(listIds);
    }
    int renames = 0;
    int orders = 0;
};

// Passes the model's new lists to the tabs while they exist, as the manager window does.
class TabsUi : public ManagerUi {
public:
    bool HasWindow() const override { return tabs && tabs->hwnd_; }
    bool ShowWindow(CMngrThr&) override { return false; }
    void DestroyWindow() override {}
    void RedrawItemRows(int32_t) override {}
    void RefreshListView(uint32_t, size_t) override {}
    void AddListTab(uint32_t listId, const std::wstring& name) override { tabs->AddTab(listId, name); }
    CMngrTab* tabs = nullptr;
};

class TabsThread : public CMngrThr {
public:
    TabsThread(SharedState& shared, std::wstring path, std::unique_ptr<TabsUi> ui)
        : CMngrThr(shared, std::move(ui)), path_(std::move(path))
    {
    }
    CountingStore* store = nullptr;

protected:
    std::unique_ptr<ListStore> MakeStore() override
    {
        auto made = std::make_unique<CountingStore>(path_);
        store = made.get();
        return made;
    }

private:
    std::wstring path_;
};

// Stands in for the manager frame: shows lists, routes the tab commands and records
// what reaches it from the tabs' children.
class TabsParent : public CFrameWnd, public TabHost {
public:
    void ShowList(uint32_t listId) override
    {
        current = listId;
        shown.push_back(listId);
    }
    uint32_t CurrentListId() const override { return current; }
    bool OnCmdMsg(UINT id, CCmdUI* ui) override { return tabs && tabs->OnCmdMsg(id, ui); }

    CMngrTab* tabs = nullptr;
    uint32_t current = QUEUE_LIST_ID;
    std::vector<uint32_t> shown;
    std::vector<std::pair<HWND, UINT>> notifications;  // from, code
    std::vector<std::pair<HWND, WPARAM>> childCommands;
    // The tab menu as it was offered.
    int menus = 0;
    bool deleteGrayed = false;
    UINT defaultItem = static_cast<UINT>(-1);

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
            case WM_SIZE:
                if (tabs && tabs->hwnd_)
                    SetWindowPos(tabs->hwnd_, nullptr, 0, 0, LOWORD(lp), HIWORD(lp), SWP_NOZORDER | SWP_NOACTIVATE);
                return 0;
            case WM_NOTIFY: {
                const auto* hdr = reinterpret_cast<const NMHDR*>(lp);
                if (hdr->idFrom == TabsId && hdr->code == static_cast<UINT>(TCN_SELCHANGE)) {
                    tabs->OnSelChange();
                    return 0;
                }
                notifications.emplace_back(hdr->hwndFrom, hdr->code);
                return 0;
            }
            case WM_COMMAND:
                if (lp) {
                    childCommands.emplace_back(reinterpret_cast<HWND>(lp), wp);
                    return 0;
                }
                break;
            case WM_INITMENUPOPUP: {
                LRESULT result = CFrameWnd::WindowProc(msg, wp, lp);
                HMENU popup = reinterpret_cast<HMENU>(wp);
                ++menus;
                deleteGrayed = (GetMenuState(popup, ID_DELETE_PLAYLIST, MF_BYCOMMAND) & MF_GRAYED) != 0;
                defaultItem = GetMenuDefaultItem(popup, TRUE, 0);
                return result;
            }
            default:
                break;
        }
        return CFrameWnd::WindowProc(msg, wp, lp);
    }
};

class MngrTabTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&icc);
        auto owned = std::make_unique<TabsUi>();
        ui = owned.get();
        thread = std::make_unique<TabsThread>(shared, DbPath(), std::move(owned));
        ASSERT_TRUE(thread->InitInstance());
    }
    void TearDown() override
    {
        DestroyWindows();
        thread->ExitInstance();
        thread.reset();
    }

    std::wstring DbPath() const { return folder.File(L"playlist.lsd"); }
    PlayModel& Model() { return thread->Model(); }
    CountingStore& Store() { return *thread->store; }

    // Stored lists before the window opens: the queue, then these, in this order.
    std::vector<uint32_t> MakeLists(std::initializer_list<const wchar_t*> names)
    {
        std::vector<uint32_t> ids;
        EXPECT_NE(Model().CreateQueue(), nullptr);
        for (const wchar_t* name : names) {
            PlayList* list = Model().AddList(std::make_unique<PlayList>(0, name));
            EXPECT_NE(list, nullptr);
            ids.push_back(list ? list->id : 0);
        }
        return ids;
    }

    // Opens the window with its tabs and item list and fills the tabs; the window's
    // current list is given.
    void Open(uint32_t current = QUEUE_LIST_ID, DWORD tabStyle = 0)
    {
        parent = std::make_unique<TabsParent>();
        parent->current = current;
        ASSERT_TRUE(parent->CreateEx(0,
                                     CWnd::RegisterWndClass(CS_DBLCLKS, LoadCursorW(nullptr, IDC_ARROW),
                                                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                                     L"Tabs", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40, 520, 300, nullptr,
                                     nullptr));
        tabs = std::make_unique<CMngrTab>(*thread, *parent);
        ASSERT_TRUE(tabs->Create(WS_CHILD | WS_VISIBLE | tabStyle, RECT{0, 0, 0, 0}, parent->hwnd_, TabsId));
        NONCLIENTMETRICSW metrics = {};
        metrics.cbSize = sizeof(metrics);
        SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
        font.reset(CreateFontIndirectW(&metrics.lfMenuFont));
        tabs->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
        ASSERT_TRUE(list.CreateEx(0, WC_LISTVIEWW, L"", WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT, 0, 20, 0, 0,
                                  tabs->hwnd_, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(ListId))));
        parent->tabs = tabs.get();
        ui->tabs = tabs.get();
        ShowWindow(parent->hwnd_, SW_SHOWNORMAL);
        SetForegroundWindow(parent->hwnd_);
        RECT client;
        GetClientRect(parent->hwnd_, &client);
        SetWindowPos(tabs->hwnd_, nullptr, 0, 0, client.right, client.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
        tabs->Fill();
        Flush();
    }

    void DestroyWindows()
    {
        if (ui) ui->tabs = nullptr;
        if (parent) parent->tabs = nullptr;
        tabs.reset();
        parent.reset();
        Flush();
    }

    // Handles every message waiting, as the manager thread's loop does (with
    // PreTranslateMessage); then waits a little for more.
    void Flush(DWORD settleMs = 30)
    {
        const ULONGLONG end = GetTickCount64() + settleMs;
        for (;;) {
            MSG msg;
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                if (!thread->PreTranslateMessage(&msg)) {
                    TranslateMessage(&msg);
                    DispatchMessageW(&msg);
                }
            }
            if (GetTickCount64() >= end) return;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        }
    }

    // Mouse input posted to the tabs, in their client coordinates.
    void Mouse(UINT msg, POINT at, WPARAM keys)
    {
        tabs->PostMessage(msg, keys, MAKELPARAM(at.x, at.y));
        Flush(0);
    }
    void Press(POINT at) { Mouse(WM_LBUTTONDOWN, at, MK_LBUTTON); }
    void Move(POINT at) { Mouse(WM_MOUSEMOVE, at, MK_LBUTTON); }
    void Release(POINT at) { Mouse(WM_LBUTTONUP, at, 0); }
    void Click(POINT at)
    {
        Press(at);
        Release(at);
    }
    void DoubleClick(POINT at)
    {
        Click(at);
        Mouse(WM_LBUTTONDBLCLK, at, MK_LBUTTON);
        Release(at);
    }

    RECT TabRect(int index)
    {
        RECT rect = {};
        EXPECT_TRUE(TabCtrl_GetItemRect(tabs->hwnd_, index, &rect));
        return rect;
    }
    POINT Centre(int index)
    {
        RECT rect = TabRect(index);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }
    int Count() { return TabCtrl_GetItemCount(tabs->hwnd_); }
    int Selected() { return TabCtrl_GetCurSel(tabs->hwnd_); }
    std::wstring Text(int index)
    {
        wchar_t buffer[64] = {};
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = buffer;
        item.cchTextMax = 64;
        TabCtrl_GetItem(tabs->hwnd_, index, &item);
        return item.pszText ? item.pszText : L"";
    }
    // Tab texts joined with '|'.
    std::wstring Texts()
    {
        std::wstring all;
        for (int i = 0; i < Count(); ++i)
            all += (i ? L"|" : L"") + Text(i);
        return all;
    }
    uint32_t Id(int index)
    {
        uint32_t id = 0;
        EXPECT_TRUE(tabs->TabListId(index, id));
        return id;
    }

    // The lists as a fresh store reads them back, names joined with '|'. The model's
    // store gives up the file for the moment and then opens it again.
    std::wstring StoredNames()
    {
        Store().Close();
        std::vector<std::unique_ptr<PlayList>> lists;
        {
            PlayStore fresh(DbPath());
            fresh.LoadListHeaders(lists);
        }
        std::wstring all;
        for (size_t i = 0; i < lists.size(); ++i)
            all += (i ? L"|" : L"") + lists[i]->name;
        // As the window found it: open since the tabs were filled.
        EXPECT_TRUE(Store().OpenStore());
        return all;
    }

    // Opens the tab context menu at a tab, as a right click does, and closes it again
    // without a choice.
    void ContextMenu(int index)
    {
        POINT at = Centre(index);
        ClientToScreen(tabs->hwnd_, &at);
        SetTimer(nullptr, 0, 100, &CloseMenu);
        tabs->SendMessage(WM_CONTEXTMENU, reinterpret_cast<WPARAM>(tabs->hwnd_), MAKELPARAM(at.x, at.y));
        Flush();
    }
    // A command from the tab menu, as the menu sends it to the window.
    void Command(UINT id)
    {
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(id, 0), 0);
        Flush();
    }

    HWND Editor() { return GetDlgItem(tabs->hwnd_, EditId); }
    void Key(HWND to, WPARAM key)
    {
        PostMessageW(to, WM_KEYDOWN, key, 1);
        Flush();
    }

    TempFolder folder;
    SharedState shared;
    TabsUi* ui = nullptr;
    std::unique_ptr<TabsThread> thread;
    std::unique_ptr<TabsParent> parent;
    std::unique_ptr<CMngrTab> tabs;
    CWnd list;
    GdiObject<HFONT> font;

private:
    static void CALLBACK CloseMenu(HWND, UINT, UINT_PTR id, DWORD)
    {
        KillTimer(nullptr, id);
        EndMenu();
    }
};
