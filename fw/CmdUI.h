#pragma once
// Commands: an id, one handler and one update rule, kept together in one table per
// window, like
//     static const CommandEntry<CMainFrame> table[] = {
//         {ID_PLAY, ID_PLAY, &CMainFrame::OnPlay, &CMainFrame::OnUpdateHasGraph},
//     };
// RouteCommand asks the update rule first: a command whose rule disables it is
// dropped without effect.
#include <windows.h>

#include <cstddef>
#include <string>
#include <utility>

class CCmdUI {
public:
    explicit CCmdUI(UINT id, HMENU menu = nullptr, UINT index = 0) : id_(id), menu_(menu), index_(index) {}

    void Enable(bool on = true) { enabled_ = on; }
    // 0 clear, 1 checked.
    void SetCheck(int check = 1) { check_ = check; }
    // The menu item's text; left as it is unless set.
    void SetText(std::wstring text)
    {
        text_ = std::move(text);
        hasText_ = true;
    }

    bool IsEnabled() const { return enabled_; }
    int Check() const { return check_; }
    // Applies the outcome to the menu item this object stands for.
    void ApplyToMenu() const;

    const UINT id_;

private:
    HMENU menu_;
    UINT index_;
    bool enabled_ = true;
    int check_ = -1;  // -1: leave as it is
    std::wstring text_;
    bool hasText_ = false;
};

template <class T>
struct CommandEntry {
    UINT first;
    UINT last;
    void (T::*run)(UINT id);
    void (T::*update)(CCmdUI& ui);  // null: always enabled
};

// Runs (ui null) or updates (ui set) command id from the table. False when the table
// does not know the id.
template <class T, size_t N>
bool RouteCommand(T* self, const CommandEntry<T> (&table)[N], UINT id, CCmdUI* ui)
{
    for (const CommandEntry<T>& e : table) {
        if (id < e.first || id > e.last) continue;
        if (ui) {
            if (e.update) (self->*e.update)(*ui);
            return true;
        }
        if (e.update) {
            CCmdUI probe(id);
            (self->*e.update)(probe);
            if (!probe.IsEnabled()) return true;
        }
        if (e.run) (self->*e.run)(id);
        return true;
    }
    return false;
}
