#pragma once
// The quick-search box of the manager window: a one-line editor above the item list,
// hidden until Ctrl+F. The text filters the list as it is typed (its changes reach the
// window as EN_CHANGE); Esc ends the search, Enter and Down go to the list. The keys
// never reach the control. Manager thread only.
#include "fw/Edit.h"

// What the box needs from the manager window.
class SearchBoxHost {
public:
    virtual ~SearchBoxHost() = default;
    // Esc in the box: the search ends and the box goes away.
    virtual void EndSearch() = 0;
    // Enter or Down in the box: the focus goes to the list, the search stays.
    virtual void LeaveSearchBox() = 0;
};

class CSearchBox : public CEdit {
public:
    // Child id of the box in the tab control.
    static constexpr UINT kId = 0xE902;

    explicit CSearchBox(SearchBoxHost& host) : host_(host) {}
    ~CSearchBox() override { DestroyWindow(); }

    // Creates the box hidden, as a child of parent.
    bool Create(HWND parent);
    // The height the box takes above the list with its font.
    int Height() const;

    bool PreTranslateMessage(MSG* msg) override;

private:
    SearchBoxHost& host_;
};
