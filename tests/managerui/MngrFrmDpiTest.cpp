// The manager window on a monitor of another scale: moved there (WM_DPICHANGED) it
// takes the suggested rectangle, its fonts, rows, tabs and columns grow with the dpi,
// and what it stores opens at the same size to the eye on a monitor of 96 dpi.
#include "settings/Settings.h"
#include "support/MngrUiHarness.h"

namespace {

class MngrFrmDpiTest : public MngrUiTest {
protected:
    RECT WindowRect() const
    {
        RECT r{};
        GetWindowRect(frame_, &r);
        return r;
    }
    std::vector<int> ColumnWidths() const
    {
        std::vector<int> widths;
        for (int i = 0; i < CMngrView::ColumnCount; ++i)
            widths.push_back(ListView_GetColumnWidth(list_, i));
        return widths;
    }
    int RowHeight() const
    {
        RECT r{};
        ListView_GetItemRect(list_, 0, &r, LVIR_BOUNDS);
        return r.bottom - r.top;
    }
    int TabHeight() const
    {
        RECT r{};
        TabCtrl_GetItemRect(tabs_, 0, &r);
        return r.bottom - r.top;
    }
    LONG ListFontHeight() const
    {
        LOGFONTW font{};
        GetObjectW(reinterpret_cast<HFONT>(SendMessageW(list_, WM_GETFONT, 0, 0)), sizeof font, &font);
        return font.lfHeight;
    }
    // What the system sends when the window moves to a monitor of dpi.
    void DpiChanged(UINT dpi, RECT suggested)
    {
        SendMessageW(frame_, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
        Settle();
    }
    void Close()
    {
        PostMessageW(frame_, WM_SYSCOMMAND, SC_CLOSE, 0);
        ASSERT_TRUE(PumpUntil([&] { return player_.record.Has(ToPlayer::ManagerState, 0); }, 10000));
        Settle();
    }
    static int32_t Word(const testreg::Value& v, size_t i)
    {
        return i * 4 + 4 <= v.data.size() ? reinterpret_cast<const int32_t*>(v.data.data())[i] : -1;
    }
};

TEST_F(MngrFrmDpiTest, MovedToATwiceScaledMonitorItGrowsAndStoresItsSizeWithTheDpi)
{
    MakeQueue({{L"one"}, {L"two"}});
    OpenWindow();
    const std::vector<int> widths96 = {200, 24, 29, 100, 100, 60};
    ASSERT_EQ(ColumnWidths(), widths96);
    const int row96 = RowHeight(), tab96 = TabHeight();
    const LONG font96 = ListFontHeight();
    ASSERT_GT(row96, 0);
    ASSERT_NE(font96, 0);
    const RECT work = WorkAreaNearWindow(player_.hwnd_);

    const RECT suggested = {work.left, work.top, work.left + 1120, work.top + 1020};
    DpiChanged(192, suggested);
    const RECT r = WindowRect();
    EXPECT_TRUE(EqualRect(&r, &suggested)) << r.left << "," << r.top << " " << r.right - r.left;
    UINT dpi = 0;
    RECT saved{};
    OnManager([&] {
        dpi = Frame()->Dpi();
        saved = Frame()->SavedRect();
    });
    EXPECT_EQ(dpi, 192u);
    EXPECT_EQ(saved.right - saved.left, 1120);
    EXPECT_EQ(saved.bottom - saved.top, 1020);
    EXPECT_EQ(ColumnWidths(), (std::vector<int>{400, 48, 58, 200, 200, 120}));
    EXPECT_NEAR(ListFontHeight(), 2 * font96, 1);
    // Rows and tabs follow their fonts.
    EXPECT_NEAR(RowHeight(), 2 * row96, 4) << row96;
    EXPECT_GT(TabHeight(), tab96 + tab96 / 2) << tab96;
    // The list still fills the tabs' display area below the taller tab row.
    RECT list{}, tabs{};
    GetWindowRect(list_, &list);
    GetWindowRect(tabs_, &tabs);
    EXPECT_GE(list.top - tabs.top, TabHeight());

    // A column the user widens at this scale is stored as it is, with the dpi.
    ListView_SetColumnWidth(list_, CMngrView::ColArtist, 300);
    Close();
    EXPECT_EQ(testreg::ReadSetting(L"MngrDpi").AsDword(), 192u);
    const testreg::Value rect = testreg::ReadSetting(L"MngrRect");
    EXPECT_EQ(Word(rect, 2) - Word(rect, 0), 1120);
    EXPECT_EQ(Word(rect, 3) - Word(rect, 1), 1020);
    EXPECT_EQ(Word(testreg::ReadSetting(L"MngrColWidth"), CMngrView::ColArtist), 300);

    // Opened again on this 96-dpi monitor: the same size to the eye.
    player_.record = {};
    OpenWindow();
    const RECT again = WindowRect();
    EXPECT_EQ(again.right - again.left, 560);
    EXPECT_EQ(again.bottom - again.top, 510);
    EXPECT_EQ(ColumnWidths(), (std::vector<int>{200, 24, 29, 100, 150, 60}));
    EXPECT_EQ(RowHeight(), row96);
    EXPECT_EQ(ListFontHeight(), font96);
}

TEST_F(MngrFrmDpiTest, BackAtTheDpiItOpenedAtEverythingIsAsItWas)
{
    MakeQueue({{L"one"}});
    OpenWindow();
    const RECT before = WindowRect();
    const std::vector<int> widths = ColumnWidths();
    const int row = RowHeight();
    DpiChanged(144, {before.left, before.top, before.left + 840, before.top + 765});
    EXPECT_EQ(ColumnWidths(), (std::vector<int>{300, 36, 44, 150, 150, 90}));
    DpiChanged(96, before);
    const RECT after = WindowRect();
    EXPECT_TRUE(EqualRect(&after, &before));
    EXPECT_EQ(ColumnWidths(), widths);
    EXPECT_EQ(RowHeight(), row);
    RECT saved{};
    OnManager([&] { saved = Frame()->SavedRect(); });
    EXPECT_EQ(saved.right - saved.left, 560);
    EXPECT_EQ(saved.bottom - saved.top, 510);
}

}  // namespace
