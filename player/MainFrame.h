#pragma once
// The player window, the puck: the program's main window on the main thread.
#include "app/Settings.h"
#include "fw/FrameWnd.h"
#include "manager/AppMsg.h"

#include <atomic>
#include <memory>

class CMainFrame : public CFrameWnd {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Read by the manager thread when it chooses the next entry.
    bool ShuffleOn() const { return shuffle_.load(std::memory_order_relaxed); }
    int RepeatMode() const { return settings_.repeat; }
    bool ManagerOpen() const { return managerOpen_; }
    const NowPlaying* CurrentItem() const { return current_.get(); }

    bool OnCmdMsg(UINT id, CCmdUI* ui) override;

    static constexpr UINT_PTR kTrackTimer = 393;  // 100 ms position tracking

protected:
    BOOL PreCreateWindow(CREATESTRUCTW& cs) override;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override;

private:
    LRESULT OnCreate(CREATESTRUCTW* cs);
    void OnDestroy();
    void OnClose();
    void OnEndSession(bool ending);
    LRESULT OnAppMsg(WPARAM code, LPARAM lp);
    void OnPlayMsg(std::unique_ptr<NowPlaying> item);
    void OnManagerState(LPARAM state);

    void SaveSettings();
    // Posts to the manager thread; the payload is freed when the post fails.
    bool PostToManager(WPARAM code, LPARAM value);
    template <class T>
    bool PostToManager(WPARAM code, std::unique_ptr<T> payload);
    // Waits for the manager thread's end while still answering messages sent to this
    // thread, so a manager window that sends to the player meanwhile cannot deadlock.
    void WaitForManagerThread();

    PlayerSettings settings_;
    VideoSettings videoSettings_;
    std::atomic<bool> shuffle_{false};
    bool managerOpen_ = false;
    std::unique_ptr<NowPlaying> current_;
};

// The player window; set when it is created.
extern CMainFrame* MainFrame;
