// The drop target in both modes: what a drag carries, the effect, the shell's drop
// descriptions set on the dragged object, and files dropped on the player.
#include "ItemTransferFixture.h"

#include "support/PlayerHarness.h"
#include "video/PlayerDropHost.h"
#include "video/VideoWnd.h"

namespace {

struct Description {
    bool present = false;
    int type = 0;
    std::wstring message;
};

Description DescriptionOf(IDataObject* data)
{
    Description d;
    FORMATETC format{static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"DropDescription")), nullptr, DVASPECT_CONTENT,
                     -1, TYMED_HGLOBAL};
    STGMEDIUM medium{};
    if (FAILED(data->GetData(&format, &medium))) return d;
    EXPECT_EQ(GlobalSize(medium.hGlobal), 1044u);
    {
        GlobalLockGuard lock(medium.hGlobal);
        const auto* desc = lock.As<DROPDESCRIPTION>();
        d.present = true;
        d.type = desc->type;
        d.message = desc->szMessage;
        EXPECT_EQ(desc->szInsert[0], L'\0');
    }
    ReleaseStgMedium(&medium);
    return d;
}

// Files from the shell that take drop descriptions: the shell offers the format with
// an invalid image to start with.
ComPtr<COleDataSource> ShellFiles(const std::vector<std::wstring>& paths)
{
    ComPtr<COleDataSource> data = DataWith(CF_HDROP, MakeFileDrop(paths));
    std::vector<uint8_t> initial(1044, 0);
    initial[0] = initial[1] = initial[2] = initial[3] = 0xFF;
    data->CacheGlobalData(static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"DropDescription")), MakeGlobal(initial));
    return data;
}

std::wstring Text(UINT id)
{
    wchar_t text[128] = L"";
    LoadStringW(GetModuleHandleW(nullptr), id, text, 128);
    return text;
}

