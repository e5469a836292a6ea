// What the manager tells about the entries: the status line's count and length of the
// shown list, and the reason a greyed row could not be opened.
#include "engine/PlayEngine.h"
#include "managerui/EntryTexts.h"
#include "res/resource.h"
#include "settings/Strings.h"
#include "support/MngrUiHarness.h"

#include <vfwmsgs.h>

namespace {

constexpr HRESULT kNotFound = HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);

TEST(EntryTexts, LengthsCountsAndReasons)
{
    constexpr int64_t s = 10000000;
    struct Case {
        size_t shown, total;
        int64_t duration;
        bool someUnknown;
        const wchar_t* text;
    };
    const Case cases[] = {
        {0, 0, 0, false, L"0 entries, 0:00"},
        {1, 1, 5 * s, false, L"1 entry, 0:05"},
        {3, 3, 3725 * s, false, L"3 entries, 1:02:05"},
        {3, 3, 3725 * s + s - 1, true, L"3 entries, 1:02:05+"},  // seconds are not rounded up
        {2, 12, 600 * s, true, L"2 of 12 entries, 10:00+"},
        {1, 1, 360000 * s, false, L"1 entry, 100:00:00"},  // hours are not wrapped into days
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListStatusText(c.shown, c.total, c.duration, c.someUnknown), c.text) << c.text;

    wchar_t separator[8] = L"";
    GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_STHOUSAND, separator, 8);
    const std::wstring sep = separator;
    EXPECT_EQ(GroupedCount(999), L"999");
    EXPECT_EQ(GroupedCount(1000), L"1" + sep + L"000");
    EXPECT_EQ(GroupedCount(1234567), L"1" + sep + L"234" + sep + L"567");

    EXPECT_EQ(OpenFailureText(kNotFound), LoadResString(IDS_FAIL_NOT_FOUND));
    EXPECT_EQ(OpenFailureText(VFW_E_UNSUPPORTED_STREAM), LoadResString(IDS_FAIL_FORMAT));
    EXPECT_EQ(OpenFailureText(CPlayEngine::kOpenTimedOut), LoadResString(IDS_FAIL_TIMEOUT));
    EXPECT_EQ(OpenFailureText(E_FAIL), L"Could not be opened (error 0x80004005).");
}

class EntryStatusTest : public MngrUiTest {
protected:
    std::wstring StatusText()
    {
        HWND status = GetDlgItem(frame_, CMngrFrm::kStatusId);
        if (!status) return L"<no status line>";
        wchar_t text[256] = L"";
        SendMessageW(status, SB_GETTEXTW, 0, reinterpret_cast<LPARAM>(text));
        return text;
    }
    // Moves the mouse over the middle of a row's title cell.
    void HoverRow(int row)
    {
        RECT r{};
        ListView_GetItemRect(list_, row, &r, LVIR_LABEL);
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(list_, &p);
        const int sw = GetSystemMetrics(SM_CXSCREEN) - 1, sh = GetSystemMetrics(SM_CYSCREEN) - 1;
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dx = p.x * 65535 / sw;
        in.mi.dy = p.y * 65535 / sh;
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
        SendInput(1, &in, sizeof(INPUT));
        Settle();
    }
    // The text of the list's failed-open tooltip while it shows (a tooltip window of
    // the list's tool other than the list's own label tip); empty while none shows.
    std::wstring ShownTip()
    {
        struct Look {
            HWND list;
            HWND labelTip;
            std::wstring text;
        } look{list_, nullptr, {}};
        OnManager([&] {
            look.labelTip = ListView_GetToolTips(list_);
            EnumThreadWindows(
                GetCurrentThreadId(),
                [](HWND w, LPARAM lp) -> BOOL {
                    auto& look = *reinterpret_cast<Look*>(lp);
                    wchar_t cls[64] = L"";
                    GetClassNameW(w, cls, 64);
                    if (w == look.labelTip || _wcsicmp(cls, TOOLTIPS_CLASSW) != 0 || !IsWindowVisible(w)) return TRUE;
                    wchar_t text[256] = L"";
                    TTTOOLINFOW tool = {};
                    tool.cbSize = sizeof(tool);
                    tool.hwnd = look.list;
                    tool.uId = reinterpret_cast<UINT_PTR>(look.list);
                    tool.lpszText = text;
                    SendMessageW(w, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
                    look.text = text;
                    return TRUE;
                },
                reinterpret_cast<LPARAM>(&look));
        });
        return look.text;
    }
};

TEST_F(EntryStatusTest, TheStatusLineSumsUpTheShownListAndFollowsItsChanges)
{
    MakeQueue({{L"One", L"", L"", 0, 65}, {L"Two", L"", L"", 0, 3600}});
    const uint32_t other = MakeList(L"Other", {{L"Alpha", L"", L"", 0, 60}, {L"Beta"}, {L"Gamma", L"", L"", 0, 3600}});
    OpenWindow();
    ShowList(QUEUE_LIST_ID);
    EXPECT_EQ(StatusText(), L"2 entries, 1:01:05");
    ShowList(other);
    EXPECT_EQ(StatusText(), L"3 entries, 1:01:00+");

    // A search shows part of the list; Esc shows it whole again.
    Key('F', {VK_CONTROL});
    HWND box = nullptr;
    OnManager([&] { box = GetFocus(); });
    for (wchar_t c : std::wstring(L"gamma"))
        PostMessageW(box, WM_CHAR, c, 1);
    Settle();
    EXPECT_EQ(StatusText(), L"1 of 3 entries, 1:00:00");
    Key(VK_ESCAPE);
    EXPECT_EQ(StatusText(), L"3 entries, 1:01:00+");

    // Deleting rows changes the count and the length.
    Select({2});
    Key(VK_DELETE);
    EXPECT_EQ(StatusText(), L"2 entries, 1:00+");
}

TEST_F(EntryStatusTest, AGreyedRowTellsWhyItCouldNotBeOpened)
{
    MakeQueue({{L"Gone"}, {L"Fine"}, {L"Odd"}});
    OpenWindow();
    ShowList(QUEUE_LIST_ID);
    OnManager([&] {
        PlayModel& model = Model();
        model.PlayAt(*model.GetList(QUEUE_LIST_ID), 0);
        model.SkipFailed(model.LastTicket(), false, kNotFound);  // "Fine" plays
        model.PlayAt(*model.GetList(QUEUE_LIST_ID), 2);
        model.SkipFailed(model.LastTicket(), false, VFW_E_UNSUPPORTED_STREAM);
    });
    Settle();
    std::wstring tips[3];
    OnManager([&] {
        for (int row = 0; row < 3; ++row)
            tips[row] = Frame()->View().FailureTip(row);
    });
    EXPECT_EQ(tips[0], LoadResString(IDS_FAIL_NOT_FOUND));
    EXPECT_EQ(tips[1], L"");
    EXPECT_EQ(tips[2], LoadResString(IDS_FAIL_FORMAT));

    // Resting the mouse on a greyed row shows its tooltip; on another row it goes.
    HoverRow(0);
    EXPECT_TRUE(PumpUntil([&] { return ShownTip() == LoadResString(IDS_FAIL_NOT_FOUND); }, 10000));
    HoverRow(1);
    EXPECT_TRUE(PumpUntil([&] { return ShownTip().empty(); }, 10000));
    HoverRow(2);
    EXPECT_TRUE(PumpUntil([&] { return ShownTip() == LoadResString(IDS_FAIL_FORMAT); }, 10000));
}

}  // namespace
