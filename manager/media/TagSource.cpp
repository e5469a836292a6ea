#include "manager/media/TagSource.h"

#include <algorithm>

namespace {
// Handed out for empty ranges, which are never read through.
const uint8_t kNothing = 0;
}  // namespace

TagSource::TagSource(TagFileBytes& file, size_t blockSize) : file_(file), blockSize_(blockSize ? blockSize : 1) {}

TagSource::TagSource(TagFileBytes& file, TagBlockPool& pool)
    : file_(file), pool_(&pool), blockSize_(pool.blockSize() ? pool.blockSize() : 1)
{
}

TagSource::~TagSource()
{
    for (Block& b : blocks_) {
        if (b.pooled) pool_->Give(std::move(b.bytes));
    }
}

bool TagSource::Length(uint64_t& length)
{
    if (!lengthKnown_ && !lengthAsked_) {
        lengthAsked_ = true;
        lengthKnown_ = file_.Length(length_);
    }
    length = length_;
    return lengthKnown_;
}

const uint8_t* TagSource::Find(uint64_t offset, size_t size) const
{
    for (const Block& b : blocks_) {
        if (offset >= b.start && offset - b.start <= b.size && size <= b.size - (offset - b.start))
            return b.bytes.get() + (offset - b.start);
    }
    return nullptr;
}

const uint8_t* TagSource::Get(uint64_t offset, size_t size)
{
    if (const uint8_t* p = Find(offset, size)) return size ? p : &kNothing;
    if (lengthKnown_ && (offset > length_ || size > length_ - offset)) return nullptr;
    // An empty range is in the file when the byte before it is. Whether the length is
    // known yet must not decide it, or the block size would change what is read.
    if (size == 0) return offset == 0 || Get(offset - 1, 1) ? &kNothing : nullptr;
    return Load(offset, size);
}

const uint8_t* TagSource::GetUpTo(uint64_t offset, size_t size, size_t& got)
{
    got = 0;
    if (const uint8_t* p = Find(offset, size)) {
        got = size;
        return size ? p : nullptr;
    }
    if (!lengthKnown_ && size <= kReadBudget - spent_) {
        // One read tells whether the range reaches the end of the file.
        if (const uint8_t* p = Get(offset, size)) {
            got = size;
            return p;
        }
    }
    uint64_t length;
    if (!Length(length) || offset >= length) return nullptr;
    size_t n = static_cast<size_t>(std::min<uint64_t>(size, length - offset));
    const uint8_t* p = Get(offset, n);
    if (p) got = n;
    return p;
}

const uint8_t* TagSource::Load(uint64_t offset, size_t size)
{
    uint64_t start = offset;
    uint64_t want = std::max(size, blockSize_);
    if (lengthKnown_ && want > length_ - offset) {
        start = length_ > want ? length_ - want : 0;
        want = length_ - start;
    }
    if (want > kReadBudget - spent_) {
        if (size > kReadBudget - spent_) return nullptr;
        start = offset;
        want = size;
    }
    bool pooled = pool_ && want <= blockSize_;
    Block b{start, 0, pooled,
            pooled ? pool_->Take() : std::unique_ptr<uint8_t[]>(new uint8_t[static_cast<size_t>(want)])};
    spent_ += want;
    b.size = file_.ReadAt(start, b.bytes.get(), static_cast<size_t>(want));
    if (b.size > want) b.size = 0;
    if (b.size < want && !lengthKnown_ && (b.size > 0 || start == 0)) {
        // A short read ends at the end of the file. Nothing read past the start says
        // only that the end lies before.
        lengthKnown_ = true;
        length_ = start + b.size;
    }
    blocks_.push_back(std::move(b));
    return Find(offset, size);
}
