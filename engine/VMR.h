#pragma once
// The Video Mixing Renderers 9 and 7 in windowless mode, drawing into the video
// window. Their configuration interfaces (IVMRFilterConfig9, IVMRFilterConfig) and
// windowless controls (IVMRWindowlessControl9, IVMRWindowlessControl) have the same
// methods in the same order, so one class template serves both; a traits type names
// the interfaces, their ids, the filter class and the name in the graph.
// Main thread only.
#include <windows.h>

#include <dshow.h>
#include <d3d9.h>
#include <vmr9.h>

#include "engine/VideoRenderer.h"
#include "fw/ComPtr.h"

struct Vmr9Traits {
    using Config = IVMRFilterConfig9;
    using Control = IVMRWindowlessControl9;
    static const CLSID& Clsid() { return CLSID_VideoMixingRenderer9; }
    static const IID& ConfigIid() { return IID_IVMRFilterConfig9; }
    static const IID& ControlIid() { return IID_IVMRWindowlessControl9; }
    static const wchar_t* Name() { return L"VMR-9"; }
};

struct Vmr7Traits {
    using Config = IVMRFilterConfig;
    using Control = IVMRWindowlessControl;
    static const CLSID& Clsid() { return CLSID_VideoMixingRenderer; }
    static const IID& ConfigIid() { return IID_IVMRFilterConfig; }
    static const IID& ControlIid() { return IID_IVMRWindowlessControl; }
    static const wchar_t* Name() { return L"VMR-7"; }
};

template <class Traits>
class CVmrRenderer : public CVideoRenderer {
public:
    bool HasVideo() const override { return control_ != nullptr; }
    HRESULT AddToGraph(IGraphBuilder* graph, HWND videoWindow) override;
    HRESULT RemoveIfUnconnected(IGraphBuilder* graph) override;
    HRESULT SetVideoRect(const RECT* dest, const MFVideoNormalizedRect* source) override;
    HRESULT SetDestRect(HWND window, const RECT* dest) override;
    HRESULT Repaint(HWND window, HDC dc) override;
    HRESULT OnDisplayChange() override;
    HRESULT QueryControl(REFIID iid, void** out) override;
    HRESULT GetNativeSize(SIZE* videoSize, SIZE* aspectRatio) override;

    // Configures a renderer filter that already exists (one the DVD graph builder
    // made), given any of its interfaces.
    HRESULT AttachTo(IUnknown* filter, HWND videoWindow);

private:
    HRESULT Configure(IBaseFilter* filter, HWND videoWindow);

    ComPtr<typename Traits::Control> control_;
    // The native size last reported, which source rectangles are scaled to.
    SIZE nativeSize_{};
};

// Defined in VMR.cpp for these two only.
extern template class CVmrRenderer<Vmr9Traits>;
extern template class CVmrRenderer<Vmr7Traits>;

using CVMR9 = CVmrRenderer<Vmr9Traits>;
using CVMR7 = CVmrRenderer<Vmr7Traits>;
