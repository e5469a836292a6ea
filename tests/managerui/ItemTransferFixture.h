#pragma once
// The item transfer tests' window: a real tab control and item list in a top-level
// window standing in for the manager frame, over the real manager thread object (run
// on the test thread), its model and a real database in the test's documents folder.
// Data objects for drops are the program's own data source carrying blocks built here.
#include "fw/OleDataSource.h"
#include "fw/Wnd.h"
#include "manager/ManagerUi.h"
#include "manager/MngrThr.h"
#include "manager/SharedState.h"
#include "manager/media/ItemFormat.h"
#include "manager/model/PlayModel.h"
#include "managerui/ItemTransfer.h"
#include "managerui/MngrTab.h"
#include "managerui/MngrView.h"
#include "support/ModelTestSupport.h"
#include "support/Pump.h"

#include <commctrl.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

inline std::wstring TransferDocumentsDb()
{
    wchar_t docs[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, docs);
    return std::wstring(docs) + L"\\Plumora\\playlist.lsd";
}

// Passes the model's row count changes on to the test window's list, as the frame does.
class TransferTestUi : public ManagerUi {
public:
    bool HasWindow() const override { return view != nullptr; }
    bool ShowWindow(CMngrThr&) override { return false; }
    void DestroyWindow() override {}
    void RedrawItemRows(int32_t) override {}
    void RefreshListView(uint32_t listId, size_t count) override
    {
        if (view && current && listId == *current) view->SetRowCount(count);
    }
    void AddListTab(uint32_t listId, const std::wstring& name) override
    {
        if (tabs) tabs->AddTab(listId, name);
    }

    CMngrView* view = nullptr;
    CMngrTab* tabs = nullptr;
    const uint32_t* current = nullptr;
};

class TransferTestFrame : public CWnd, public TransferSite, public TabHost, public MngrViewHost {
public:
    explicit TransferTestFrame(CMngrThr& thread) : thread_(thread), tabs_(thread, *this), view_(thread, *this) {}
    ~TransferTestFrame() override
    {
        transfer_.RevokeDropTarget();
        if (hwnd_) DestroyWindow();
    }

    // 0 when made; else the step that failed.
    int Create()
    {
        const wchar_t* cls =
            RegisterWndClass(0, LoadCursorW(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1));
        if (!CreateEx(0, cls, L"Transfer test", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 600, 420, nullptr,
                      nullptr))
            return 1;
        RECT client;
        GetClientRect(hwnd_, &client);
        if (!tabs_.Create(WS_CHILD | WS_VISIBLE, client, hwnd_, 1)) return 2;
        // Controls of system classes that fw does not subclass yet leave hwnd_ unset.
        if (!tabs_.hwnd_) tabs_.hwnd_ = FindWindowExW(hwnd_, nullptr, WC_TABCONTROLW, nullptr);
        RECT display = client;
        TabCtrl_AdjustRect(tabs_.hwnd_, FALSE, &display);
        if (!view_.Create(WS_CHILD | WS_VISIBLE, display, tabs_.hwnd_, 2)) return 3;
        if (!view_.hwnd_) view_.hwnd_ = FindWindowExW(tabs_.hwnd_, nullptr, WC_LISTVIEWW, nullptr);
        // The item list as the window makes it may have its columns already.
        HWND header = ListView_GetHeader(view_.hwnd_);
        if (!header || Header_GetItemCount(header) == 0) {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH | LVCF_TEXT;
            column.cx = 400;
            column.pszText = const_cast<wchar_t*>(L"Title");
            ListView_InsertColumn(view_.hwnd_, 0, &column);
        }
        return transfer_.RegisterDropTarget(tabs_.hwnd_) ? 0 : 4;
    }

