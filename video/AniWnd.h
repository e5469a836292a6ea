#pragma once
// A snapshot of some rows of the manager's item list flying to the queue's tab, as
// feedback when items are queued: a borderless layered popup that moves and shrinks in
// ten steps of 20 ms, destroys itself and then deletes itself with its snapshot. Several
// may fly at once. Manager thread (the thread of its owner window).
#include "fw/GdiHolders.h"
#include "fw/Wnd.h"

#include <windows.h>

class CAniWnd : public CWnd {
public:
    static constexpr UINT_PTR kStepTimer = 168;
    static constexpr UINT kStepInterval = 20;  // ms
    static constexpr int kSteps = 10;

    // srcRect: the rows' rectangle, where the snapshot starts; dstRect: the tab's
    // rectangle, where it ends; both in screen coordinates. The snapshot is the picture
    // of the rows, as large as srcRect; the window list's background colour
    // (COLOR_WINDOW) in it is transparent.
    CAniWnd(const RECT& srcRect, const RECT& dstRect, GdiObject<HBITMAP> snapshot);

    // Creates the window owned by owner, shows it without activating it at step 1 and
    // starts the steps. From then on the object deletes itself when its window is gone.
    // False when the window cannot be created: nothing is shown and the caller still
    // owns the object.
    bool StartAnimation(HWND owner);

    // The window's rectangle at step n of 10: every edge moves n tenths of the way
    // from srcRect to dstRect (integer arithmetic, truncated toward zero); the size is
    // then cut to the snapshot's, so the picture never grows and is never scaled.
    static RECT StepRect(const RECT& srcRect, const RECT& dstRect, int n);

    int Step() const { return step_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    void DrawStep(int n);
    void OnStepTimer();

    RECT srcRect_;
    RECT dstRect_;
    GdiObject<HBITMAP> snapshot_;
    int step_ = 1;
};
