#pragma once
// Holders for kernel handles and global memory, as kinds of UniqueResource.
#include <windows.h>
#include <objbase.h>

#include "fw/UniqueResource.h"

// Events, threads, processes: handles whose failure value is null.
struct KernelHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return nullptr; }
    void Close(HANDLE h) const { CloseHandle(h); }
};
using UniqueHandle = UniqueResource<KernelHandleTraits>;

// Files from CreateFileW, whose failure value is INVALID_HANDLE_VALUE.
struct FileHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    void Close(HANDLE h) const { CloseHandle(h); }
};
using UniqueFile = UniqueResource<FileHandleTraits>;

// Searches from FindFirstFileW and FindFirstFileExW.
struct FindHandleTraits {
    using Handle = HANDLE;
    static HANDLE Invalid() { return INVALID_HANDLE_VALUE; }
    void Close(HANDLE h) const { FindClose(h); }
};
using UniqueFind = UniqueResource<FindHandleTraits>;

// Memory the system allocated for the caller with CoTaskMemAlloc (a shell item's path).
template <class T>
struct CoTaskMemTraits {
    using Handle = T*;
    static T* Invalid() { return nullptr; }
    void Close(T* p) const { CoTaskMemFree(p); }
};
template <class T>
using UniqueCoTaskMem = UniqueResource<CoTaskMemTraits<T>>;

// Memory from GlobalAlloc, freed with GlobalFree (release it once the clipboard or a
// data object has taken it).
struct GlobalMemoryTraits {
    using Handle = HGLOBAL;
    static HGLOBAL Invalid() { return nullptr; }
    void Close(HGLOBAL h) const { GlobalFree(h); }
};
using UniqueGlobal = UniqueResource<GlobalMemoryTraits>;

// The pointer from GlobalLock; the memory is unlocked on exit.
struct GlobalLockTraits {
    using Handle = void*;
    HGLOBAL memory = nullptr;
    static void* Invalid() { return nullptr; }
    void Close(void*) const { GlobalUnlock(memory); }
};

class GlobalLockGuard : public UniqueResource<GlobalLockTraits> {
public:
    explicit GlobalLockGuard(HGLOBAL memory) : UniqueResource(GlobalLock(memory), GlobalLockTraits{memory}) {}

    template <class T>
    T* As() const
    {
        return static_cast<T*>(get());
    }
};
