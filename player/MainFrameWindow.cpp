// The player window's behaviour: normal and transient mode, fading in and out, the
// cursor rule, the buttons, the seek ring and dragging.
#include "player/MainFrame.h"

#include "engine/PlayEngine.h"
#include "player/PuckGeometry.h"
#include "res/resource.h"

bool CMainFrame::TransientMode() const
{
    return videoWnd_ != nullptr || managerOpen_;
}

void CMainFrame::SwitchStyle(bool taskbar)
{
    if (taskbarButton_ == taskbar) return;
    taskbarButton_ = taskbar;
    if (IsWindowVisible(hwnd_)) ShowWindow(hwnd_, SW_HIDE);
    LONG_PTR ex = GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    if (taskbar)
        ex = (ex & ~WS_EX_TOOLWINDOW) | WS_EX_APPWINDOW;
    else
        ex = (ex & ~WS_EX_APPWINDOW) | WS_EX_TOOLWINDOW;
    SetWindowLongPtrW(hwnd_, GWL_EXSTYLE, ex);
}

void CMainFrame::ApplyCursorRule()
{
    // The cursor is hidden only over full-screen video, never without a video window.
    const bool overFullScreenVideo = videoWnd_ && video_.fullScreen;
    if (shown_ != cursorShown_ && (shown_ || (overFullScreenVideo && !contextMenuOpen_))) {
        cursorShown_ = shown_;
        ShowCursor(shown_ ? TRUE : FALSE);
    }
}

void CMainFrame::StartFadeOut()
{
    shown_ = false;
    const Fade previous = fade_;
    fade_ = Fade::Out;
    if (previous == Fade::None) {
        SendMessage(WM_CANCELMODE);
        animStep_ = kFadeOutFirstStep;
        RedrawPuck();
        SetTimer(hwnd_, kFadeTimer, kFadeTickMs, nullptr);
    }
}

void CMainFrame::UpdateVisibility(bool force)
{
    if (Exiting()) return;  // the program is ending: no show or hide turns that back
    const bool transient = TransientMode();
    if (transient && !force && !ShowControl()) {
        if (!shown_ || GetKeyState(VK_SHIFT) < 0) return;
        StartFadeOut();
        ApplyCursorRule();
        return;
    }

    HWND band;
    RECT r;
    if (transient) {
        band = HWND_TOPMOST;
        if (shown_) {
            SwitchStyle(false);
            SetWindowPos(hwnd_, HWND_TOPMOST, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE);
            return;
        }
        shown_ = true;
        POINT cursor{};
        GetCursorPos(&cursor);
        // Sized for the monitor it appears on.
        ApplyDpi(DpiNearPoint(cursor));
        const int size = painter_.Size();
        r = {cursor.x - size / 2, cursor.y - size / 2, cursor.x - size / 2 + size, cursor.y - size / 2 + size};
        MoveIntoArea(r, WorkAreaNearPoint(cursor));
        SwitchStyle(false);
    } else {
        band = settings_.mainOnTop ? HWND_TOPMOST : HWND_NOTOPMOST;
        if (shown_) {
            SwitchStyle(true);
            SetWindowPos(hwnd_, band, 0, 0, 0, 0, SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE);
            return;
        }
        shown_ = true;
        ApplyDpi(DpiNearPoint(settings_.mainPos));
        const int size = painter_.Size();
        r = {settings_.mainPos.x, settings_.mainPos.y, settings_.mainPos.x + size, settings_.mainPos.y + size};
        MoveIntoArea(r, WorkAreaNearWindow(hwnd_));
        SwitchStyle(true);
    }
    SetForegroundWindow(hwnd_);

    SetWindowPos(hwnd_, band, r.left, r.top, 0, 0, SWP_NOSIZE);
    const Fade previous = fade_;
    fade_ = Fade::In;
    if (previous == Fade::None) {
        animStep_ = kFadeInFirstStep;
        RedrawPuck();
        SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                     SWP_SHOWWINDOW | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE);
        SetTimer(hwnd_, kFadeTimer, kFadeTickMs, nullptr);
    }
    ApplyCursorRule();
}

void CMainFrame::HideIfTransient()
{
    if (!shown_ || ShowControl() || !TransientMode() || Exiting()) return;
    StartFadeOut();
    ApplyCursorRule();
}

