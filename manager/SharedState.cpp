#include "manager/SharedState.h"

void SharedState::InstallMoveLink(const MoveLink& link)
{
    std::lock_guard<std::mutex> guard(moveLock_);
    moveLink_ = std::make_unique<MoveLink>(link);
}

bool SharedState::UpdateMoveLink(int32_t x, int32_t y)
{
    std::lock_guard<std::mutex> guard(moveLock_);
    if (!moveLink_) return false;
    moveLink_->x = x;
    moveLink_->y = y;
    return true;
}

bool SharedState::ReadMoveLink(MoveLink& out) const
{
    std::lock_guard<std::mutex> guard(moveLock_);
    if (!moveLink_) return false;
    out = *moveLink_;
    return true;
}

bool SharedState::TakeMoveLink(MoveLink& out)
{
    std::lock_guard<std::mutex> guard(moveLock_);
    if (!moveLink_) return false;
    out = *moveLink_;
    moveLink_.reset();
    return true;
}
