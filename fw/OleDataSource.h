#pragma once
// An OLE data object offering blocks of global memory (TYMED_HGLOBAL, DVASPECT_CONTENT,
// lindex -1) under clipboard formats, for the clipboard and for drags. It also takes
// blocks through SetData, so the shell can set drop descriptions on our own drags.
// Reference-counted: made by Create, freed with its last reference. Runs in the thread
// that made it (OLE marshals calls from elsewhere).
#include "fw/ComPtr.h"
#include "fw/ScopedHandle.h"

#include <ole2.h>
#include <windows.h>

#include <vector>

class COleDataSource : public IDataObject {
public:
    static ComPtr<COleDataSource> Create();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Offers the block under the format, replacing a block offered before; the source
    // owns it from now on.
    void CacheGlobalData(CLIPFORMAT format, UniqueGlobal block);
    // Puts the source on the clipboard (OleSetClipboard), which holds it from then on.
    HRESULT SetClipboard();
    // Runs the drag loop with the source and a drop source that drops when the mouse
    // buttons are released and cancels on Escape; the effect the target performed, or
    // DROPEFFECT_NONE when the drag was cancelled or failed.
    DWORD DoDragDrop(DWORD allowedEffects);

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IDataObject
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override;
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override;
    STDMETHODIMP DUnadvise(DWORD) override;
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override;

private:
    COleDataSource() = default;
    virtual ~COleDataSource() = default;

    struct Entry {
        CLIPFORMAT format;
        UniqueGlobal block;
    };
    // The entry for a request this source can answer, or null.
    const Entry* Find(const FORMATETC* format) const;

    LONG refs_ = 1;
    std::vector<Entry> entries_;
};

// A copy of a global memory block, for handing data out while keeping one's own.
HGLOBAL DuplicateGlobal(HGLOBAL block);
