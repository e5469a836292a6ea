#include "fw/OleDropTarget.h"

COleDropTarget::~COleDropTarget()
{
    Revoke();
}

bool COleDropTarget::Register(HWND hwnd)
{
    if (hwnd_ || !hwnd) return false;
    if (FAILED(RegisterDragDrop(hwnd, this))) return false;
    hwnd_ = hwnd;
    return true;
}

void COleDropTarget::Revoke()
{
    if (!hwnd_) return;
    RevokeDragDrop(hwnd_);
    hwnd_ = nullptr;
    if (dragData_) {
        dragData_->Release();
        dragData_ = nullptr;
    }
}

STDMETHODIMP COleDropTarget::QueryInterface(REFIID iid, void** out)
{
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, IID_IDropTarget)) {
        *out = static_cast<IDropTarget*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleDropTarget::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&refs_));
}

STDMETHODIMP_(ULONG) COleDropTarget::Release()
{
    return static_cast<ULONG>(InterlockedDecrement(&refs_));
}

POINT COleDropTarget::ToClient(POINTL screen) const
{
    POINT p{screen.x, screen.y};
    ScreenToClient(hwnd_, &p);
    return p;
}

STDMETHODIMP COleDropTarget::DragEnter(IDataObject* data, DWORD keyState, POINTL screen, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    if (dragData_) dragData_->Release();
    dragData_ = data;
    if (dragData_) dragData_->AddRef();
    *effect &= OnDragEnter(hwnd_, data, keyState, ToClient(screen));
    return S_OK;
}

STDMETHODIMP COleDropTarget::DragOver(DWORD keyState, POINTL screen, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    *effect &= OnDragOver(hwnd_, dragData_, keyState, ToClient(screen));
    return S_OK;
}

STDMETHODIMP COleDropTarget::DragLeave()
{
    OnDragLeave(hwnd_);
    if (dragData_) {
        dragData_->Release();
        dragData_ = nullptr;
    }
    return S_OK;
}

STDMETHODIMP COleDropTarget::Drop(IDataObject* data, DWORD keyState, POINTL screen, DWORD* effect)
{
    if (!effect) return E_INVALIDARG;
    const DWORD allowed = *effect;
    *effect = OnDrop(hwnd_, data, keyState, ToClient(screen)) & allowed;
    if (dragData_) {
        dragData_->Release();
        dragData_ = nullptr;
    }
    return S_OK;
}

DWORD COleDropTarget::OnDragEnter(HWND, IDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

DWORD COleDropTarget::OnDragOver(HWND, IDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}

void COleDropTarget::OnDragLeave(HWND) {}

DWORD COleDropTarget::OnDrop(HWND, IDataObject*, DWORD, POINT)
{
    return DROPEFFECT_NONE;
}