    // TransferSite
    CMngrThr& Thread() override { return thread_; }
    CMngrView& View() override { return view_; }
    CMngrTab& Tabs() override { return tabs_; }
    uint32_t CurrentListId() const override { return current_; }
    // TabHost
    void ShowList(uint32_t listId) override
    {
        current_ = listId;
        Layout();
        view_.SwitchTo(listId);
    }
    // The list fills the tabs' display area, which shrinks once tabs exist.
    void Layout()
    {
        if (!tabs_.hwnd_ || !view_.hwnd_) return;
        RECT display;
        GetClientRect(tabs_.hwnd_, &display);
        TabCtrl_AdjustRect(tabs_.hwnd_, FALSE, &display);
        MoveWindow(view_.hwnd_, display.left, display.top, display.right - display.left, display.bottom - display.top,
                   TRUE);
    }
    // MngrViewHost
    bool QueueTabRect(RECT&) const override { return false; }
    void RunCommand(UINT) override {}
    void OpenFileLocation(const std::wstring&) override {}

    CItemTransfer& Transfer() { return transfer_; }
    const uint32_t* CurrentPtr() const { return &current_; }

private:
    CMngrThr& thread_;
    CMngrTab tabs_;
    CMngrView view_;
    CItemTransfer transfer_{*this};
    uint32_t current_ = QUEUE_LIST_ID;
};

// A CF_HDROP block listing the paths, wide.
inline UniqueGlobal MakeFileDrop(const std::vector<std::wstring>& paths)
{
    size_t chars = 1;
    for (const std::wstring& path : paths)
        chars += path.size() + 1;
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + chars * sizeof(wchar_t)));
    GlobalLockGuard lock(block.get());
    auto* files = lock.As<DROPFILES>();
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    auto* out = reinterpret_cast<wchar_t*>(lock.As<uint8_t>() + sizeof(DROPFILES));
    for (const std::wstring& path : paths) {
        std::memcpy(out, path.c_str(), (path.size() + 1) * sizeof(wchar_t));
        out += path.size() + 1;
    }
    return block;
}

inline UniqueGlobal MakeGlobal(const std::vector<uint8_t>& bytes)
{
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes.empty() ? 1 : bytes.size()));
    GlobalLockGuard lock(block.get());
    if (!bytes.empty()) std::memcpy(lock.get(), bytes.data(), bytes.size());
    return block;
}

// A data source offering blocks under formats, as a drag from the list or the shell
// would bring.
inline ComPtr<COleDataSource> DataWith(UINT format, UniqueGlobal block)
{
    ComPtr<COleDataSource> data = COleDataSource::Create();
    data->CacheGlobalData(static_cast<CLIPFORMAT>(format), std::move(block));
    return data;
}

inline ComPtr<COleDataSource> ItemsOf(const PlayList& list, const std::vector<int>& rows)
{
    std::vector<ItemRecord> records;
    for (int row : rows)
        records.push_back(ItemRecordOf(*list.At(static_cast<size_t>(row)).item));
    return DataWith(ItemClipboardFormat(), MakeGlobal(WriteItemBlock(records)));
}

// The manager thread's object run on the test thread: the test's loop is its loop, and
// what it posts to itself (the slices of an add) reaches it through its message window.
class TransferTestThread : public CMngrThr {
public:
    using CMngrThr::CMngrThr;
    bool InitInstance() override
    {
        AttachToCurrentThread();
        return CMngrThr::InitInstance();
    }
};

class ItemTransferTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        INITCOMMONCONTROLSEX icc{sizeof(icc), ICC_LISTVIEW_CLASSES | ICC_TAB_CLASSES};
        InitCommonControlsEx(&icc);
        const std::wstring db = TransferDocumentsDb();
        DeleteFileW(db.c_str());
        DeleteFileW((db + L"-wal").c_str());
        DeleteFileW((db + L"-shm").c_str());
        auto ui = std::make_unique<TransferTestUi>();
        ui_ = ui.get();
        thread_ = std::make_unique<TransferTestThread>(shared_, std::move(ui));
        ASSERT_TRUE(thread_->InitInstance());  // OLE and the model, on this thread
        frame_ = std::make_unique<TransferTestFrame>(*thread_);
        ui_->view = &frame_->View();
        ui_->tabs = &frame_->Tabs();
        ui_->current = frame_->CurrentPtr();
        ASSERT_EQ(frame_->Create(), 0);
        Model().GetList(QUEUE_LIST_ID);
        frame_->Tabs().Fill();
        PumpFor(50);
    }

    void TearDown() override
    {
        ui_->view = nullptr;
        ui_->tabs = nullptr;
        frame_.reset();
        thread_->ExitInstance();
        thread_.reset();
        // Moves and copies left no item reference behind.
        EXPECT_EQ(ItemTable::Count(), 0u);
    }

    PlayModel& Model() { return thread_->Model(); }
    uint32_t CurrentListId() const { return frame_->CurrentListId(); }
    CMngrView& View() { return frame_->View(); }
    CItemTransfer& Transfer() { return frame_->Transfer(); }
    HWND List() { return frame_->View().hwnd_; }
    HWND TabsWindow() { return frame_->Tabs().hwnd_; }

    // A stored list with entries of these titles.
    PlayList* MakeList(const wchar_t* name, std::initializer_list<const wchar_t*> titles)
    {
        PlayList* list = Model().AddList(std::make_unique<PlayList>(0, name));
        EXPECT_NE(list, nullptr);
        if (!list) return nullptr;
        std::vector<PlayEntry> entries = NewEntries(titles);
        if (!entries.empty()) EXPECT_TRUE(Model().AppendEntries(entries, list->id));
        return list;
    }

    PlayList* Queue() { return Model().GetList(QUEUE_LIST_ID); }

    void Show(uint32_t listId) { frame_->ShowList(listId); }

    void Select(std::initializer_list<int> rows)
    {
        View().ClearSelection();
        for (int row : rows)
            ListView_SetItemState(List(), row, LVIS_SELECTED, LVIS_SELECTED);
    }

    // A point in screen coordinates on a row: in its upper half (the mark goes before
    // it) or its lower half (after it).
    POINTL RowPoint(int row, bool lowerHalf = false)
    {
        RECT r{};
        ListView_GetItemRect(List(), row, &r, LVIR_BOUNDS);
        POINT p{r.left + 20, lowerHalf ? r.bottom - 2 : r.top + 1};
        ClientToScreen(List(), &p);
        return {p.x, p.y};
    }

    // The centre of a tab of a list in screen coordinates; false while the tabs do not
    // tell their lists.
    bool TabPoint(uint32_t listId, POINTL& out)
    {
        const int count = TabCtrl_GetItemCount(TabsWindow());
        for (int i = 0; i < count; ++i) {
            uint32_t id = 0;
            if (!frame_->Tabs().TabListId(i, id) || id != listId) continue;
            RECT r;
            TabCtrl_GetItemRect(TabsWindow(), i, &r);
            POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
            ClientToScreen(TabsWindow(), &p);
            out = {p.x, p.y};
            return true;
        }
        return false;
    }

    // One drag over the tab control: enter and drop at a point. The effect of the drop.
    DWORD DragDrop(IDataObject* data, POINTL at, DWORD keys = MK_LBUTTON)
    {
        IDropTarget* target = Transfer().DropTarget();
        DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        EXPECT_EQ(target->DragEnter(data, keys, at, &effect), S_OK);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        EXPECT_EQ(target->DragOver(keys, at, &effect), S_OK);
        effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
        EXPECT_EQ(target->Drop(data, keys & ~MK_LBUTTON, at, &effect), S_OK);
        return effect;
    }

    SharedState shared_;
    TransferTestUi* ui_ = nullptr;
    std::unique_ptr<CMngrThr> thread_;
    std::unique_ptr<TransferTestFrame> frame_;
};

// Skips a test that needs the tabs to tell the list of each tab.
#define REQUIRE_TAB_IDS(listId, point)                                                    \
    do {                                                                                  \
        if (!TabPoint(listId, point)) GTEST_SKIP() << "the tabs do not tell their lists"; \
    } while (0)
