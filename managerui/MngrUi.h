#pragma once
// The manager window's side of the manager thread: creates, raises and destroys the
// manager window and passes the model's changes on to it. Manager thread only.
#include "manager/ManagerUi.h"
#include "managerui/MngrFrm.h"
#include "managerui/TaskbarList.h"

class AppServices;

class CMngrUi : public ManagerUi {
public:
    // app: the application's shell services for the window's commands; null in tests.
    // taskbar: makes the taskbar list for the window's taskbar button; empty: none.
    explicit CMngrUi(AppServices* app = nullptr, TaskbarListFactory taskbar = {})
        : app_(app), taskbar_(std::move(taskbar))
    {
    }

    bool HasWindow() const override { return slot_.frame != nullptr; }
    bool ShowWindow(CMngrThr& thread) override;
    void DestroyWindow() override;
    void RedrawItemRows(int32_t itemId) override;
    void RefreshListView(uint32_t listId, size_t count) override;
    void AddListTab(uint32_t listId, const std::wstring& name) override;
    void ShowRemoteLeftOut(size_t count) override;
    void ShowSaveFailed(const std::wstring& path, uint32_t error) override;
    void ShowPlaying(bool playing) override;
    void ShowAddProgress(bool adding, size_t done, size_t total) override;
    bool ListTabs(std::vector<ListHeader>& tabs) const override;
    void CaptureView(ViewState& view) const override;
    void ShowRestored(const std::vector<ListHeader>& tabs, const ViewState& view) override;

    CMngrFrm* Frame() const { return slot_.frame; }

private:
    AppServices* app_;
    TaskbarListFactory taskbar_;
    MngrFrmSlot slot_;
};
