#pragma once
// The steps that Undo and Redo take back, in memory for the life of the model. A new
// change clears the steps to redo. Manager thread only.
#include "manager/model/UndoStep.h"

#include <cstdint>
#include <vector>

class UndoHistory {
public:
    // A change is about to be made: its step goes on the undo side and redo is cleared.
    void Record(UndoStep step);
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The string id of the name of the step Undo (Redo) would take; 0 when none.
    unsigned UndoName() const { return undo_.empty() ? 0 : undo_.back().name; }
    unsigned RedoName() const { return redo_.empty() ? 0 : redo_.back().name; }
    // Takes the last step of a side; the side must not be empty.
    UndoStep TakeUndo();
    UndoStep TakeRedo();
    // Puts a step on a side without touching the other.
    void PushUndo(UndoStep step) { undo_.push_back(std::move(step)); }
    void PushRedo(UndoStep step) { redo_.push_back(std::move(step)); }
    void Clear();

private:
    std::vector<UndoStep> undo_;
    std::vector<UndoStep> redo_;
};
