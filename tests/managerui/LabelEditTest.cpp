// The in-place editor's keys: Enter and Esc never reach the control but go to its
// parent as code 91, 1 and 0; every other key takes the default path.
#include "fw/Thread.h"
#include "manager/Protocol.h"
#include "managerui/LabelEdit.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Keeps the two parameters of each WM_APPMSG, the code and its value, and answers it without the
// base class. Other messages go on as usual, so the window behaves like a normal parent.
class CodeRecorder : public CWnd {
public:
    std::vector<std::pair<WPARAM, LPARAM>> codes;

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        if (msg == WM_APPMSG) {
            codes.emplace_back(wp, lp);
            return 0;
        }
        return CWnd::WindowProc(msg, wp, lp);
    }
};

class LabelEditTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(parent.CreateEx(0, CWnd::RegisterWndClass(0), L"parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 30, 30,
                                    300, 120, nullptr, nullptr));
        SetForegroundWindow(parent.hwnd_);
        // The parent has to exist first, since the editor is created inside it.
        ASSERT_TRUE(edit.Create(RECT{10, 10, 150, 34}, parent.hwnd_, L"Name"));
    }
    // The thread's loop: PreTranslateMessage first.
    void Flush()
    {
        MSG msg;
        // The null window takes messages for the parent and the editor alike. One that
        // PreTranslateMessage consumes is not dispatched, which is how Enter and Esc stay away
        // from the control.
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (!loop.PreTranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
    }
    std::wstring Text()
    {
        wchar_t text[64] = {};
        GetWindowTextW(edit.hwnd_, text, 64);
        return text;
    }

    CWinThread loop;
    CodeRecorder parent;
    // Declared after the parent, so it is destroyed before it.
    CLabelEdit edit;
};

}  // namespace

TEST_F(LabelEditTest, StartsWithTheTextSelectedTheFocusAndTheMenuFont)
{
    EXPECT_EQ(Text(), L"Name");
    EXPECT_EQ(GetFocus(), edit.hwnd_);
    EXPECT_EQ(GetDlgCtrlID(edit.hwnd_), 1010);
    // Start values that differ from the expected 0 and 4, so an unanswered EM_GETSEL fails the
    // test.
    DWORD start = 1, end = 0;
    SendMessageW(edit.hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 4u);
    // The expected font is read from the running system, so the test holds under any menu font
    // setting.
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof(metrics);
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0));
    HFONT font = reinterpret_cast<HFONT>(SendMessageW(edit.hwnd_, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTW used = {};
    ASSERT_TRUE(GetObjectW(font, sizeof(used), &used));
    EXPECT_STREQ(used.lfFaceName, metrics.lfMenuFont.lfFaceName);
    EXPECT_EQ(used.lfHeight, metrics.lfMenuFont.lfHeight);
}

TEST_F(LabelEditTest, EnterAndEscGoToTheParentAsEndLabelEdit)
{
    struct Case {
        WPARAM key;
        LPARAM value;
    };
    for (const Case& c : {Case{VK_RETURN, 1}, Case{VK_ESCAPE, 0}}) {
        SCOPED_TRACE(c.key);
        // Drops the code of the previous case; otherwise the second pass would count two.
        parent.codes.clear();
        MSG msg = {edit.hwnd_, WM_KEYDOWN, c.key, 1};
        EXPECT_TRUE(edit.PreTranslateMessage(&msg));
        // Posted, not sent: nothing has arrived yet.
        EXPECT_TRUE(parent.codes.empty());
        Flush();
        ASSERT_EQ(parent.codes.size(), 1u);
        EXPECT_EQ(parent.codes[0].first, static_cast<WPARAM>(ToTabs::EndLabelEdit));
        EXPECT_EQ(parent.codes[0].second, c.value);
    }
    EXPECT_EQ(Text(), L"Name");
}

TEST_F(LabelEditTest, OtherKeysReachTheControl)
{
    // Only the key-down of Enter is taken; its key-up and character messages pass through.
    for (UINT msg : {WM_KEYUP, WM_CHAR}) {
        MSG up = {edit.hwnd_, msg, VK_RETURN, 1};
        EXPECT_FALSE(edit.PreTranslateMessage(&up));
    }
    // End collapses the initial selection to the end of the text. Without it the typed letter
    // would replace the whole of "Name". TranslateMessage turns the X key into a lower-case x, as
    // Shift is not held.
    PostMessageW(edit.hwnd_, WM_KEYDOWN, VK_END, 1);
    PostMessageW(edit.hwnd_, WM_KEYDOWN, 'X', 1);
    Flush();
    EXPECT_EQ(Text(), L"Namex");
    EXPECT_TRUE(parent.codes.empty());
}
