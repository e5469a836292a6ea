/*
 * Keeps two stacks of steps with the newest at the back; callers check CanUndo or CanRedo first,
 * because back() needs an element.
 */
#include "manager/model/UndoHistory.h"

#include <utility>

void UndoHistory::Record(UndoStep step)
{
    undo_.push_back(std::move(step));
    redo_.clear();
}

UndoStep UndoHistory::TakeUndo()
{
    UndoStep step = std::move(undo_.back());
    undo_.pop_back();
    return step;
}

UndoStep UndoHistory::TakeRedo()
{
    UndoStep step = std::move(redo_.back());
    redo_.pop_back();
    return step;
}

void UndoHistory::Clear()
{
    undo_.clear();
    redo_.clear();
}
