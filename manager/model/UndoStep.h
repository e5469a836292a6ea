#pragma once
// What the undo history keeps of one change: the lists it touched as they were, and
// where the manager window stood. Manager thread only.
#include "manager/model/PlayEntry.h"

#include <cstdint>
#include <string>
#include <vector>

// A list as its tab shows it: its id and name.
struct ListHeader {
    uint32_t id = 0;
    std::wstring name;
};

// One list as it was: gone (existed false), or with its name, its tab's place and its
// entries (items, flags and order; their links are not kept, they are written anew).
struct ListSnapshot {
    uint32_t id = 0;
    bool existed = true;
    std::wstring name;
    int position = -1;  // index among the tabs; -1 when not known
    std::vector<PlayEntry> entries;
};

// The list the manager window shows and its selected entries, ascending.
struct ViewState {
    uint32_t shownList = 0;  // 0: no window
    std::vector<int32_t> selection;
};

// One step of the history: the string id of its command's name ("Delete"), and the
// state the lists go back to when it is taken.
struct UndoStep {
    unsigned name = 0;
    std::vector<ListSnapshot> lists;
    ViewState view;
};
