#pragma once
// A snapshot of item-list rows flying into the queue's tab, as feedback when rows are
// queued or a list is copied into the queue to play. A borderless layered window that
// neither takes the focus nor the mouse moves and shrinks in ten steps of 20 ms, then
// destroys itself; the object deletes itself and its snapshot afterwards. Several may
// fly at once. Manager thread only.
#include "fw/GdiHolders.h"
#include "fw/Wnd.h"

class CAniWnd : public CWnd {
public:
    static constexpr int kSteps = 10;

    // src: where the snapshot starts, dst: where it ends, both in screen coordinates;
    // the snapshot is as large as src.
    CAniWnd(const RECT& src, const RECT& dst, GdiObject<HBITMAP> snapshot);

    // Creates and shows the window owned by owner and draws step 1. False when the
    // window could not be made: nothing is shown and the caller still owns the object.
    bool StartAnimation(HWND owner);

    // Where step n (1 to kSteps) shows the picture: each edge moves n tenths of the way
    // from src to dst (integer arithmetic, truncating toward zero), and the picture
    // never grows beyond the snapshot's size.
    static RECT StepRect(const RECT& src, const RECT& dst, int step);

    int Step() const { return step_; }

protected:
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    static constexpr UINT_PTR kTimerId = 168;

    void DrawStep();
    void OnTimer();

    RECT srcRect_;
    RECT dstRect_;
    GdiObject<HBITMAP> snapshot_;
    int step_ = 1;
};
