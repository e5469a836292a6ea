// The preferences sheet as a user meets it: a real player window (with its manager
// thread and manager window) on the test thread, the real sheet run modally on it,
// and a driver thread that works the sheet's controls with messages while the test
// thread sits in the sheet's loop; settings land in the real registry.
#include "player/AppServices.h"
#include "prefs/PrefsSheet.h"
#include "support/PlayerHarness.h"
#include "support/Pump.h"

#include <commctrl.h>

#include <atomic>
#include <cstdio>
#include <functional>
#include <thread>

namespace {

// The application's part: the one sheet slot, and the sheet run on the caller's thread.
class TestApp : public AppServices {
public:
    void OpenFileLocation(const std::wstring&) override {}
    void StartNewWindow(const std::wstring&) override {}
    void OpenWebsite() override {}
    void ShowPreferences(HWND owner, int page) override
    {
        const INT_PTR r = ::ShowPreferences(slot, owner, page, player, *shared);
        if (r != -1) lastResult = r;
        ++calls;
    }
    HWND OpenSheet() const override { return slot.Window(); }

    SheetSlot slot;
    HWND player = nullptr;
    const SharedState* shared = nullptr;
    std::atomic<INT_PTR> lastResult{-2};
    std::atomic<int> calls{0};
};

// A string value under HKEY_LOCAL_MACHINE, which the test's prefix lets it write.
bool SetMachineString(const std::wstring& path, const wchar_t* name, const std::wstring& value)
{
    HKEY key;
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    const LONG rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
    return rc == ERROR_SUCCESS;
}

bool WaitFor(const std::function<bool()>& cond, DWORD ms = 10000)
{
    const DWORD start = GetTickCount();
    while (!cond()) {
        if (GetTickCount() - start > ms) return false;
        Sleep(20);
    }
    return true;
}

// A shown dialog of the test process with this title, other than not_, or null.
HWND FindDialog(const wchar_t* title, HWND not_ = nullptr)
{
    struct Search {
        const wchar_t* title;
        HWND not_, found;
    } s{title, not_, nullptr};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            wchar_t text[128] = L"";
            GetWindowTextW(hwnd, text, 128);
            wchar_t cls[16] = L"";
            GetClassNameW(hwnd, cls, 16);
            if (pid == GetCurrentProcessId() && hwnd != s->not_ && IsWindowVisible(hwnd) &&
                std::wstring(cls) == L"#32770" && std::wstring(text) == s->title) {
                s->found = hwnd;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.found;
}

int CountDialogs(const wchar_t* title)
{
    struct Search {
        const wchar_t* title;
        int n;
    } s{title, 0};
    EnumWindows(
        [](HWND hwnd, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            DWORD pid = 0;
            GetWindowThreadProcessId(hwnd, &pid);
            wchar_t text[128] = L"";
            GetWindowTextW(hwnd, text, 128);
            if (pid == GetCurrentProcessId() && std::wstring(text) == s->title) ++s->n;
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&s));
    return s.n;
}

std::wstring Text(HWND hwnd)
{
    wchar_t text[512] = L"";
    GetWindowTextW(hwnd, text, 512);
    return text;
}

// The first static text of a message box (its message).
std::wstring MessageOf(HWND box)
{
    std::wstring found;
    EnumChildWindows(
        box,
        [](HWND child, LPARAM lp) -> BOOL {
            wchar_t cls[32] = L"";
            GetClassNameW(child, cls, 32);
            auto* out = reinterpret_cast<std::wstring*>(lp);
            if (_wcsicmp(cls, L"Static") == 0 && GetWindowTextLengthW(child) > 0) {
                *out = Text(child);
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Saves what the screen shows of hwnd as a 24-bit BMP file.
void SaveShot(HWND hwnd, const std::wstring& path)
{
    RECT r;
    GetWindowRect(hwnd, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi = {};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, h, 1, 24, BI_RGB};
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(screen, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const DWORD stride = (static_cast<DWORD>(w) * 3 + 3) & ~3u, size = stride * static_cast<DWORD>(h);
    BITMAPFILEHEADER fh = {0x4D42, static_cast<DWORD>(sizeof(fh) + sizeof(BITMAPINFOHEADER) + size), 0, 0,
                           static_cast<DWORD>(sizeof(fh) + sizeof(BITMAPINFOHEADER))};
    if (FILE* f = _wfopen(path.c_str(), L"wb")) {
        fwrite(&fh, sizeof(fh), 1, f);
        fwrite(&bi.bmiHeader, sizeof(BITMAPINFOHEADER), 1, f);
        fwrite(bits, 1, size, f);
        fclose(f);
    }
    SelectObject(mem, old);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
}

constexpr int kApplyButton = 0x3021;

class PrefsSheetTest : public PlayerTestBase {
protected:
    void StartWithApp()
    {
        frame_ = NewPlayerWindow(shared_, &app_, nullptr);
        ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME, 0xCF8000));
        window_ = frame_->hwnd_;
        app_.player = window_;
        app_.shared = &shared_;
        ASSERT_TRUE(
            PumpUntil([&](const MSG& m) { return m.wParam == CodeOf(ToPlayer::ManagerState) && m.lParam == 1; }));
    }

    // Runs the sheet on the test thread while driver works it from another thread.
    void RunSheet(int page, const std::function<void(HWND sheet)>& driver)
    {
        std::thread t([&] {
            HWND sheet = nullptr;
            if (WaitFor([&] { return (sheet = app_.slot.Window()) != nullptr && IsWindowVisible(sheet); })) {
                driver(sheet);
            } else {
                ADD_FAILURE() << "no sheet";
            }
            // Whatever the driver left open ends with Cancel.
            if (HWND left = app_.slot.Window()) PostMessageW(left, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
        });
        app_.ShowPreferences(window_, page);
        t.join();
    }

    static HWND PageOf(HWND sheet, int index)
    {
        return reinterpret_cast<HWND>(SendMessageW(sheet, PSM_INDEXTOHWND, static_cast<WPARAM>(index), 0));
    }
    static HWND ShowPage(HWND sheet, int index)
    {
        SendMessageW(sheet, PSM_SETCURSEL, static_cast<WPARAM>(index), 0);
        return PageOf(sheet, index);
    }
    static bool ApplyEnabled(HWND sheet) { return IsWindowEnabled(GetDlgItem(sheet, kApplyButton)) != FALSE; }

    // The player's values as it keeps them for the sheet.
    uint32_t PlayerColour() const { return shared_.playerColor.load(); }
    int32_t PlayerWheelStep() const { return shared_.wheelSeeking.load(); }
    int32_t PlayerRenderer() const { return shared_.vidRenderer.load(); }

    // Handles whatever was posted to this thread so far: what a page applied reaches the
    // player window (on this thread) as a posted message before the sheet ends.
    static void HandlePosted()
    {
        ::PumpUntil([] { return true; }, 0);
    }

    // Picks colour in the colour dialog that "Change..." opens, pressing OK. The page takes
    // the colour after the dialog's window is gone, on its own thread: this returns once the
    // sheet shows the change (Apply enabled).
    static void PickColour(HWND sheet, HWND general, COLORREF colour)
    {
        PostMessageW(GetDlgItem(general, IDC_CHANGE_COLOR), BM_CLICK, 0, 0);
        HWND dlg = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dlg = FindDialog(L"Color", sheet)) != nullptr; }));
        // The dialog's red, green and blue edits.
        SetDlgItemInt(dlg, 706, GetRValue(colour), FALSE);
        SetDlgItemInt(dlg, 707, GetGValue(colour), FALSE);
        SetDlgItemInt(dlg, 708, GetBValue(colour), FALSE);
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
        ASSERT_TRUE(WaitFor([&] { return ApplyEnabled(sheet); }));
    }

    TestApp app_;
};

TEST_F(PrefsSheetTest, SecondRequestRaisesTheOpenSheet)
{
    StartWithApp();
    HWND manager = ManagerWindow();
    ASSERT_TRUE(manager);
    HWND first = nullptr;
    RunSheet(0, [&](HWND sheet) {
        first = sheet;
        // "Preferences..." from the manager window, on the manager thread.
        PostMessageW(manager, WM_COMMAND, ID_PREFERENCES, 0);
        EXPECT_TRUE(WaitFor([&] { return app_.calls == 1; }));
        EXPECT_EQ(app_.slot.Window(), sheet);
        EXPECT_EQ(CountDialogs(L"Preferences"), 1);
        EXPECT_EQ(GetForegroundWindow(), sheet);
        // About from the manager window, too.
        PostMessageW(manager, WM_COMMAND, ID_APP_ABOUT, 0);
        EXPECT_TRUE(WaitFor([&] { return app_.calls == 2; }));
        EXPECT_EQ(CountDialogs(L"Preferences"), 1);
    });
    EXPECT_TRUE(first);
    EXPECT_EQ(app_.slot.Window(), nullptr);
    // With the sheet closed, the next request opens a new one (About from the manager).
    std::atomic<bool> done{false};
    std::thread t([&] {
        HWND sheet = nullptr;
        struct Done {
            std::atomic<bool>& d;
            ~Done() { d = true; }
        } mark{done};
        ASSERT_TRUE(WaitFor([&] { return (sheet = app_.slot.Window()) != nullptr && IsWindowVisible(sheet); }));
        EXPECT_EQ(GetParent(sheet) == manager || GetWindow(sheet, GW_OWNER) == manager, true);
        EXPECT_EQ(SendMessageW(sheet, PSM_GETCURRENTPAGEHWND, 0, 0), reinterpret_cast<LRESULT>(PageOf(sheet, 2)));
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_CANCEL, 0);
    });
    PostMessageW(manager, WM_COMMAND, ID_APP_ABOUT, 0);
    PumpWhileNot([&] { return done.load(); }, 20000);  // the sheet reads the player's values
    t.join();
    EXPECT_TRUE(PumpWhileNot([&] { return app_.calls == 4 && !app_.slot.Window(); }, 5000));
}

TEST_F(PrefsSheetTest, CancelLeavesColourApplyChangesItAndDisablesItself)
{
    testreg::SetDword(L"PlayerColor", RGB(10, 20, 30));
    StartWithApp();
    const uint32_t before = PlayerColour();
    EXPECT_EQ(before, ColorRefToArgb(RGB(10, 20, 30)));
    RunSheet(0, [&](HWND sheet) {
        HWND general = PageOf(sheet, 0);
        EXPECT_FALSE(ApplyEnabled(sheet));
        PickColour(sheet, general, RGB(200, 40, 90));
        EXPECT_TRUE(ApplyEnabled(sheet));
    });
    HandlePosted();
    EXPECT_EQ(PlayerColour(), before);
    EXPECT_EQ(frame_->Painter().Colours().base, before);
    EXPECT_EQ(testreg::ReadSetting(L"PlayerColor").AsDword(), static_cast<DWORD>(RGB(10, 20, 30)));

    RunSheet(0, [&](HWND sheet) {
        PickColour(sheet, PageOf(sheet, 0), RGB(200, 40, 90));
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
        EXPECT_TRUE(WaitFor([&] { return !ApplyEnabled(sheet); }));
        EXPECT_TRUE(IsWindowVisible(sheet));
        EXPECT_TRUE(WaitFor([] { return testreg::ReadSetting(L"PlayerColor").AsDword() == DWORD(RGB(200, 40, 90)); }));
    });
    EXPECT_EQ(PlayerColour(), ColorRefToArgb(RGB(200, 40, 90)));
    EXPECT_EQ(frame_->Painter().Colours().base, ColorRefToArgb(RGB(200, 40, 90)));
}

TEST_F(PrefsSheetTest, WheelStepOutsideOneTo9999IsRefused)
{
    testreg::SetDword(L"WheelSeeking", 5);
    StartWithApp();
    struct Case {
        const wchar_t* typed;
        bool applied;
        DWORD stored;
    };
    for (const Case& c : {Case{L"0", false, 5}, Case{L"10000", false, 5}, Case{L"", false, 5}, Case{L"1", true, 1},
                          Case{L"9999", true, 9999}}) {
        SCOPED_TRACE(testing::Message() << "typed \"" << std::string(c.typed, c.typed + wcslen(c.typed)) << "\"");
        testreg::SetDword(L"WheelSeeking", 5);
        RunSheet(0, [&](HWND sheet) {
            HWND general = PageOf(sheet, 0);
            SetDlgItemTextW(general, IDC_WHEEL_SECONDS, c.typed);
            PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_APPLYNOW, 0);
            if (!c.applied) {
                HWND box = nullptr;
                ASSERT_TRUE(WaitFor([&] { return (box = FindDialog(L"Plumora", sheet)) != nullptr; }));
                EXPECT_EQ(MessageOf(box), L"Please enter an integer between 1 and 9999.");
                PostMessageW(box, WM_COMMAND, IDOK, 0);
                ASSERT_TRUE(WaitFor([&] { return !IsWindow(box); }));
                EXPECT_TRUE(ApplyEnabled(sheet));
            } else {
                EXPECT_TRUE(WaitFor([&] { return !ApplyEnabled(sheet); }));
                EXPECT_TRUE(WaitFor([&] { return testreg::ReadSetting(L"WheelSeeking").AsDword() == c.stored; }));
            }
        });
        EXPECT_EQ(testreg::ReadSetting(L"WheelSeeking").AsDword(), c.stored);
        EXPECT_EQ(PlayerWheelStep(), static_cast<int32_t>(c.stored));
    }
}