void CMainFrame::OnFadeTimer()
{
    if (fade_ == Fade::In) {
        if (++animStep_ >= kOpaqueStep) {
            animStep_ = kOpaqueStep;
            KillTimer(hwnd_, kFadeTimer);
            fade_ = Fade::None;
        }
        RedrawPuck();
        return;
    }
    if (--animStep_ > 0) {
        RedrawPuck();
        return;
    }
    animStep_ = 0;
    KillTimer(hwnd_, kFadeTimer);
    ShowWindow(hwnd_, SW_HIDE);
    if (Exiting()) {
        DestroyWindow();
    } else {
        fade_ = Fade::None;
    }
}

PuckFrame CMainFrame::MakeFrame() const
{
    PuckFrame f;
    f.animating = fade_ != Fade::None;
    f.step = animStep_;
    f.hasItem = current_ != nullptr;
    f.duration = current_ ? clock_.Duration() : 0;
    // The ring moves with the time line, once a second, and the picture with them; a
    // ring the user drags follows the pointer.
    f.elapsed = ringDragging_ || f.duration <= 0 ? clock_.Elapsed() : clock_.ShownElapsed();
    f.elapsedSeconds = clock_.ElapsedSeconds();
    f.remainingSeconds = clock_.ShownRemainingSeconds();
    f.running = engine_ && engine_->GetState() == CPlayEngine::STATE_RUNNING;
    f.repeat = settings_.repeat;
    f.shuffle = ShuffleOn();
    f.regions = hotRegions_;
    f.focused = GetFocus() == hwnd_ ? focusedRegion_ : 0;
    return f;
}

void CMainFrame::RedrawPuck()
{
    // Hidden or minimised, nothing is drawn; the first redraw after that shows what
    // changed meanwhile.
    if (!shown_ && fade_ == Fade::None) return;
    if (IsIconic(hwnd_)) return;
    painter_.Redraw(hwnd_, MakeFrame());
}

void CMainFrame::SeekToRingPoint(POINT pt)
{
    if (SeekToFraction(RingFraction(pt, painter_.Dpi()))) RedrawPuck();
}

void CMainFrame::OnLButtonDown(POINT pt)
{
    for (HotRegion& region : hotRegions_) {
        if (OnButton(region.rect, pt, painter_.Dpi())) {
            pressed_ = &region;
            region.pressed = true;
            SetCapture(hwnd_);
            painter_.DropButtonImage();
            RedrawPuck();
            return;
        }
    }
    if (OnSeekRing(pt, painter_.Dpi())) {
        ringDragging_ = true;
        lastRingPoint_ = pt;
        SetCapture(hwnd_);
        SeekToRingPoint(pt);
        return;
    }
    SendMessage(WM_SYSCOMMAND, 0xF012);  // move with the caption's hit test
}

void CMainFrame::OnMouseMove(POINT pt)
{
    if (pressed_) {
        bool inside = OnButton(pressed_->rect, pt, painter_.Dpi());
        if (inside != pressed_->pressed) {
            pressed_->pressed = inside;
            painter_.DropButtonImage();
            RedrawPuck();
        }
    }
    if (ringDragging_ && (pt.x != lastRingPoint_.x || pt.y != lastRingPoint_.y)) {
        lastRingPoint_ = pt;
        SeekToRingPoint(pt);
    }
}

void CMainFrame::OnLButtonUp(POINT)
{
    if (pressed_) {
        HotRegion* region = pressed_;
        pressed_ = nullptr;
        ReleaseCapture();
        if (region->pressed) {
            region->pressed = false;
            painter_.DropButtonImage();
            RedrawPuck();
            RunHotRegion(region->id);
        }
    }
    if (ringDragging_) {
        ReleaseCapture();
        ringDragging_ = false;
    }
}

void CMainFrame::CancelMouseTracking()
{
    ringDragging_ = false;
    if (!pressed_) return;
    HotRegion* region = pressed_;
    pressed_ = nullptr;
    if (region->pressed) {
        region->pressed = false;
        painter_.DropButtonImage();
        RedrawPuck();
    }
}

void CMainFrame::OnMButtonUp()
{
    if (TransientMode()) OnShowControl(0);
}

void CMainFrame::OnActivate(UINT state, HWND)
{
    if (state != WA_INACTIVE) return;
    DWORD pid = 0;
    GetWindowThreadProcessId(GetForegroundWindow(), &pid);
    if (pid == GetCurrentProcessId()) return;
    HideIfTransient();
}

void CMainFrame::OnExitSizeMove()
{
    if (ShowControl() || !TransientMode()) {
        RECT r;
        GetWindowRect(hwnd_, &r);
        settings_.mainPos = {r.left, r.top};
    }
}

void CMainFrame::OnDoubleClick()
{
    if (painter_.EndMessage()) {
        RedrawPuck();
    } else if (current_) {
        ShowMessage(current_->title, false);
    }
}
