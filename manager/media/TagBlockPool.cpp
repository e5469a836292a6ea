#include "manager/media/TagBlockPool.h"

std::unique_ptr<uint8_t[]> TagBlockPool::Take()
{
    if (buffers_.empty()) return std::unique_ptr<uint8_t[]>(new uint8_t[blockSize_]);
    std::unique_ptr<uint8_t[]> buffer = std::move(buffers_.back());
    buffers_.pop_back();
    return buffer;
}

void TagBlockPool::Give(std::unique_ptr<uint8_t[]> buffer)
{
    if (buffers_.size() < kept_) buffers_.push_back(std::move(buffer));
}
