#pragma once
// The small editor that renames a playlist tab in place. Enter and Esc never reach the
// control: they are posted to the parent (the tab control) as ToTabs::EndLabelEdit,
// 1 to commit and 0 to cancel, so the parent ends the rename outside the editor's own
// key handling. Manager thread only.
#include "fw/Edit.h"
#include "fw/GdiHolders.h"

#include <string>

class CLabelEdit : public CEdit {
public:
    // Child id of the editor in the tab control.
    static constexpr UINT ControlId = 1010;
    // Characters a name may have.
    static constexpr int MaxChars = 39;

    // Creates the editor over rect of parent with the menu font, the text all selected
    // and the focus.
    bool Create(const RECT& rect, HWND parent, const std::wstring& text);
    // The window goes before the font it uses.
    ~CLabelEdit() override { DestroyWindow(); }

    bool PreTranslateMessage(MSG* msg) override;

    // For an editor whose own message handling is under way (it is losing the focus):
    // hides it now and lets a posted close destroy the window, which then deletes this
    // object.
    void DestroyLater();

private:
    GdiObject<HFONT> font_;
};
