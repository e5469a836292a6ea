// A window of a system class made with CreateEx: its messages reach WindowProc, and
// Default() leaves them to the control.
#include "fw/Wnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SeenEdit : public CWnd {
public:
    int setTexts = 0;
    bool swallowChars = false;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_SETTEXT) ++setTexts;
        if (msg == WM_CHAR && swallowChars) return 0;
        return Default();
    }
};

std::wstring TextOf(HWND hwnd)
{
    wchar_t text[64] = {};
    GetWindowTextW(hwnd, text, 64);
    return text;
}

}  // namespace

TEST(ControlSubclassTest, MessagesPassThroughWindowProcToTheControl)
{
    SeenEdit edit;
    ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"start", WS_POPUP, 0, 0, 100, 24, nullptr, nullptr));
    ASSERT_NE(edit.hwnd_, nullptr);
    EXPECT_EQ(CWnd::FromHandle(edit.hwnd_), &edit);
    SetWindowTextW(edit.hwnd_, L"changed");
    EXPECT_EQ(edit.setTexts, 1);
    EXPECT_EQ(TextOf(edit.hwnd_), L"changed");
    edit.swallowChars = true;
    SendMessageW(edit.hwnd_, WM_CHAR, L'x', 1);
    EXPECT_EQ(TextOf(edit.hwnd_), L"changed");
    edit.swallowChars = false;
    SendMessageW(edit.hwnd_, EM_SETSEL, 7, 7);
    SendMessageW(edit.hwnd_, WM_CHAR, L'x', 1);
    EXPECT_EQ(TextOf(edit.hwnd_), L"changedx");
    EXPECT_TRUE(edit.DestroyWindow());
    EXPECT_EQ(edit.hwnd_, nullptr);
}

TEST(ControlSubclassTest, AnObjectDeletedFirstGivesTheWindowBackToTheControl)
{
    HWND hwnd = nullptr;
    {
        SeenEdit edit;
        ASSERT_TRUE(edit.CreateEx(0, L"EDIT", L"", WS_POPUP, 0, 0, 100, 24, nullptr, nullptr));
        hwnd = edit.hwnd_;
    }
    EXPECT_FALSE(IsWindow(hwnd));
}
