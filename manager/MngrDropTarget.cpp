#include "manager/MngrDropTarget.h"

#include "fw/ScopedHandle.h"
#include "res/resource.h"

#include <cstring>

static_assert(sizeof(DROPDESCRIPTION) == 1044, "the shell's drop description record");

namespace {

FORMATETC HGlobalFormat(UINT format)
{
    return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
}

bool Offers(IDataObject* data, UINT format)
{
    FORMATETC request = HGlobalFormat(format);
    return data && data->QueryGetData(&request) == S_OK;
}

// The medium of a format as global memory, released on exit.
class HGlobalMedium {
public:
    HGlobalMedium(IDataObject* data, UINT format)
    {
        FORMATETC request = HGlobalFormat(format);
        if (data && SUCCEEDED(data->GetData(&request, &medium_)) && medium_.tymed == TYMED_HGLOBAL)
            block_ = medium_.hGlobal;
    }
    ~HGlobalMedium()
    {
        if (medium_.tymed != TYMED_NULL) ReleaseStgMedium(&medium_);
    }
    HGlobalMedium(const HGlobalMedium&) = delete;
    HGlobalMedium& operator=(const HGlobalMedium&) = delete;
    HGLOBAL Block() const { return block_; }

private:
    STGMEDIUM medium_{};
    HGLOBAL block_ = nullptr;
};

std::wstring LoadText(UINT id)
{
    const wchar_t* text = nullptr;
    const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<wchar_t*>(&text), 0);
    return length > 0 ? std::wstring(text, static_cast<size_t>(length)) : std::wstring();
}

POINT ToScreen(HWND hwnd, POINT client)
{
    ClientToScreen(hwnd, &client);
    return client;
}

}  // namespace

UINT ItemClipboardFormat()
{
    return RegisterClipboardFormatW(L"VekPlayer_PlayItem");
}

CMngrDropTarget::CMngrDropTarget(DropHost& host) : host_(host)
{
    descFormat_ = RegisterClipboardFormatW(CFSTR_DROPDESCRIPTION);
}

CMngrDropTarget::~CMngrDropTarget()
{
    Revoke();
}

DWORD CMngrDropTarget::EffectFor(DWORD keyState, POINT client)
{
    if (dataKind_ == DropNone) return DROPEFFECT_NONE;
    if (!managerMode_) return DROPEFFECT_COPY;
    if (!host_.AcceptDrop(dataKind_, client)) return DROPEFFECT_NONE;
    if (dataKind_ == DropFiles) return DROPEFFECT_COPY;
    return (keyState & MK_CONTROL) ? DROPEFFECT_COPY : DROPEFFECT_MOVE;
}

void CMngrDropTarget::SetDescription(DWORD effect, const std::wstring& text)
{
    if (!descSource_) return;
    UniqueGlobal block(GlobalAlloc(GMEM_FIXED | GMEM_ZEROINIT, sizeof(DROPDESCRIPTION)));
    if (!block) return;
    auto* desc = static_cast<DROPDESCRIPTION*>(static_cast<void*>(block.get()));
    switch (effect) {
        case DROPEFFECT_NONE:
            desc->type = DROPIMAGE_NONE;
            break;
        case DROPEFFECT_COPY:
            desc->type = DROPIMAGE_COPY;
            break;
        case DROPEFFECT_MOVE:
            desc->type = DROPIMAGE_MOVE;
            break;
        default:
            desc->type = DROPIMAGE_INVALID;
            break;
    }
    const size_t units = text.size() < MAX_PATH - 1 ? text.size() : MAX_PATH - 1;
    std::memcpy(desc->szMessage, text.data(), units * sizeof(wchar_t));
    FORMATETC format = HGlobalFormat(descFormat_);
    STGMEDIUM medium{};
    medium.tymed = TYMED_HGLOBAL;
    medium.hGlobal = block.get();
    if (SUCCEEDED(descSource_->SetData(&format, &medium, TRUE))) block.release();
}

DWORD CMngrDropTarget::OnDragEnter(HWND hwnd, IDataObject* data, DWORD keyState, POINT client)
{
    descSource_.Reset();
    descText_.clear();
    if (managerMode_ && Offers(data, ItemClipboardFormat())) {
        dataKind_ = DropItems;
    } else if (Offers(data, CF_HDROP)) {
        dataKind_ = DropFiles;
        if (Offers(data, descFormat_)) {
            descSource_ = data;
            descText_ = LoadText(managerMode_ ? IDS_DROP_ADD : IDS_DROP_PLAY);
        }
    } else {
        dataKind_ = DropNone;
    }
    const DWORD effect = EffectFor(keyState, client);
    SetDescription(effect, descText_);

    dropHelper_.Reset();
    if (SUCCEEDED(CoCreateInstance(CLSID_DragDropHelper, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(dropHelper_.ReleaseAndGetAddressOf())))) {
        POINT screen = ToScreen(hwnd, client);
        dropHelper_->DragEnter(hwnd, data, &screen, effect);
    }
    lastEffect_ = effect;
    return effect;
}

DWORD CMngrDropTarget::OnDragOver(HWND hwnd, IDataObject*, DWORD keyState, POINT client)
{
    const DWORD effect = EffectFor(keyState, client);
    if (effect != lastEffect_) SetDescription(effect, descText_);
    if (dropHelper_) {
        POINT screen = ToScreen(hwnd, client);
        dropHelper_->DragOver(&screen, effect);
    }
    lastEffect_ = effect;
    return effect;
}

void CMngrDropTarget::EndDrag()
{
    descSource_.Reset();
    dropHelper_.Reset();
    descText_.clear();
}

void CMngrDropTarget::OnDragLeave(HWND hwnd)
{
    SetDescription(static_cast<DWORD>(-1), std::wstring());
    if (dropHelper_) dropHelper_->DragLeave();
    EndDrag();
    host_.OnDragEnd();
    COleDropTarget::OnDragLeave(hwnd);
}

bool CMngrDropTarget::CarryOut(IDataObject* data, DWORD effect, POINT client)
{
    if (dataKind_ == DropFiles) {
        HGlobalMedium medium(data, CF_HDROP);
        return medium.Block() && host_.DropFileList(static_cast<HDROP>(medium.Block()), client);
    }
    if (dataKind_ == DropItems) {
        HGlobalMedium medium(data, ItemClipboardFormat());
        return medium.Block() && host_.DropItemBlock(medium.Block(), effect, client);
    }
    return false;
}

DWORD CMngrDropTarget::OnDrop(HWND hwnd, IDataObject* data, DWORD, POINT client)
{
    if (dropHelper_) {
        POINT screen = ToScreen(hwnd, client);
        dropHelper_->Drop(data, &screen, lastEffect_);
    }
    EndDrag();
    // The effect the user last saw is the one carried out.
    const DWORD effect = lastEffect_;
    const bool done = effect != DROPEFFECT_NONE && CarryOut(data, effect, client);
    host_.OnDragEnd();
    return done ? effect : DROPEFFECT_NONE;
}
