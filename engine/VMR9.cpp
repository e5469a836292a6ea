#include "engine/VMR9.h"

#include "engine/VmrWindowless.h"

HRESULT CVMR9::AddToGraph(IGraphBuilder* graph, HWND videoWindow)
{
    return vmr::AddToGraph<IVMRFilterConfig9>(graph, CLSID_VideoMixingRenderer9, L"VMR-9", IID_IVMRFilterConfig9,
                                              IID_IVMRWindowlessControl9, videoWindow, control_);
}

HRESULT CVMR9::AttachTo(IUnknown* filter, HWND videoWindow)
{
    return vmr::AttachTo<IVMRFilterConfig9>(filter, IID_IVMRFilterConfig9, IID_IVMRWindowlessControl9, videoWindow,
                                            control_);
}

HRESULT CVMR9::RemoveIfUnconnected(IGraphBuilder* graph)
{
    return vmr::RemoveIfUnconnected(graph, control_);
}

HRESULT CVMR9::SetVideoRect(const RECT* dest, const MFVideoNormalizedRect* source)
{
    return vmr::SetVideoRect(control_.Get(), nativeSize_, dest, source);
}

HRESULT CVMR9::SetDestRect(HWND window, const RECT* dest)
{
    return vmr::SetDestRect(control_.Get(), window, dest);
}

HRESULT CVMR9::Repaint(HWND window, HDC dc)
{
    return control_ ? control_->RepaintVideo(window, dc) : S_OK;
}

HRESULT CVMR9::OnDisplayChange()
{
    return control_ ? control_->DisplayModeChanged() : S_OK;
}

HRESULT CVMR9::QueryControl(REFIID iid, void** out)
{
    return control_ ? control_->QueryInterface(iid, out) : E_FAIL;
}

HRESULT CVMR9::GetNativeSize(SIZE* videoSize, SIZE* aspectRatio)
{
    HRESULT hr = vmr::GetNativeSize(control_.Get(), videoSize, aspectRatio);
    if (SUCCEEDED(hr)) nativeSize_ = *videoSize;
    return hr;
}
