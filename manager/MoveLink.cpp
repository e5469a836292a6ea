#include "manager/MoveLink.h"

#include <atomic>
#include <mutex>

namespace {

std::atomic<MoveLink*> current{nullptr};
std::mutex lock;

}  // namespace

void InstallMoveLink(std::unique_ptr<MoveLink> link)
{
    std::lock_guard<std::mutex> guard(lock);
    std::unique_ptr<MoveLink> previous(current.exchange(link.release()));
}

bool UpdateMoveLink(int32_t x, int32_t y)
{
    std::lock_guard<std::mutex> guard(lock);
    MoveLink* link = current.load();
    if (!link) return false;
    link->x = x;
    link->y = y;
    return true;
}

bool ReadMoveLink(MoveLink& out)
{
    std::lock_guard<std::mutex> guard(lock);
    MoveLink* link = current.load();
    if (!link) return false;
    out = *link;
    return true;
}

std::unique_ptr<MoveLink> TakeMoveLink()
{
    std::lock_guard<std::mutex> guard(lock);
    return std::unique_ptr<MoveLink>(current.exchange(nullptr));
}
