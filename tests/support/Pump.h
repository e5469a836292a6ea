#pragma once
// Pumping the test thread's messages, as a program's loop would, until something holds.
#include <windows.h>

#include <functional>

// Dispatches the thread's messages until done() holds or ms pass; returns done().
inline bool PumpUntil(const std::function<bool()>& done, DWORD ms = 20000)
{
    const ULONGLONG deadline = GetTickCount64() + ms;
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done()) return true;
        if (GetTickCount64() >= deadline) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
    }
}

// Dispatches the thread's messages for ms.
inline void PumpFor(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    PumpUntil([&] { return GetTickCount64() >= end; }, ms + 1000);
}
