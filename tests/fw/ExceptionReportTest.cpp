// An exception that reaches a window procedure or a thread message handler is caught
// there and reported with OutputDebugStringW; the window or thread carries on.
#include "fw/Thread.h"
#include "fw/Wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// OutputDebugString raises DBG_PRINTEXCEPTION_C (newer systems first the wide
// DBG_PRINTEXCEPTION_WIDE_C), which a vectored handler sees before the system handles
// it when no debugger is attached. Collects what the process prints while it exists.
class DebugOutput {
public:
    DebugOutput()
    {
        current = this;
        handler_ = AddVectoredExceptionHandler(1, &Handler);
    }
    DebugOutput(const DebugOutput&) = delete;
    DebugOutput& operator=(const DebugOutput&) = delete;
    ~DebugOutput()
    {
        RemoveVectoredExceptionHandler(handler_);
        current = nullptr;
    }

    bool Contains(const std::wstring& text) const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::wstring& line) { return line.find(text) != std::wstring::npos; });
    }

    std::wstring All() const
    {
        std::lock_guard<std::mutex> lock(mutex_);
        std::wstring all;
        for (const std::wstring& line : lines_)
            all += line;
        return all;
    }

private:
    static constexpr DWORD kPrint = 0x40010006;      // DBG_PRINTEXCEPTION_C
    static constexpr DWORD kPrintWide = 0x4001000A;  // DBG_PRINTEXCEPTION_WIDE_C

    static LONG CALLBACK Handler(EXCEPTION_POINTERS* info)
    {
        const EXCEPTION_RECORD* record = info->ExceptionRecord;
        DebugOutput* self = current;
        if (!self || record->NumberParameters < 2) return EXCEPTION_CONTINUE_SEARCH;
        std::wstring line;
        if (record->ExceptionCode == kPrintWide) {
            line = reinterpret_cast<const wchar_t*>(record->ExceptionInformation[1]);
        } else if (record->ExceptionCode == kPrint) {
            const char* text = reinterpret_cast<const char*>(record->ExceptionInformation[1]);
            const int n = MultiByteToWideChar(CP_ACP, 0, text, -1, nullptr, 0);
            if (n > 0) {
                line.resize(n);
                MultiByteToWideChar(CP_ACP, 0, text, -1, &line[0], n);
                line.resize(n - 1);
            }
        } else {
            return EXCEPTION_CONTINUE_SEARCH;
        }
        std::lock_guard<std::mutex> lock(self->mutex_);
        self->lines_.push_back(line);
        return EXCEPTION_CONTINUE_SEARCH;
    }

    static inline std::atomic<DebugOutput*> current{nullptr};
    void* handler_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<std::wstring> lines_;
};

constexpr UINT kThrowStd = WM_APP + 0x11;
constexpr UINT kThrowOther = WM_APP + 0x12;
constexpr UINT kPing = WM_APP + 0x13;
constexpr UINT kQuit = WM_APP + 0x14;

class ThrowingWnd : public CWnd {
protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override
    {
        switch (msg) {
            case kThrowStd:
                throw std::runtime_error("volume out of range");
            case kThrowOther:
                throw 42;
            case kPing:
                return 42;
        }
        return Default();
    }
};

TEST(ExceptionReport, AWindowProcedureReportsTheExceptionAndCarriesOn)
{
    DebugOutput output;
    ThrowingWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, CWnd::RegisterWndClass(0), L"throwing", WS_POPUP, 0, 0, 20, 20, nullptr, nullptr));
    EXPECT_EQ(wnd.SendMessage(kThrowStd), 0);
    EXPECT_EQ(wnd.SendMessage(kThrowOther), 0);
    EXPECT_EQ(wnd.SendMessage(kPing), 42);
    EXPECT_TRUE(output.Contains(L"window message 0x8011: volume out of range")) << output.All();
    EXPECT_TRUE(output.Contains(L"window message 0x8012: unknown exception")) << output.All();
    wnd.DestroyWindow();
}

class ThrowingThread : public CWinThread {
public:
    void OnThreadMessage(UINT msg, WPARAM, LPARAM) override
    {
        if (msg == kThrowStd) throw std::runtime_error("bad payload");
        if (msg == kQuit) PostQuitMessage(0);
    }
};

TEST(ExceptionReport, AThreadMessageHandlerReportsTheExceptionAndCarriesOn)
{
    DebugOutput output;
    ThrowingThread* thread = AfxBeginThread<ThrowingThread>();
    ASSERT_TRUE(thread);
    thread->autoDelete_ = false;
    ASSERT_TRUE(thread->PostThreadMessage(kThrowStd, 0, 0));
    ASSERT_TRUE(thread->PostThreadMessage(kQuit, 0, 0));
    EXPECT_EQ(WaitForSingleObject(thread->ThreadHandle(), 20000), WAIT_OBJECT_0);  // still ran the quit
    delete thread;
    EXPECT_TRUE(output.Contains(L"thread message 0x8011: bad payload")) << output.All();
}

}  // namespace
