// Renaming a tab in place: what starts and ends a rename, and what is stored.
#include "MngrTabFixture.h"

namespace {

// Drives the rename through the tab control's own messages and checks three results: whether the
// editor exists, the text on the tabs, and the names and rename count in the store. Most tests
// start with OpenEditorOnRock, because Type and the keys need an open editor; it leaves the queue
// on tab 0, Rock on 1 and Jazz on 2. Enter, a click on another tab, lost focus, a context menu and
// a second rename commit the text, while Esc and destroying the windows drop it.
class MngrTabRenameTest : public MngrTabTest {
protected:
    // The queue and "Rock", with Rock's tab selected and its editor open.
    void OpenEditorOnRock()
    {
        rock = MakeLists({L"Rock", L"Jazz"})[0];
        Open();
        // The double click opens the editor only on a tab that is already selected, so Rock is
        // selected first.
        Click(Centre(1));
        ASSERT_EQ(Selected(), 1);
        DoubleClick(Centre(1));
        ASSERT_NE(Editor(), nullptr);
    }
    void Type(const std::wstring& text)
    {
        // This replaces the whole text and bypasses the edit control's length limit, which holds
        // only for typed input.
        SetWindowTextW(Editor(), text.c_str());
        Flush(0);
    }
    uint32_t rock = 0;
};

}  // namespace

TEST_F(MngrTabRenameTest, DoubleClickOnTheSelectedTabOpensTheEditorOverIt)
{
    OpenEditorOnRock();
    HWND edit = Editor();
    EXPECT_EQ(GetDlgCtrlID(edit), 1010);
    const LONG style = GetWindowLongW(edit, GWL_STYLE);
    EXPECT_TRUE(style & ES_AUTOHSCROLL);
    EXPECT_TRUE(style & WS_VISIBLE);
    EXPECT_EQ(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0), 39);
    EXPECT_EQ(GetFocus(), edit);
    wchar_t text[64] = {};
    GetWindowTextW(edit, text, 64);
    EXPECT_STREQ(text, L"Rock");
    // Both start with values the checks below reject, so a message that goes unanswered cannot
    // pass. The range 0 to 4 is all of "Rock", so typing replaces the old name.
    DWORD start = 1, end = 0;
    SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    EXPECT_NE(SendMessageW(edit, WM_GETFONT, 0, 0), 0);

    // The editor is one pixel larger than the tab on each side. Its window rectangle is in screen
    // coordinates and must be mapped to the tab control's before the two can be compared.
    RECT expected = TabRect(1);
    InflateRect(&expected, 1, 1);
    RECT placed;
    GetWindowRect(edit, &placed);
    MapWindowPoints(nullptr, tabs->hwnd_, reinterpret_cast<POINT*>(&placed), 2);
    EXPECT_TRUE(EqualRect(&placed, &expected));
}

TEST_F(MngrTabRenameTest, DoubleClickOnAnotherTabOrBesideTheTabsDoesNothing)
{
    MakeLists({L"Rock"});
    Open();
    ASSERT_EQ(Selected(), 0);
    // Only the double click message is used, without the click that would select tab 1 first.
    Mouse(WM_LBUTTONDBLCLK, Centre(1), MK_LBUTTON);
    EXPECT_EQ(Editor(), nullptr);
    RECT last = TabRect(1);
    Mouse(WM_LBUTTONDBLCLK, POINT{last.right + 40, (last.top + last.bottom) / 2}, MK_LBUTTON);
    EXPECT_EQ(Editor(), nullptr);
}

TEST_F(MngrTabRenameTest, TheEditorTakesAtMost39Characters)
{
    OpenEditorOnRock();
    // Posted characters count as typing, so the limit applies: the first replaces the selected
    // "Rock", and the last 6 of the 45 are refused.
    for (int i = 0; i < 45; ++i)
        PostMessageW(Editor(), WM_CHAR, L'a' + i % 26, 1);
    Flush();
    EXPECT_EQ(GetWindowTextLengthW(Editor()), 39);
    Key(Editor(), VK_RETURN);
    EXPECT_EQ(Text(1).size(), 39u);
}

TEST_F(MngrTabRenameTest, EnterStoresTheTrimmedNameWhenItChanged)
{
    struct Case {
        const wchar_t* typed;
        const wchar_t* tab;  // the name afterwards
        // The expected number of renames in the store; 0 means that nothing was written, not that
        // the same name was written again.
        int renames;
    };
    const Case cases[] = {
        {L"  Word  ", L"Word", 1}, {L"\t Two words \r\n", L"Two words", 1},
        {L"   ", L"Rock", 0},                              // blanks only: the old name stays
        {L"", L"Rock", 0},         {L"Rock", L"Rock", 0},  // unchanged
        {L" Rock ", L"Rock", 0},   {L"rock", L"rock", 1},  // case matters
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.typed)));
        // Each case needs a fresh store, with Rock under its old name and a rename count of 0. The
        // fixture is closed, its folder emptied and the fixture set up again; the framework's own
        // TearDown then matches the last SetUp.
        TearDown();
        TempFolder::RemoveTree(folder.Path());
        CreateDirectoryW(folder.Path().c_str(), nullptr);
        SetUp();
        OpenEditorOnRock();
        Type(c.typed);
        Key(Editor(), VK_RETURN);
        EXPECT_EQ(Editor(), nullptr);
        EXPECT_EQ(Text(1), c.tab);
        EXPECT_EQ(Store().renames, c.renames);
        EXPECT_EQ(StoredNames(), std::wstring(L"Queue|") + c.tab + L"|Jazz");
    }
}

