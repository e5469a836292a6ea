// Nine bookmarks inside the current item and the loop between two neighbouring ones.
// They belong to the item: TakeItem and CloseMedia forget them.
#include "player/MainFrame.h"

#include "settings/Strings.h"
#include "engine/PlayEngine.h"
#include "res/resource.h"

#include <cwchar>


bool CMainFrame::JumpToBookmark(int n)
{
    if (!engine_ || FAILED(engine_->SetPosition(bookmarks_[n]))) return false;
    position_ = bookmarks_[n];
    painter_.DropTextImage();
    UpdateTimes();
    return true;
}

void CMainFrame::OnSetBookmark(UINT id)
{
    const int n = static_cast<int>(id - ID_SET_BOOKMARK1) + 1;
    if (position_ == 0) return;  // 0 means "not set"
    bookmarks_[n] = position_;
    ShowMessage(FormatResString(IDS_SET_MARK, n), true);
}

void CMainFrame::OnGotoBookmark(UINT id)
{
    const int n = static_cast<int>(id - ID_GOTO_BOOKMARK1) + 1;
    if (bookmarks_[n] == 0) return;
    JumpToBookmark(n);
    ShowMessage(FormatResString(IDS_MARK, n), true);
}

void CMainFrame::OnLoopMarks(UINT id)
{
    const int n = static_cast<int>(id - ID_LOOP_MARKS1) + 1;
    if (bookmarks_[n] == 0 || bookmarks_[n + 1] == 0) return;
    loopIndex_ = n;
    UpdateStopPosition();
    JumpToBookmark(n);
    ShowMessage(FormatResString(IDS_LOOP, n), true);
}

void CMainFrame::OnClearLoop(UINT)
{
    if (loopIndex_ == 0) return;
    loopIndex_ = 0;
    UpdateStopPosition();
    ShowMessage(LoadResString(IDS_CLEAR_LOOP), true);
}

void CMainFrame::OnUpdateGotoBookmark(CCmdUI& ui)
{
    ui.Enable(bookmarks_[ui.m_nID - ID_GOTO_BOOKMARK1 + 1] != 0);
}

void CMainFrame::OnUpdateLoopMarks(CCmdUI& ui)
{
    const UINT n = ui.m_nID - ID_LOOP_MARKS1 + 1;
    ui.Enable(bookmarks_[n] != 0 && bookmarks_[n + 1] != 0);
}

void CMainFrame::OnUpdateClearLoop(CCmdUI& ui)
{
    ui.Enable(loopIndex_ != 0);
}
