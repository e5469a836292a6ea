// Reordering tabs by dragging one sideways: the threshold, the swaps, the width test
// and when the order is stored.
#include "MngrTabFixture.h"

#include <cstdlib>

namespace {

POINT Offset(POINT at, int dx)
{
    return POINT{at.x + dx, at.y};
}

}  // namespace

TEST_F(MngrTabTest, PressAndReleaseWithinTwoPixelsStoresNoOrder)
{
    MakeLists({L"Alpha", L"Beta"});
    Open();
    for (int dx : {0, 1, 2, -2, 3, -3}) {
        SCOPED_TRACE(dx);
        const POINT at = Centre(1);
        Press(at);
        EXPECT_EQ(GetCapture(), tabs->hwnd_);
        Move(Offset(at, dx));
        // Beyond 2 pixels the press is a drag, shown by the sizing cursor.
        EXPECT_EQ(GetCursor() == LoadCursorW(nullptr, IDC_SIZEWE), std::abs(dx) > 2);
        Release(Offset(at, dx));
        EXPECT_NE(GetCapture(), tabs->hwnd_);
        EXPECT_EQ(Texts(), L"Queue|Alpha|Beta");
        SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    }
    EXPECT_EQ(Store().orders, 0);
    // Released: moving over another tab does nothing any more.
    Mouse(WM_MOUSEMOVE, Centre(2), 0);
    EXPECT_EQ(Texts(), L"Queue|Alpha|Beta");
}

TEST_F(MngrTabTest, APressOutsideTheTabsIsNoDrag)
{
    MakeLists({L"Alpha"});
    Open();
    RECT last = TabRect(1);
    Press(POINT{last.right + 30, (last.top + last.bottom) / 2});
    EXPECT_NE(GetCapture(), tabs->hwnd_);
    Move(Centre(1));
    Release(Centre(1));
    EXPECT_EQ(Texts(), L"Queue|Alpha");
    EXPECT_EQ(Store().orders, 0);
}

TEST_F(MngrTabTest, DraggingAcrossTwoNeighboursSwapsTwiceAndStoresOnceOnRelease)
{
    std::vector<uint32_t> ids = MakeLists({L"Aa", L"Bb", L"Cc"});
    Open();
    Press(Centre(1));
    ASSERT_EQ(parent->shown.back(), ids[0]);
    const size_t shows = parent->shown.size();
    Move(Offset(Centre(1), 3));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_SIZEWE));
    Move(Centre(2));
    EXPECT_EQ(Texts(), L"Queue|Bb|Aa|Cc");
    EXPECT_EQ(Id(2), ids[0]);
    EXPECT_EQ(Id(1), ids[1]);
    EXPECT_EQ(Selected(), 2);
    Move(Centre(3));
    EXPECT_EQ(Texts(), L"Queue|Bb|Cc|Aa");
    EXPECT_EQ(Id(3), ids[0]);
    EXPECT_EQ(Selected(), 3);
    // Nothing stored and no other list shown while dragging.
    EXPECT_EQ(Store().orders, 0);
    EXPECT_EQ(parent->shown.size(), shows);
    EXPECT_EQ(StoredNames(), L"Queue|Aa|Bb|Cc");

    Release(Centre(3));
    EXPECT_EQ(Store().orders, 1);
    EXPECT_EQ(StoredNames(), L"Queue|Bb|Cc|Aa");
    EXPECT_EQ(parent->shown.back(), ids[0]);
}

TEST_F(MngrTabTest, LosingTheCaptureEndsTheDragAndKeepsTheShownOrder)
{
    MakeLists({L"Aa", L"Bb"});
    Open();
    struct Case {
        bool swap;
        int orders;
    };
    for (const Case& c : {Case{false, 0}, Case{true, 1}}) {
        SCOPED_TRACE(c.swap);
        Store().orders = 0;
        const std::wstring before = StoredNames();
        Press(Centre(1));
        Move(Offset(Centre(1), 3));
        if (c.swap) Move(Centre(2));
        SetCapture(parent->hwnd_);
        Flush(0);
        ReleaseCapture();
        EXPECT_EQ(Store().orders, c.orders);
        Move(Centre(1));
        Release(Centre(1));
        EXPECT_EQ(Store().orders, c.orders);
        EXPECT_EQ(StoredNames(), c.swap ? L"Queue|Bb|Aa" : before);
    }
}

namespace {

// A 60-pixel tab dragged over a 100-pixel one: 21 pixels are cut from each side of the
// wide tab, so only its middle 58 pixels swap.
struct WidthCase {
    int x;  // from the wide tab's left edge
    bool swaps;
};

class MngrTabWidthTest : public MngrTabTest, public testing::WithParamInterface<WidthCase> {
protected:
    // Tabs "Queue", a narrow tab of 60 pixels and a wide one of 100, found by trying
    // paddings and texts on this system's font.
    bool MakeWidths()
    {
        TabCtrl_SetMinTabWidth(tabs->hwnd_, 60);
        for (int pad = 1; pad < 16; ++pad) {
            TabCtrl_SetPadding(tabs->hwnd_, pad, 3);
            std::wstring wide = L"Wide";
            for (int k = 0; k < 40; ++k, wide += (k % 2 ? L'i' : L'l')) {
                SetText(2, wide);
                if (Width(1) == 60 && Width(2) == 100) return true;
            }
        }
        return false;
    }
    void SetText(int index, const std::wstring& text)
    {
        TCITEMW item = {};
        item.mask = TCIF_TEXT;
        item.pszText = const_cast<wchar_t*>(text.c_str());
        TabCtrl_SetItem(tabs->hwnd_, index, &item);
    }
    int Width(int index)
    {
        RECT rect = TabRect(index);
        return rect.right - rect.left;
    }
};

}  // namespace

TEST_P(MngrTabWidthTest, ANarrowTabSwapsOnlyOverTheMiddleOfAWideOne)
{
    const WidthCase c = GetParam();
    std::vector<uint32_t> ids = MakeLists({L"N", L"W"});
    Open();
    ASSERT_TRUE(MakeWidths());
    Press(Centre(1));
    ASSERT_EQ(Width(1), 60);
    ASSERT_EQ(Width(2), 100);
    Move(Offset(Centre(1), 3));
    RECT wide = TabRect(2);
    const POINT over = {wide.left + c.x, (wide.top + wide.bottom) / 2};
    ASSERT_EQ(tabs->TabAt(over), 2);
    Move(over);
    EXPECT_EQ(Id(2), c.swaps ? ids[0] : ids[1]);
    EXPECT_EQ(Selected(), c.swaps ? 2 : 1);
    Release(over);
    EXPECT_EQ(Store().orders, c.swaps ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Edges, MngrTabWidthTest,
                         testing::Values(WidthCase{0, false}, WidthCase{20, false}, WidthCase{21, true},
                                         WidthCase{50, true}, WidthCase{78, true}, WidthCase{79, false},
                                         WidthCase{99, false}));

TEST_F(MngrTabTest, AWideTabSwapsAsSoonAsItIsOverANarrowerOne)
{
    std::vector<uint32_t> ids = MakeLists({L"A much wider playlist", L"N"});
    Open();
    Press(Centre(1));
    Move(Offset(Centre(1), 3));
    RECT narrow = TabRect(2);
    Move(POINT{narrow.left + 1, (narrow.top + narrow.bottom) / 2});
    EXPECT_EQ(Id(2), ids[0]);
    Release(Centre(2));
    EXPECT_EQ(StoredNames(), L"Queue|N|A much wider playlist");
}