TEST_F(PrefsSheetTest, Vmr7WritesTwoAndOutOfRangeIndexSelectsNothing)
{
    testreg::SetDword(L"VidRenderer", 7);
    StartWithApp();
    RunSheet(1, [&](HWND sheet) {
        HWND combo = GetDlgItem(PageOf(sheet, 1), IDC_RENDERER);
        EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 3);
        EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
        SendMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);  // nothing picked: nothing applied
    });
    HandlePosted();
    EXPECT_EQ(testreg::ReadSetting(L"VidRenderer").AsDword(), 7u);
    EXPECT_EQ(PlayerRenderer(), 7);

    RunSheet(1, [&](HWND sheet) {
        HWND video = PageOf(sheet, 1);
        HWND combo = GetDlgItem(video, IDC_RENDERER);
        wchar_t item[64] = L"";
        SendMessageW(combo, CB_GETLBTEXT, 2, reinterpret_cast<LPARAM>(item));
        EXPECT_STREQ(item, L"Video Mixing Filter 7 (VMR-7)");
        SendMessageW(combo, CB_SETCURSEL, 2, 0);
        SendMessageW(video, WM_COMMAND, MAKEWPARAM(IDC_RENDERER, CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
        EXPECT_TRUE(ApplyEnabled(sheet));
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
    });
    HandlePosted();
    EXPECT_EQ(testreg::ReadSetting(L"VidRenderer").AsDword(), 2u);
    EXPECT_EQ(PlayerRenderer(), 2);
}

TEST_F(PrefsSheetTest, ClosingThePlayerWhileTheSheetIsOpenEndsBoth)
{
    StartWithApp();
    const HANDLE managerThread = frame_->ManagerThread()->ThreadHandle();
    HANDLE thread = nullptr;
    DuplicateHandle(GetCurrentProcess(), managerThread, GetCurrentProcess(), &thread, 0, FALSE, DUPLICATE_SAME_ACCESS);
    RunSheet(0, [&](HWND sheet) {
        // A change that closing must not apply.
        SetDlgItemTextW(PageOf(sheet, 0), IDC_WHEEL_SECONDS, L"77");
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
    });
    EXPECT_EQ(app_.lastResult, 3);
    EXPECT_TRUE(PumpWhileNot([&] { return !IsWindow(window_); }, 10000));
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_NE(testreg::ReadSetting(L"WheelSeeking").AsDword(), 77u);
    window_ = nullptr;
}

TEST_F(PrefsSheetTest, FileTypesDialogStoresTextAsTypedAndAssociatesItsList)
{
    testreg::DeleteTree(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts");
    // A stand-in for the settings app: the ms-settings protocol writes what it was
    // asked to open into a file. (Wine's shell finds protocols among the machine's
    // classes only.)
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring opened = std::wstring(temp) + L"settings-opened.txt";
    DeleteFileW(opened.c_str());
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    const std::wstring protocol = L"Software\\Classes\\ms-settings";
    const std::wstring command = L"\"" + std::wstring(system) + L"\\cmd.exe\" /c echo %1>\"" + opened + L"\"";
    ASSERT_TRUE(SetMachineString(protocol, nullptr, L"URL:ms-settings"));
    ASSERT_TRUE(SetMachineString(protocol, L"URL Protocol", L""));
    ASSERT_TRUE(SetMachineString(protocol + L"\\shell\\open\\command", nullptr, command));
    StartWithApp();
    const std::wstring typed = L" *.AVI; .mkv ,, mp3 ";
    RunSheet(0, [&](HWND sheet) {
        PostMessageW(GetDlgItem(PageOf(sheet, 0), IDC_ASSOCIATE), BM_CLICK, 0, 0);
        HWND dlg = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dlg = FindDialog(L"File Types", sheet)) != nullptr; }));
        EXPECT_EQ(Text(GetDlgItem(dlg, IDC_WHEEL_SECONDS)), L"avi,mkv,mp3,mp4,wmv,mpg,cue");
        SetDlgItemTextW(dlg, IDC_WHEEL_SECONDS, typed.c_str());
        PostMessageW(dlg, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
        EXPECT_FALSE(ApplyEnabled(sheet));  // associating is no change of the page
    });
    EXPECT_EQ(testreg::ReadSetting(L"Exts").AsString(), typed);
    const std::wstring fileExts = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\FileExts\\";
    for (const wchar_t* ext : {L".AVI", L".mkv", L".mp3"}) {
        SCOPED_TRACE(testing::Message() << ext);
        EXPECT_EQ(
            testreg::Read(HKEY_CURRENT_USER, L"Software\\Plumora\\Capabilities\\FileAssociations", ext).AsString(),
            std::wstring(L"Plumora.") + (ext + 1));
        // As on Windows 10: no UserChoice; the user chooses in the settings, which open.
        EXPECT_FALSE(testreg::KeyExists(HKEY_CURRENT_USER, fileExts + ext + L"\\UserChoice"));
    }
    EXPECT_FALSE(testreg::KeyExists(HKEY_CURRENT_USER, fileExts + L".mp4"));
    ASSERT_TRUE(WaitFor([&] { return GetFileAttributesW(opened.c_str()) != INVALID_FILE_ATTRIBUTES; }));
    std::string asked;
    ASSERT_TRUE(WaitFor([&] {
        asked.clear();
        if (FILE* in = _wfopen(opened.c_str(), L"rb")) {
            char buf[512];
            asked.assign(buf, fread(buf, 1, sizeof(buf), in));
            fclose(in);
        }
        return asked.find("Plumora") != std::string::npos;
    }));
    EXPECT_NE(asked.find("ms-settings:defaultapps?registeredAppUser=Plumora"), std::string::npos) << asked;
    DeleteFileW(opened.c_str());

    // Cancel in the dialog changes nothing; the remembered text comes back as typed.
    RunSheet(0, [&](HWND sheet) {
        PostMessageW(GetDlgItem(PageOf(sheet, 0), IDC_ASSOCIATE), BM_CLICK, 0, 0);
        HWND dlg = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dlg = FindDialog(L"File Types", sheet)) != nullptr; }));
        EXPECT_EQ(Text(GetDlgItem(dlg, IDC_WHEEL_SECONDS)), typed);
        SetDlgItemTextW(dlg, IDC_WHEEL_SECONDS, L"ogg");
        PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        ASSERT_TRUE(WaitFor([&] { return !IsWindow(dlg); }));
    });
    EXPECT_EQ(testreg::ReadSetting(L"Exts").AsString(), typed);
}