TEST_F(MngrTabRenameTest, EscKeepsTheOldName)
{
    OpenEditorOnRock();
    Type(L"Other");
    Key(Editor(), VK_ESCAPE);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Text(1), L"Rock");
    EXPECT_EQ(Store().renames, 0);
    EXPECT_EQ(StoredNames(), L"Queue|Rock|Jazz");
}

TEST_F(MngrTabRenameTest, ClickingAnotherTabCommits)
{
    OpenEditorOnRock();
    Type(L"Blues");
    // One click does two things: it commits "Blues" on tab 1 and still selects tab 2.
    Click(Centre(2));
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Text(1), L"Blues");
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(Store().renames, 1);
    EXPECT_EQ(StoredNames(), L"Queue|Blues|Jazz");
}

TEST_F(MngrTabRenameTest, LosingTheFocusCommits)
{
    OpenEditorOnRock();
    Type(L"Soul");
    SetFocus(parent->hwnd_);
    Flush();
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Text(1), L"Soul");
    EXPECT_EQ(Store().renames, 1);
    EXPECT_EQ(StoredNames(), L"Queue|Soul|Jazz");
}

TEST_F(MngrTabRenameTest, TheContextMenuAndAnotherRenameCommitTheOpenOne)
{
    OpenEditorOnRock();
    Type(L"First");
    ContextMenu(2);
    EXPECT_EQ(Editor(), nullptr);
    EXPECT_EQ(Text(1), L"First");
    // The command works on the tab whose menu was opened, here Jazz on tab 2.
    Command(ID_RENAME_PLAYLIST);
    ASSERT_NE(Editor(), nullptr);
    EXPECT_EQ(GetFocus(), Editor());
    Type(L"Second");
    // Rename Playlist again, on the first renamed tab: the open rename is committed.
    ContextMenu(1);
    Command(ID_RENAME_PLAYLIST);
    EXPECT_EQ(Texts(), L"Queue|First|Second");
    wchar_t text[64] = {};
    GetWindowTextW(Editor(), text, 64);
    EXPECT_STREQ(text, L"First");
    // "First" is unchanged, so this Enter closes the editor without a third rename.
    Key(Editor(), VK_RETURN);
    EXPECT_EQ(Store().renames, 2);
    EXPECT_EQ(StoredNames(), L"Queue|First|Second");
}

TEST_F(MngrTabRenameTest, DestroyingTheTabsDropsTheOpenRename)
{
    OpenEditorOnRock();
    Type(L"Gone");
    // Losing the focus commits a rename, but tearing the windows down must not, even though the
    // editor had the focus.
    DestroyWindows();
    EXPECT_EQ(Store().renames, 0);
    EXPECT_EQ(StoredNames(), L"Queue|Rock|Jazz");
}

// With PLUMORA_TAB_SCREENSHOT set to a Windows path, saves the tabs with an open
// editor there as a bitmap, for a person to look at.
TEST_F(MngrTabRenameTest, ScreenshotOfAnOpenEditor)
{
    wchar_t path[MAX_PATH] = {};
    // The call returns 0 when the variable is not set, and the test is skipped.
    if (!GetEnvironmentVariableW(L"PLUMORA_TAB_SCREENSHOT", path, MAX_PATH)) GTEST_SKIP();
    OpenEditorOnRock();
    Type(L"Renamed list");
    // The pixels are copied from the screen, so the windows must be painted before the copy.
    RedrawWindow(parent->hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    Flush(300);
    RECT rect;
    GetWindowRect(tabs->hwnd_, &rect);
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context.
    SelectObject(memory, old);
    BITMAPINFOHEADER info = {sizeof(info), width, height, 1, 24, BI_RGB};
    // Bitmap rows are padded to a multiple of 4 bytes: a width of 101 gives 303 bytes, rounded up
    // to 304.
    const DWORD stride = ((width * 3 + 3) / 4) * 4;
    std::string pixels(stride * height, '\0');
    GetDIBits(memory, bitmap, 0, height, &pixels[0], reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    BITMAPFILEHEADER file = {0x4D42, static_cast<DWORD>(sizeof(file) + sizeof(info) + pixels.size()), 0, 0,
                             sizeof(file) + sizeof(info)};
    WriteBytes(path, std::string(reinterpret_cast<const char*>(&file), sizeof(file)) +
                         std::string(reinterpret_cast<const char*>(&info), sizeof(info)) + pixels);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    EXPECT_TRUE(FileExists(path));
}
