#include "fw/OleDataSource.h"

#include <cstring>
#include <new>

namespace {

FORMATETC HGlobalFormat(CLIPFORMAT format)
{
    return FORMATETC{format, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

// The formats of a data source, enumerated from a snapshot taken when it was asked.
class CFormatEnum : public IEnumFORMATETC {
public:
    CFormatEnum(std::vector<FORMATETC> formats, ULONG next) : formats_(std::move(formats)), next_(next) {}

    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IEnumFORMATETC)) {
            *out = static_cast<IEnumFORMATETC*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override
    {
        const LONG left = InterlockedDecrement(&refs_);
        if (left == 0) delete this;
        return static_cast<ULONG>(left);
    }
    STDMETHODIMP Next(ULONG count, FORMATETC* out, ULONG* fetched) override
    {
        if (!out || (count > 1 && !fetched)) return E_INVALIDARG;
        ULONG n = 0;
        while (n < count && next_ < formats_.size())
            out[n++] = formats_[next_++];
        if (fetched) *fetched = n;
        return n == count ? S_OK : S_FALSE;
    }
    STDMETHODIMP Skip(ULONG count) override
    {
        const ULONG left = static_cast<ULONG>(formats_.size()) - next_;
        next_ += count < left ? count : left;
        return count <= left ? S_OK : S_FALSE;
    }
    STDMETHODIMP Reset() override
    {
        next_ = 0;
        return S_OK;
    }
    STDMETHODIMP Clone(IEnumFORMATETC** out) override
    {
        if (!out) return E_POINTER;
        *out = new (std::nothrow) CFormatEnum(formats_, next_);
        return *out ? S_OK : E_OUTOFMEMORY;
    }

private:
    virtual ~CFormatEnum() = default;

    LONG refs_ = 1;
    std::vector<FORMATETC> formats_;
    ULONG next_;
};

class CDropSource : public IDropSource {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (!out) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropSource)) {
            *out = static_cast<IDropSource*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    // Lives on the stack of DoDragDrop, which outlasts every use OLE makes of it.
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 1; }
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keyState) override
    {
        if (escape) return DRAGDROP_S_CANCEL;
        if (!(keyState & (MK_LBUTTON | MK_RBUTTON))) return DRAGDROP_S_DROP;
        return S_OK;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }
};

}  // namespace

HGLOBAL DuplicateGlobal(HGLOBAL block)
{
    const SIZE_T size = GlobalSize(block);
    GlobalLockGuard from(block);
    if (!from) return nullptr;
    UniqueGlobal copy(GlobalAlloc(GMEM_MOVEABLE, size ? size : 1));
    if (!copy) return nullptr;
    {
        GlobalLockGuard to(copy.get());
        if (!to) return nullptr;
        std::memcpy(to.get(), from.get(), size);
    }
    return copy.release();
}

ComPtr<COleDataSource> COleDataSource::Create()
{
    ComPtr<COleDataSource> source;
    source.Attach(new (std::nothrow) COleDataSource());
    return source;
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, UniqueGlobal block)
{
    for (Entry& entry : entries_) {
        if (entry.format == format) {
            entry.block = std::move(block);
            return;
        }
    }
    entries_.push_back(Entry{format, std::move(block)});
}

HRESULT COleDataSource::SetClipboard()
{
    return OleSetClipboard(this);
}

DWORD COleDataSource::DoDragDrop(DWORD allowedEffects)
{
    CDropSource dropSource;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT hr = ::DoDragDrop(this, &dropSource, allowedEffects, &effect);
    return hr == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

STDMETHODIMP COleDataSource::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDataObject)) {
        *out = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleDataSource::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) COleDataSource::Release()
{
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
}

const COleDataSource::Entry* COleDataSource::Find(const FORMATETC* format) const
{
    if (!format || format->dwAspect != DVASPECT_CONTENT || format->lindex != -1 || !(format->tymed & TYMED_HGLOBAL))
        return nullptr;
    for (const Entry& entry : entries_) {
        if (entry.format == format->cfFormat) return &entry;
    }
    return nullptr;
}

STDMETHODIMP COleDataSource::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium) return E_INVALIDARG;
    const Entry* entry = Find(format);
    if (!entry) return DV_E_FORMATETC;
    HGLOBAL copy = DuplicateGlobal(entry->block.get());
    if (!copy) return E_OUTOFMEMORY;
    medium->tymed = TYMED_HGLOBAL;
    medium->hGlobal = copy;
    medium->pUnkForRelease = nullptr;
    return S_OK;
}

STDMETHODIMP COleDataSource::GetDataHere(FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

STDMETHODIMP COleDataSource::QueryGetData(FORMATETC* format)
{
    return Find(format) ? S_OK : DV_E_FORMATETC;
}

STDMETHODIMP COleDataSource::GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out)
{
    if (!out) return E_INVALIDARG;
    if (in) *out = *in;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP COleDataSource::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    if (!format || !medium) return E_INVALIDARG;
    if (format->tymed != TYMED_HGLOBAL || medium->tymed != TYMED_HGLOBAL || !medium->hGlobal) return DV_E_TYMED;
    UniqueGlobal block;
    if (release && !medium->pUnkForRelease) {
        block.reset(medium->hGlobal);  // the medium was handed over: keep its block
    } else {
        block.reset(DuplicateGlobal(medium->hGlobal));
        if (release) ReleaseStgMedium(medium);
    }
    if (!block) return E_OUTOFMEMORY;
    CacheGlobalData(format->cfFormat, std::move(block));
    return S_OK;
}

STDMETHODIMP COleDataSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** out)
{
    if (!out) return E_POINTER;
    *out = nullptr;
    if (direction != DATADIR_GET) return E_NOTIMPL;
    std::vector<FORMATETC> formats;
    for (const Entry& entry : entries_)
        formats.push_back(HGlobalFormat(entry.format));
    *out = new (std::nothrow) CFormatEnum(std::move(formats), 0);
    return *out ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP COleDataSource::DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::DUnadvise(DWORD)
{
    return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP COleDataSource::EnumDAdvise(IEnumSTATDATA**)
{
    return OLE_E_ADVISENOTSUPPORTED;
}
