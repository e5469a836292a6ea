// The manager window's commands with their enabling and check-mark rules: switching to
// the player, Exit, the clipboard commands, and the playback commands it forwards to the
// player window. The file dialogs' commands are in MngrFrmFiles.cpp.
#include "managerui/MngrFrm.h"

#include "manager/MngrThr.h"
#include "manager/Protocol.h"
#include "manager/SharedState.h"
#include "manager/model/PlayModel.h"
#include "player/AppServices.h"
#include "res/resource.h"
#include "settings/Strings.h"

#include <commctrl.h>

#include <cwchar>
#include <string>
#include <vector>

struct CMngrFrm::CommandTable {
    static const CommandEntry<CMngrFrm> entries[];
};

const CommandEntry<CMngrFrm> CMngrFrm::CommandTable::entries[] = {
    {ID_FILE_OPEN, ID_FILE_OPEN, &CMngrFrm::OnAddFiles, nullptr},
    {ID_FILE_ADD_FOLDER, ID_FILE_ADD_FOLDER, &CMngrFrm::OnAddFolder, nullptr},
    {ID_FILE_SAVE_PLAYLIST, ID_TAB_SAVE_PLAYLIST, &CMngrFrm::OnSavePlaylist, nullptr},
    {ID_SWITCH_PLAYLIST, ID_SWITCH_PLAYLIST, &CMngrFrm::OnSwitchToPlayer, nullptr},
    {ID_APP_EXIT_PLAYER, ID_APP_EXIT_PLAYER, &CMngrFrm::OnExit, nullptr},
    {ID_PREFERENCES, ID_PREFERENCES, &CMngrFrm::OnPreferences, nullptr},
    {ID_APP_ABOUT, ID_APP_ABOUT, &CMngrFrm::OnPreferences, nullptr},
    {ID_EDIT_COPY, ID_EDIT_COPY, &CMngrFrm::OnCopy, &CMngrFrm::OnUpdateHasSelection},
    {ID_EDIT_CUT, ID_EDIT_CUT, &CMngrFrm::OnCut, &CMngrFrm::OnUpdateHasSelection},
    {ID_EDIT_PASTE, ID_EDIT_PASTE, &CMngrFrm::OnPaste, &CMngrFrm::OnUpdatePaste},
    {ID_EDIT_FIND, ID_EDIT_FIND, &CMngrFrm::OnFind, nullptr},
    {ID_EDIT_UNDO, ID_EDIT_REDO, &CMngrFrm::OnUndo, &CMngrFrm::OnUpdateUndo},
    {ID_SHOW_CONTROL, ID_SHOW_CONTROL, &CMngrFrm::OnShowControl, &CMngrFrm::OnUpdateShowControl},
    {ID_PLAY_STOP, ID_PLAY_STOP, &CMngrFrm::OnForwardWhenCurrent, &CMngrFrm::OnUpdateHasCurrent},
    {ID_PLAY_NEXT, ID_PLAY_PREVIOUS, &CMngrFrm::OnForwardWhenCurrent, &CMngrFrm::OnUpdateHasCurrent},
    {ID_REPEAT_CYCLE, ID_REPEAT_OFF, &CMngrFrm::OnForward, &CMngrFrm::OnUpdateRepeat},
    {ID_SHUFFLE, ID_SHUFFLE, &CMngrFrm::OnForward, &CMngrFrm::OnUpdateShuffle},
    {ID_HELP_WEBSITE, ID_HELP_WEBSITE, &CMngrFrm::OnWebsite, nullptr},
};

bool CMngrFrm::OnCmdMsg(UINT id, CCmdUI* ui)
{
    return view_.OnCmdMsg(id, ui) || tabs_.OnCmdMsg(id, ui) || RouteCommand(this, CommandTable::entries, id, ui);
}

void CMngrFrm::OnWebsite(UINT)
{
    if (app_) app_->OpenWebsite();
}

void CMngrFrm::OpenFileLocation(const std::wstring& path)
{
    if (app_) app_->OpenFileLocation(path);
}

void CMngrFrm::RunCommand(UINT id)
{
    ExecuteCommand(id);
}