TEST_F(ItemTransferTest, FilesOverTheManagerShowAddToPlaylistAndNoDropOutsideTabsAndList)
{
    PlayList* a = MakeList(L"A", {L"a1"});
    Show(a->id);
    ComPtr<COleDataSource> data = ShellFiles({L"C:\\media\\x.mp3"});
    IDropTarget* target = Transfer().DropTarget();
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    ASSERT_EQ(target->DragEnter(data.Get(), MK_LBUTTON, RowPoint(0), &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    Description d = DescriptionOf(data.Get());
    EXPECT_TRUE(d.present);
    EXPECT_EQ(d.type, DROPIMAGE_COPY);
    EXPECT_EQ(d.message, Text(130));
    EXPECT_EQ(d.message, L"Add to Playlist");

    // The tab strip's border, outside every tab and outside the list.
    POINT strip{1, 1};
    ASSERT_LT(frame_->Tabs().TabAt(strip), 0);
    ClientToScreen(TabsWindow(), &strip);
    RECT listRect;
    GetWindowRect(List(), &listRect);
    ASSERT_FALSE(PtInRect(&listRect, strip));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    target->DragOver(MK_LBUTTON, {strip.x, strip.y}, &effect);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    d = DescriptionOf(data.Get());
    EXPECT_EQ(d.type, DROPIMAGE_NONE);
    EXPECT_EQ(d.message, L"Add to Playlist");

    target->DragLeave();
    d = DescriptionOf(data.Get());
    EXPECT_EQ(d.type, DROPIMAGE_INVALID);
    EXPECT_EQ(d.message, L"");
    EXPECT_EQ(Titles(*a), L"a1");
}

TEST_F(ItemTransferTest, WithoutTheDescriptionFormatNoneIsSet)
{
    PlayList* a = MakeList(L"A", {});
    Show(a->id);
    ComPtr<COleDataSource> data = DataWith(CF_HDROP, MakeFileDrop({L"C:\\media\\x.mp3"}));
    DWORD effect = DROPEFFECT_COPY;
    IDropTarget* target = Transfer().DropTarget();
    RECT client;
    GetClientRect(List(), &client);
    POINT p{10, client.bottom - 5};
    ClientToScreen(List(), &p);
    ASSERT_EQ(target->DragEnter(data.Get(), MK_LBUTTON, {p.x, p.y}, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_FALSE(DescriptionOf(data.Get()).present);
    target->DragLeave();
}

// Player mode, with the host recording what it was given.
class RecordingHost : public DropHost {
public:
    bool DropFileList(HDROP files, POINT) override
    {
        wchar_t path[MAX_PATH] = L"";
        const UINT count = DragQueryFileW(files, 0xFFFFFFFF, nullptr, 0);
        for (UINT i = 0; i < count; ++i) {
            DragQueryFileW(files, i, path, MAX_PATH);
            dropped.push_back(path);
        }
        return count > 0;
    }
    bool DropItemBlock(HGLOBAL, DWORD, POINT) override
    {
        ++items;
        return true;
    }
    std::vector<std::wstring> dropped;
    int items = 0;
};

class PlayerModeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        OleInitialize(nullptr);
        const wchar_t* cls = CWnd::RegisterWndClass(0);
        ASSERT_TRUE(window_.CreateEx(0, cls, L"player", WS_POPUP | WS_VISIBLE, 700, 40, 120, 120, nullptr, nullptr));
        ASSERT_TRUE(target_.Register(window_.hwnd_));
    }
    void TearDown() override
    {
        target_.Revoke();
        window_.DestroyWindow();
        OleUninitialize();
    }
    POINTL Centre()
    {
        POINT p{60, 60};
        ClientToScreen(window_.hwnd_, &p);
        return {p.x, p.y};
    }

    CWnd window_;
    RecordingHost host_;
    CMngrDropTarget target_{host_};
};

TEST_F(PlayerModeTest, FilesShowPlayAndAreHandedOnRowsAreRefused)
{
    EXPECT_FALSE(target_.ManagerMode());
    ComPtr<COleDataSource> files = ShellFiles({L"C:\\media\\a.mp3", L"C:\\media\\b.cue"});
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target_.DragEnter(files.Get(), MK_LBUTTON, Centre(), &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    const Description d = DescriptionOf(files.Get());
    EXPECT_EQ(d.type, DROPIMAGE_COPY);
    EXPECT_EQ(d.message, Text(131));
    EXPECT_EQ(d.message, L"Play");
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target_.Drop(files.Get(), 0, Centre(), &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(host_.dropped, (std::vector<std::wstring>{L"C:\\media\\a.mp3", L"C:\\media\\b.cue"}));

    // Rows in the item format mean nothing to the player.
    ComPtr<COleDataSource> rows = DataWith(ItemClipboardFormat(), MakeGlobal(WriteItemBlock({ItemRecord{}})));
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target_.DragEnter(rows.Get(), MK_LBUTTON, Centre(), &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(target_.DataKind(), DropNone);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target_.Drop(rows.Get(), 0, Centre(), &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_NONE);
    EXPECT_EQ(host_.items, 0);
}

TEST_F(PlayerModeTest, ARealDragLoopDropsFilesOnTheWindow)
{
    ComPtr<COleDataSource> files = DataWith(CF_HDROP, MakeFileDrop({L"C:\\media\\loop.mp3"}));
    const POINTL at = Centre();
    ASSERT_TRUE(SetCursorPos(at.x, at.y));
    PumpFor(50);
    // No button is held, so the loop drops at once where the pointer is.
    EXPECT_EQ(files->DoDragDrop(DROPEFFECT_COPY | DROPEFFECT_MOVE), DROPEFFECT_COPY);
    EXPECT_EQ(host_.dropped, std::vector<std::wstring>{L"C:\\media\\loop.mp3"});
}

class PlayerDropTest : public PlayerTestBase {};

TEST_F(PlayerDropTest, ThePuckAndTheVideoWindowTakeDropsAndDroppedFilesPlay)
{
    StartPlayer(false);
    // The puck has its drop target registered in place of WM_DROPFILES.
    COleDropTarget probe;
    EXPECT_FALSE(probe.Register(window_));
    EXPECT_EQ(GetWindowLongW(window_, GWL_EXSTYLE) & WS_EX_ACCEPTFILES, 0);
    CVideoWnd* video = CVideoWnd::Create(*frame_, frame_->Video(), shared_);
    ASSERT_NE(video, nullptr);
    HWND videoWindow = video->hwnd_;
    EXPECT_FALSE(probe.Register(videoWindow));
    ::DestroyWindow(videoWindow);

    // A drop in player mode hands the files to the player, which posts code 1: the
    // queue is replaced and its first entry plays.
    PlayerDropHost host(*frame_);
    CMngrDropTarget target(host);
    ComPtr<COleDataSource> files = DataWith(CF_HDROP, MakeFileDrop({L"C:\\media\\dropped.mp3"}));
    POINTL at{0, 0};
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(target.DragEnter(files.Get(), MK_LBUTTON, at, &effect), S_OK);
    effect = DROPEFFECT_COPY;
    ASSERT_EQ(target.Drop(files.Get(), 0, at, &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    const Played played = NextPlay();
    EXPECT_TRUE(played.any);
    EXPECT_EQ(played.path, L"C:\\media\\dropped.mp3");
}

}  // namespace
