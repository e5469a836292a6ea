// Video sizes of the open graph and the video window that shows them.
#include "engine/PlayEngine.h"

#include "engine/PlayEngineHost.h"

HRESULT CPlayEngine::ComputeVideoSizes(SIZE* native, SIZE* display)
{
    if (!renderer_) return E_FAIL;
    SIZE aspect{};
    HRESULT hr = renderer_->GetNativeSize(native, &aspect);
    *display = *native;
    RETURN_IF_FAILED(hr);
    *display = DisplaySizeForAspect(*native, aspect);
    return hr;
}

SIZE CPlayEngine::DisplaySizeForAspect(SIZE native, SIZE aspect)
{
    SIZE display = native;
    // A renderer that knows no aspect ratio reports 0:0; the frame then shows as coded.
    if (aspect.cx <= 0 || aspect.cy <= 0) return display;
    LONG width = static_cast<LONG>(native.cy * static_cast<double>(aspect.cx) / aspect.cy + 0.5);
    if (native.cx > width) {
        display.cx = width;
        return display;
    }
    LONG height = static_cast<LONG>(native.cx * static_cast<double>(aspect.cy) / aspect.cx + 0.5);
    if (native.cy > height) display.cy = height;
    return display;
}

bool CPlayEngine::FitVideoWindow()
{
    if (!renderer_ || !renderer_->HasVideo()) return false;
    ComputeVideoSizes(&nativeSize_, &displaySize_);
    host_.FitVideo(displaySize_);
    return true;
}

void CPlayEngine::ZoomVideoWindow()
{
    if (!renderer_ || !renderer_->HasVideo()) return;
    ComputeVideoSizes(&nativeSize_, &displaySize_);
    host_.ApplyZoom(displaySize_);
}

void CPlayEngine::RefreshVideoSize()
{
    if (!renderer_ || !renderer_->HasVideo()) return;
    SIZE native;
    SIZE display;
    if (FAILED(ComputeVideoSizes(&native, &display))) return;
    if (native.cx == nativeSize_.cx && native.cy == nativeSize_.cy && display.cx == displaySize_.cx &&
        display.cy == displaySize_.cy) {
        return;
    }
    nativeSize_ = native;
    displaySize_ = display;
    host_.FitVideo(displaySize_);
}
