#pragma once
// A real player window on the test's thread with the real manager thread, its model
// and a database in the test's documents folder; the test pumps the messages.
#include "app/Wiring.h"
#include "manager/MngrThr.h"
#include "manager/SharedState.h"
#include "player/MainFrame.h"
#include "res/resource.h"
#include "support/Media.h"
#include "support/Registry.h"

#include <shlobj.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

inline std::wstring DocumentsDb()
{
    wchar_t docs[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_PERSONAL, nullptr, 0, docs);
    return std::wstring(docs) + L"\\Plumora\\playlist.lsd";
}

// A file of the generated media (the test folder's setup.sh).
inline std::wstring Media(const std::wstring& name)
{
    return TestMedia(name);
}

// A protocol code as the WPARAM it travels in.
template <class Code>
constexpr WPARAM CodeOf(Code c)
{
    return static_cast<WPARAM>(c);
}

// What the player received with one code 2.
struct Played {
    bool any = false;  // false: code 2 with 0, nothing left
    std::wstring path, title;
    int64_t begin = 0, end = 0, duration = 0;
};

class PlayerTestBase : public ::testing::Test {
protected:
    void SetUp() override
    {
        OleInitialize(nullptr);
        testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora");
        DeleteFileW(DocumentsDb().c_str());
    }

    void StartPlayer(bool shuffle)
    {
        testreg::SetDword(L"Shuffle", shuffle ? 1 : 0);
        frame_ = NewPlayerWindow(shared_, nullptr, nullptr, std::move(parts_));
        ASSERT_TRUE(frame_->LoadFrame(IDR_MAINFRAME, 0xCF8000));
        window_ = frame_->hwnd_;
        ASSERT_TRUE(frame_->ManagerThread());
        // Without command-line files the manager window opens and says so with code 7.
        ASSERT_TRUE(
            PumpUntil([&](const MSG& m) { return m.wParam == CodeOf(ToPlayer::ManagerState) && m.lParam == 1; }));
    }

    void TearDown() override
    {
        if (window_ && IsWindow(window_)) {
            HANDLE thread = nullptr;
            DuplicateHandle(GetCurrentProcess(), frame_->ManagerThread()->ThreadHandle(), GetCurrentProcess(), &thread,
                            0, FALSE, DUPLICATE_SAME_ACCESS);
            DestroyWindow(window_);  // waits for the manager thread; the frame deletes itself
            EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);
            CloseHandle(thread);
        }
        OleUninitialize();
    }

    // Pumps the test thread's messages until a WM_APPMSG to the player satisfies pred
    // (it is still dispatched), or 20 s pass.
    template <class Pred>
    bool PumpUntil(Pred pred, MSG* seen = nullptr)
    {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < 20000) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                bool hit = m.hwnd == window_ && m.message == WM_APPMSG && pred(m);
                if (hit && seen) *seen = m;
                if (hit && m.wParam == CodeOf(ToPlayer::Play)) {
                    last_ = {};
                    if (auto* np = reinterpret_cast<NowPlaying*>(m.lParam)) {
                        last_ = {true, np->path, np->title, np->begin, np->end, np->duration};
                    }
                }
                TranslateMessage(&m);
                DispatchMessageW(&m);
                if (hit) return true;
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
        }
        return false;
    }

    // Pumps messages until cond() holds or ms pass; returns cond().
    template <class Cond>
    bool PumpWhileNot(Cond cond, DWORD ms)
    {
        DWORD start = GetTickCount();
        while (!cond() && GetTickCount() - start < ms) {
            MSG m;
            while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&m);
                DispatchMessageW(&m);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        }
        return cond();
    }

    Played NextPlay()
    {
        EXPECT_TRUE(PumpUntil([](const MSG& m) { return m.wParam == CodeOf(ToPlayer::Play); }));
        return last_;
    }

    // Posts a code that carries a value, or a payload, to the manager thread.
    template <ToManager Code, class... Args>
    void Post(Args&&... args)
    {
        ASSERT_TRUE(frame_->ManagerThread()->Post<Code>(std::forward<Args>(args)...));
    }

    void PlayFiles(const std::vector<std::wstring>& files)
    {
        Post<ToManager::PlayFiles>(std::make_unique<FileList>(files));
    }

    // The manager window, found among the manager thread's windows; null when none.
    HWND ManagerWindow() const
    {
        HWND found = nullptr;
        EnumThreadWindows(
            frame_->ManagerThread()->ThreadId(),
            [](HWND hwnd, LPARAM lp) -> BOOL {
                if (!IsWindowVisible(hwnd)) return TRUE;
                *reinterpret_cast<HWND*>(lp) = hwnd;
                return FALSE;
            },
            reinterpret_cast<LPARAM>(&found));
        return found;
    }

    SharedState shared_;
    SystemParts parts_;  // the system's parts the player is made with: none unless a test sets fakes
    CMainFrame* frame_ = nullptr;
    HWND window_ = nullptr;
    Played last_;
};
