// Nine bookmarks inside the current item and the loop between two neighbouring ones.
// They belong to the item (the item clock forgets them with it); this file runs the
// commands, seeks and shows the messages.
#include "player/MainFrame.h"

#include "settings/Strings.h"
#include "engine/PlayEngine.h"
#include "res/resource.h"

#include <cwchar>

bool CMainFrame::JumpToBookmark(int n)
{
    const int64_t mark = clock_.Bookmark(n);
    if (!engine_ || FAILED(engine_->SetPosition(mark))) return false;
    clock_.SetPosition(mark);
    painter_.DropTextImage();
    UpdateTimes();
    return true;
}

void CMainFrame::OnSetBookmark(UINT id)
{
    const int n = static_cast<int>(id - ID_SET_BOOKMARK1) + 1;
    if (!clock_.SetBookmark(n)) return;
    ShowMessage(FormatResString(IDS_SET_MARK, n), true);
}

void CMainFrame::OnGotoBookmark(UINT id)
{
    const int n = static_cast<int>(id - ID_GOTO_BOOKMARK1) + 1;
    if (!clock_.HasBookmark(n)) return;
    JumpToBookmark(n);
    ShowMessage(FormatResString(IDS_MARK, n), true);
}

void CMainFrame::OnLoopMarks(UINT id)
{
    const int n = static_cast<int>(id - ID_LOOP_MARKS1) + 1;
    if (!clock_.StartLoop(n)) return;
    JumpToBookmark(n);
    ShowMessage(FormatResString(IDS_LOOP, n), true);
}

void CMainFrame::OnClearLoop(UINT)
{
    if (!clock_.ClearLoop()) return;
    ShowMessage(LoadResString(IDS_CLEAR_LOOP), true);
}

void CMainFrame::OnUpdateGotoBookmark(CCmdUI& ui)
{
    ui.Enable(clock_.HasBookmark(static_cast<int>(ui.id_ - ID_GOTO_BOOKMARK1) + 1));
}

void CMainFrame::OnUpdateLoopMarks(CCmdUI& ui)
{
    ui.Enable(clock_.CanLoop(static_cast<int>(ui.id_ - ID_LOOP_MARKS1) + 1));
}

void CMainFrame::OnUpdateClearLoop(CCmdUI& ui)
{
    ui.Enable(clock_.LoopIndex() != 0);
}
