#pragma once
// The bytes of an open file for the tag readers: positioned reads on one handle, so that
// no call moves the file pointer and a block costs a single call. Any thread; the reads
// wait on the disk.
#include "manager/media/TagFileBytes.h"

#include <windows.h>

class Win32FileBytes : public TagFileBytes {
public:
    explicit Win32FileBytes(HANDLE file) : file_(file) {}

    size_t ReadAt(uint64_t offset, uint8_t* dst, size_t size) override;
    bool Length(uint64_t& length) override;

private:
    HANDLE file_;
};
