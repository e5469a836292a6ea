#include "manager/media/TagRange.h"

TagRange::TagRange(TagSource& source, uint64_t start, uint64_t size) : source_(&source), start_(start), size_(size)
{
    if (start_ + size_ < start_) size_ = UINT64_MAX - start_;
}

TagRange::TagRange(const uint8_t* data, size_t size) : data_(data), size_(size) {}

const uint8_t* TagRange::Get(uint64_t offset, size_t n) const
{
    if (offset > size_ || n > size_ - offset) return nullptr;
    if (source_) return source_->Get(start_ + offset, n);
    return data_ + offset;
}

const uint8_t* TagRange::GetUpTo(uint64_t offset, size_t n, size_t& got) const
{
    got = 0;
    if (offset >= size_) return nullptr;
    if (n > size_ - offset) n = static_cast<size_t>(size_ - offset);
    if (source_) return source_->GetUpTo(start_ + offset, n, got);
    got = n;
    return data_ + offset;
}

TagRange TagRange::Sub(uint64_t offset, uint64_t size) const
{
    TagRange r = *this;
    if (offset > size_) offset = size_;
    if (size > size_ - offset) size = size_ - offset;
    r.start_ = start_ + offset;
    if (data_) r.data_ = data_ + offset;
    r.size_ = size;
    return r;
}

bool TagRange::SizeInFile(uint64_t& size) const
{
    size = size_;
    if (!source_) return true;
    uint64_t length;
    if (!source_->Length(length)) return false;
    if (start_ >= length) {
        size = 0;
    } else if (size_ > length - start_) {
        size = length - start_;
    }
    return true;
}
