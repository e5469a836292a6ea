#include "engine/VMR7.h"

#include "engine/VmrWindowless.h"

HRESULT CVMR7::AddToGraph(IGraphBuilder* graph, HWND videoWindow)
{
    return vmr::AddToGraph<IVMRFilterConfig>(graph, CLSID_VideoMixingRenderer, L"VMR-7", IID_IVMRFilterConfig,
                                             IID_IVMRWindowlessControl, videoWindow, control_);
}

HRESULT CVMR7::AttachTo(IUnknown* filter, HWND videoWindow)
{
    return vmr::AttachTo<IVMRFilterConfig>(filter, IID_IVMRFilterConfig, IID_IVMRWindowlessControl, videoWindow,
                                           control_);
}

HRESULT CVMR7::RemoveIfUnconnected(IGraphBuilder* graph)
{
    return vmr::RemoveIfUnconnected(graph, control_);
}

HRESULT CVMR7::SetVideoRect(const RECT* dest, const MFVideoNormalizedRect* source)
{
    return vmr::SetVideoRect(control_.Get(), nativeSize_, dest, source);
}

HRESULT CVMR7::SetDestRect(HWND window, const RECT* dest)
{
    return vmr::SetDestRect(control_.Get(), window, dest);
}

HRESULT CVMR7::Repaint(HWND window, HDC dc)
{
    return control_ ? control_->RepaintVideo(window, dc) : S_OK;
}

HRESULT CVMR7::OnDisplayChange()
{
    return control_ ? control_->DisplayModeChanged() : S_OK;
}

HRESULT CVMR7::QueryControl(REFIID iid, void** out)
{
    return control_ ? control_->QueryInterface(iid, out) : E_FAIL;
}

HRESULT CVMR7::GetNativeSize(SIZE* videoSize, SIZE* aspectRatio)
{
    HRESULT hr = vmr::GetNativeSize(control_.Get(), videoSize, aspectRatio);
    if (SUCCEEDED(hr)) nativeSize_ = *videoSize;
    return hr;
}