// The sheet opened by the manager window runs on the manager thread: what it applies
// reaches the player window on the main thread, and closing the player ends it first.
TEST_F(PrefsSheetTest, SheetOfTheManagerWindowAppliesToThePlayerAndEndsWithIt)
{
    testreg::SetDword(L"WheelSeeking", 5);
    StartWithApp();
    HWND manager = ManagerWindow();
    ASSERT_TRUE(manager);
    const DWORD managerThreadId = frame_->ManagerThread()->ThreadId();
    HANDLE thread = nullptr;
    DuplicateHandle(GetCurrentProcess(), frame_->ManagerThread()->ThreadHandle(), GetCurrentProcess(), &thread, 0,
                    FALSE, DUPLICATE_SAME_ACCESS);

    // Drives the sheet that command id of the manager window opens, while this thread pumps.
    auto fromManager = [&](UINT id, const std::function<void(HWND)>& driver) {
        std::atomic<bool> done{false};
        std::thread t([&] {
            HWND sheet = nullptr;
            if (WaitFor([&] { return (sheet = app_.slot.Window()) != nullptr && IsWindowVisible(sheet); })) {
                EXPECT_EQ(GetWindowThreadProcessId(sheet, nullptr), managerThreadId);
                driver(sheet);
            } else {
                ADD_FAILURE() << "no sheet";
            }
            done = true;
        });
        PostMessageW(manager, WM_COMMAND, id, 0);
        PumpWhileNot([&] { return done.load(); }, 20000);
        t.join();
    };

    fromManager(ID_PREFERENCES, [&](HWND sheet) {
        EXPECT_EQ(Text(GetDlgItem(PageOf(sheet, 0), IDC_WHEEL_SECONDS)), L"5");  // the player's value
        SetDlgItemTextW(PageOf(sheet, 0), IDC_WHEEL_SECONDS, L"42");
        PostMessageW(sheet, PSM_PRESSBUTTON, PSBTN_OK, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
    });
    EXPECT_TRUE(PumpWhileNot([&] { return PlayerWheelStep() == 42; }, 5000));
    EXPECT_EQ(testreg::ReadSetting(L"WheelSeeking").AsDword(), 42u);

    fromManager(ID_PREFERENCES, [&](HWND sheet) {
        SetDlgItemTextW(PageOf(sheet, 0), IDC_WHEEL_SECONDS, L"77");
        PostMessageW(window_, WM_CLOSE, 0, 0);
        EXPECT_TRUE(WaitFor([&] { return !IsWindow(sheet); }));
    });
    EXPECT_TRUE(PumpWhileNot([&] { return !IsWindow(window_); }, 10000));
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    CloseHandle(thread);
    EXPECT_EQ(testreg::ReadSetting(L"WheelSeeking").AsDword(), 42u);
    window_ = nullptr;
}

// With PLUMORA_SHOT_DIR set, each page is saved as a picture for a person to look at.
TEST_F(PrefsSheetTest, PagesAsPictures)
{
    wchar_t dir[MAX_PATH] = L"";
    if (!GetEnvironmentVariableW(L"PLUMORA_SHOT_DIR", dir, MAX_PATH)) GTEST_SKIP() << "PLUMORA_SHOT_DIR not set";
    StartWithApp();
    RunSheet(0, [&](HWND sheet) {
        for (int i = 0; i < 3; ++i) {
            ShowPage(sheet, i);
            Sleep(500);
            SaveShot(sheet, std::wstring(dir) + L"\\page" + std::to_wstring(i) + L".bmp");
        }
        PostMessageW(GetDlgItem(PageOf(sheet, 0), IDC_ASSOCIATE), BM_CLICK, 0, 0);
        HWND dlg = nullptr;
        ASSERT_TRUE(WaitFor([&] { return (dlg = FindDialog(L"File Types", sheet)) != nullptr; }));
        Sleep(500);
        SaveShot(dlg, std::wstring(dir) + L"\\filetypes.bmp");
        PostMessageW(dlg, WM_COMMAND, IDCANCEL, 0);
        WaitFor([&] { return !IsWindow(dlg); });
    });
}

}  // namespace