void CMngrFrm::ForwardToPlayer(UINT id) const
{
    if (HWND player = thread_.PlayerWindow()) ::PostMessageW(player, WM_COMMAND, MAKEWPARAM(id, 1), 0);
}

void CMngrFrm::OnSwitchToPlayer(UINT)
{
    PostAppMsg<ToPlayer::ManagerState>(thread_.PlayerWindow(), 2);
    DestroyWindow();
}

void CMngrFrm::OnExit(UINT)
{
    PostMessage(WM_CLOSE);
}

void CMngrFrm::OnPreferences(UINT id)
{
    if (app_) app_->ShowPreferences(hwnd_, id == ID_APP_ABOUT ? 2 : 0);
}

void CMngrFrm::OnShowControl(UINT)
{
    PostAppMsg<ToPlayer::ToggleControl>(thread_.PlayerWindow());
}

void CMngrFrm::OnForwardWhenCurrent(UINT id)
{
    if (thread_.Model().Active()) ForwardToPlayer(id);
}

void CMngrFrm::OnForward(UINT id)
{
    ForwardToPlayer(id);
}

void CMngrFrm::OnCopy(UINT)
{
    transfer_.Copy();
}

void CMngrFrm::OnCut(UINT)
{
    transfer_.Cut();
}

void CMngrFrm::OnPaste(UINT)
{
    transfer_.Paste();
}

// The player's flags are read without a lock: a stale value only shows a stale mark
// until the next update.
void CMngrFrm::OnUpdateShowControl(CCmdUI& ui)
{
    ui.SetCheck(thread_.Shared().showControl.load(std::memory_order_relaxed) ? 1 : 0);
}

void CMngrFrm::OnUpdateRepeat(CCmdUI& ui)
{
    const int repeat = thread_.Shared().repeat.load(std::memory_order_relaxed);
    switch (ui.id_) {
        case ID_REPEAT_CYCLE:
            ui.SetCheck(repeat > 1 ? 1 : 0);
            break;
        case ID_REPEAT_ONE:
            ui.SetCheck(repeat == 1 ? 1 : 0);
            break;
        default:
            ui.SetCheck(repeat == 0 ? 1 : 0);
            break;
    }
}

void CMngrFrm::OnUpdateShuffle(CCmdUI& ui)
{
    ui.SetCheck(thread_.Shared().shuffle.load(std::memory_order_relaxed) ? 1 : 0);
}

void CMngrFrm::OnUpdateHasCurrent(CCmdUI& ui)
{
    ui.Enable(thread_.Model().Active());
}

void CMngrFrm::OnUpdateHasSelection(CCmdUI& ui)
{
    ui.Enable(view_.hwnd_ && ListView_GetNextItem(view_.hwnd_, -1, LVNI_SELECTED) >= 0);
}

void CMngrFrm::OnUpdatePaste(CCmdUI& ui)
{
    ui.Enable(transfer_.CanPaste());
}

void CMngrFrm::OnUndo(UINT id)
{
    PlayModel& model = thread_.Model();
    if (id == ID_EDIT_UNDO)
        model.Undo();
    else
        model.Redo();
}

void CMngrFrm::OnUpdateUndo(CCmdUI& ui)
{
    const PlayModel& model = thread_.Model();
    const bool undo = ui.id_ == ID_EDIT_UNDO;
    const unsigned name = undo ? model.UndoName() : model.RedoName();
    ui.Enable(name != 0);
    if (name == 0) {
        ui.SetText(LoadResString(undo ? IDS_UNDO_NONE : IDS_REDO_NONE));
        return;
    }
    const std::wstring format = LoadResString(undo ? IDS_UNDO : IDS_REDO);
    const std::wstring step = LoadResString(name);
    std::vector<wchar_t> text(format.size() + step.size() + 1);
    swprintf(text.data(), text.size(), format.c_str(), step.c_str());
    ui.SetText(text.data());
}

void CMngrFrm::OnFind(UINT)
{
    if (!search_.hwnd_) return;
    if (!IsWindowVisible(search_.hwnd_)) {
        ::ShowWindow(search_.hwnd_, SW_SHOW);
        tabs_.Layout();
    }
    SetFocus(search_.hwnd_);
    search_.SetSel(0, -1);
}
