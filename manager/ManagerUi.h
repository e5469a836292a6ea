#pragma once
// What the manager thread needs from the manager window's side: the window itself and
// the rows and tabs the model changes. The manager window's folder implements it; the
// application hands it to the thread when it makes the thread. Manager thread only.
#include "manager/model/UndoStep.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class CMngrThr;

class ManagerUi {
public:
    virtual ~ManagerUi() = default;

    // Whether the manager window exists.
    virtual bool HasWindow() const = 0;
    // Creates the manager window for this thread, or brings the existing one to the
    // foreground. True when it was created now.
    virtual bool ShowWindow(CMngrThr& thread) = 0;
    // Destroys the manager window if there is one.
    virtual void DestroyWindow() = 0;

    // Only while the window exists: redraw every shown row of this item; the list now
    // holds count entries; a list was created.
    virtual void RedrawItemRows(int32_t itemId) = 0;
    virtual void RefreshListView(uint32_t listId, size_t count) = 0;
    virtual void AddListTab(uint32_t listId, const std::wstring& name) = 0;

    // Only while the window exists; nothing by default. An add is in, and it left out
    // this many entries of playlist files as on the web (0: none).
    virtual void ShowRemoteLeftOut(size_t count) {}
    // Writing a list to the file at path failed with the system's error code.
    virtual void ShowSaveFailed(const std::wstring& path, uint32_t error) {}
    // Whether the player plays.
    virtual void ShowPlaying(bool playing) {}
    // The adds under way: done of total files applied (total 0: not known yet); adding
    // false: none is under way any more.
    virtual void ShowAddProgress(bool adding, size_t done, size_t total) {}
    // Undo and redo: the tabs in order with their names (false: none); the shown list
    // and its selected entries; after a step, the tabs become these and the view
    // shows the list (0: the shown one) with its entries selected.
    virtual bool ListTabs(std::vector<ListHeader>& tabs) const { return false; }
    virtual void CaptureView(ViewState& view) const {}
    virtual void ShowRestored(const std::vector<ListHeader>& tabs, const ViewState& view) {}
};
