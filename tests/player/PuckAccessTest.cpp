// The puck as an accessibility client finds it: the five buttons by name and state,
// the ring as a slider with its value, the title as text; default actions press the
// buttons; Tab and Enter work the buttons from the keyboard.
#include "engine/PlayEngine.h"
#include "support/PlayerHarness.h"

#include <oleacc.h>

#include <string>

namespace {

std::wstring Take(BSTR text)
{
    std::wstring s = text ? std::wstring(text, SysStringLen(text)) : std::wstring();
    SysFreeString(text);
    return s;
}

VARIANT Child(long id)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = id;
    return v;
}

class PuckAccessTest : public PlayerTestBase {
protected:
    IAccessible* Object()
    {
        IAccessible* acc = nullptr;
        EXPECT_HRESULT_SUCCEEDED(AccessibleObjectFromWindow(window_, static_cast<DWORD>(OBJID_CLIENT),
                                                            __uuidof(IAccessible), reinterpret_cast<void**>(&acc)));
        return acc;
    }
    std::wstring Name(IAccessible* acc, long id)
    {
        BSTR name = nullptr;
        acc->get_accName(Child(id), &name);
        return Take(name);
    }
    std::wstring Value(IAccessible* acc, long id)
    {
        BSTR value = nullptr;
        acc->get_accValue(Child(id), &value);
        return Take(value);
    }
    long Role(IAccessible* acc, long id)
    {
        VARIANT v;
        VariantInit(&v);
        acc->get_accRole(Child(id), &v);
        return v.vt == VT_I4 ? v.lVal : -1;
    }
    long State(IAccessible* acc, long id)
    {
        VARIANT v;
        VariantInit(&v);
        acc->get_accState(Child(id), &v);
        return v.vt == VT_I4 ? v.lVal : -1;
    }
    // The child whose name is name, 0 for none.
    long Find(IAccessible* acc, const std::wstring& name)
    {
        long count = 0;
        acc->get_accChildCount(&count);
        for (long i = 1; i <= count; ++i)
            if (Name(acc, i) == name) return i;
        return 0;
    }
    bool WaitState(int state)
    {
        return PumpWhileNot([&] { return frame_->Engine() && frame_->Engine()->GetState() == state; }, 20000);
    }
};

TEST_F(PuckAccessTest, AClientFindsTheButtonsTheRingAndTheTitle)
{
    StartPlayer(false);
    PlayFiles({Media(L"four-minutes.wav"), Media(L"forty.wav")});
    ASSERT_TRUE(NextPlay().any);
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));
    IAccessible* acc = Object();
    ASSERT_TRUE(acc);

    const long pause = Find(acc, L"Pause");
    ASSERT_NE(pause, 0) << "Play/Pause reads Pause while playing";
    for (const wchar_t* name : {L"Previous", L"Next", L"Repeat", L"Shuffle"}) {
        const long id = Find(acc, name);
        ASSERT_NE(id, 0) << name;
        EXPECT_EQ(Role(acc, id), ROLE_SYSTEM_PUSHBUTTON) << name;
        EXPECT_FALSE(State(acc, id) & STATE_SYSTEM_PRESSED) << name;
        long x = 0, y = 0, w = 0, h = 0;
        ASSERT_HRESULT_SUCCEEDED(acc->accLocation(&x, &y, &w, &h, Child(id)));
        EXPECT_GT(w, 0) << name;
        // The button's middle is where a hit test finds it.
        VARIANT hit;
        ASSERT_EQ(acc->accHitTest(x + w / 2, y + h / 2, &hit), S_OK) << name;
        EXPECT_EQ(hit.lVal, id) << name;
    }
    const long ring = Find(acc, L"Position");
    ASSERT_NE(ring, 0);
    EXPECT_EQ(Role(acc, ring), ROLE_SYSTEM_SLIDER);
    const std::wstring value = Value(acc, ring);
    EXPECT_NE(value.find(L" of 4:00"), std::wstring::npos) << testing::PrintToString(value);
    long title = 0;
    for (long i = 1; i <= 7; ++i)
        if (Role(acc, i) == ROLE_SYSTEM_STATICTEXT) title = i;
    ASSERT_NE(title, 0);
    EXPECT_EQ(Name(acc, title), frame_->CurrentItem()->title);

    // The default action presses the button: Shuffle reads pressed, and Pause pauses.
    const long shuffle = Find(acc, L"Shuffle");
    ASSERT_HRESULT_SUCCEEDED(acc->accDoDefaultAction(Child(shuffle)));
    EXPECT_TRUE(State(acc, shuffle) & STATE_SYSTEM_PRESSED);
    ASSERT_HRESULT_SUCCEEDED(acc->accDoDefaultAction(Child(pause)));
    ASSERT_TRUE(WaitState(CPlayEngine::STATE_PAUSED));
    EXPECT_EQ(Name(acc, pause), L"Play");

    // From the keyboard: Tab to the first button (Play/Pause), Enter presses it.
    SetFocus(window_);
    SendMessageW(window_, WM_KEYDOWN, VK_TAB, 0);
    VARIANT focus;
    ASSERT_EQ(acc->get_accFocus(&focus), S_OK);
    EXPECT_EQ(focus.lVal, pause);
    EXPECT_TRUE(State(acc, pause) & STATE_SYSTEM_FOCUSED);
    SendMessageW(window_, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_TRUE(WaitState(CPlayEngine::STATE_RUNNING));

    // Once the window is gone the object says so instead of reading freed state.
    acc->AddRef();
    DestroyWindow(window_);  // the frame deletes itself
    window_ = nullptr;
    frame_ = nullptr;
    long count = 0;
    EXPECT_EQ(acc->get_accChildCount(&count), RPC_E_DISCONNECTED);
    acc->Release();
    acc->Release();
}

}  // namespace
