#pragma once
// What the playlist model needs from the outside: the player and the manager window.
// The manager thread implements it; tests fake it. Called in the manager thread only.
#include "manager/model/NowPlaying.h"
#include "manager/model/UndoStep.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ModelHost {
public:
    virtual ~ModelHost() = default;

    // Posts APPMSG_PLAY to the player with the record, or with 0 when item is null
    // (nothing is left to play). The player owns the record after a successful post.
    virtual void PostPlay(std::unique_ptr<NowPlaying> item) = 0;
    // Posts the player's Stop command (WM_COMMAND ID_PLAYER_STOP, 1 in the high word).
    virtual void PostStop() = 0;
    // The player's shuffle flag, read directly.
    virtual bool ShuffleOn() const = 0;

    // Whether the manager window exists. The three calls below come only while it does.
    virtual bool HasManagerWindow() const = 0;
    // Redraws every shown row whose entry's item has this id.
    virtual void RedrawItemRows(int32_t itemId) = 0;
    // The list now holds count entries: when it is the shown list, set its row count
    // without scrolling and forget the last sort key.
    virtual void RefreshListView(uint32_t listId, size_t count) = 0;
    // A list was created: add a tab for it.
    virtual void AddListTab(uint32_t listId, const std::wstring& name) = 0;
    // A list was deleted (with or without a manager window): work queued for it, such
    // as the rest of an add, has nowhere to go.
    virtual void ListDeleted(uint32_t listId) {}

    // Undo and redo; nothing without a manager window. The tabs in their order with
    // their names; false when there is no window.
    virtual bool ListTabs(std::vector<ListHeader>& tabs) const { return false; }
    // The list the window shows and its selected entries.
    virtual void CaptureView(ViewState& view) const {}
    // After an undo or a redo: the tabs become these, in this order with these names,
    // and the window shows the view's list (0: the one it shows) with its entries
    // selected.
    virtual void ShowRestored(const std::vector<ListHeader>& tabs, const ViewState& view) {}
};
