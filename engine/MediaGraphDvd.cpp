// DVD graphs: built by the DVD graph builder, with position, seek and duration going
// through the navigator in hours-minutes-seconds-frames time codes.
#include "engine/MediaGraph.h"

#include "engine/DvdTime.h"
#include "engine/EvrGuids.h"
#include "engine/MediaGraphHost.h"
#include "engine/VMR.h"

#include <new>

namespace {

// The line-21 decoder's interface, which some SDKs leave undeclared.
const IID kIidAMLine21Decoder = {0x6e8d4a21, 0x310c, 0x11d0, {0xb7, 0x9a, 0x00, 0xaa, 0x00, 0x37, 0x67, 0xa7}};

// What the builder is asked for to reach its renderer of a kind, and the render flags
// that keep it to that renderer.
const IID& DvdConfigIid(unsigned kind)
{
    switch (kind) {
        case VIDEO_RENDERER_EVR:
            return kIidEVRFilterConfig;
        case VIDEO_RENDERER_VMR9:
            return IID_IVMRFilterConfig9;
        default:
            return IID_IVMRFilterConfig;
    }
}

DWORD DvdRenderFlags(unsigned kind)
{
    constexpr DWORD kEvrOnly = 0x1000;  // AM_DVD_EVR_ONLY
    constexpr DWORD kVmr9Only = 0x800;  // AM_DVD_VMR9_ONLY
    return kind == VIDEO_RENDERER_EVR ? kEvrOnly : kind == VIDEO_RENDERER_VMR9 ? kVmr9Only : 0;
}

}  // namespace

HRESULT CreatePlatformDvdBuilder(IDvdGraphBuilder** builder)
{
    return CoCreateInstance(CLSID_DvdGraphBuilder, nullptr, CLSCTX_INPROC_SERVER, IID_IDvdGraphBuilder,
                            reinterpret_cast<void**>(builder));
}

HRESULT CMediaGraph::OpenDvd(const wchar_t* path)
{
    ReleaseGraph();
    dvd_.reset(new (std::nothrow) DvdRecord());
    HRESULT hr = dvd_ ? BuildDvdGraph(path) : E_OUTOFMEMORY;
    if (FAILED(hr)) ReleaseGraph();
    return hr;
}

HRESULT CMediaGraph::BuildDvdGraph(const wchar_t* path)
{
    if (!dvdBuilderFactory_) return E_UNEXPECTED;
    RETURN_IF_FAILED(dvdBuilderFactory_(dvd_->builder.ReleaseAndGetAddressOf()));
    RETURN_IF_FAILED(RenderDvdVolume(path));

    IDvdGraphBuilder* builder = dvd_->builder.Get();
    builder->GetDvdInterface(IID_IDvdInfo2, reinterpret_cast<void**>(dvd_->info.ReleaseAndGetAddressOf()));
    builder->GetDvdInterface(IID_IDvdControl2, reinterpret_cast<void**>(dvd_->control.ReleaseAndGetAddressOf()));
    builder->GetDvdInterface(kIidAMLine21Decoder, reinterpret_cast<void**>(dvd_->line21.ReleaseAndGetAddressOf()));
    if (dvd_->control) {
        // The position then comes as EC_DVD_CURRENT_HMSF_TIME events; a stop keeps the
        // place on the disc.
        dvd_->control->SetOption(DVD_HMSF_TimeCodeEvents, TRUE);
        dvd_->control->SetOption(DVD_ResetOnStop, FALSE);
    }

    RETURN_IF_FAILED(builder->GetFiltergraph(graph_.ReleaseAndGetAddressOf()));
    if (!graph_) return E_UNEXPECTED;
    RETURN_IF_FAILED(graph_->QueryInterface(IID_PPV_ARGS(control_.ReleaseAndGetAddressOf())));
    RETURN_IF_FAILED(
        graph_->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(events_.ReleaseAndGetAddressOf())));
    RETURN_IF_FAILED(events_->SetNotifyWindow(reinterpret_cast<OAHWND>(notifyWindow_), WM_GRAPHNOTIFY, 0));
    state_ = STATE_STOPPED;
    // The navigator seeks by time codes; a graph without IMediaSeeking still plays.
    graph_->QueryInterface(IID_PPV_ARGS(seeking_.ReleaseAndGetAddressOf()));
    return S_OK;
}

// The builder makes its renderer itself: each kind from the configured one upward is
// reached through its configuration interface, attached to the video window, and the
// volume is rendered to that kind only. The render status is not examined.
HRESULT CMediaGraph::RenderDvdVolume(const wchar_t* path)
{
    IDvdGraphBuilder* builder = dvd_->builder.Get();
    // No path: the builder looks for a disc itself.
    const wchar_t* volume = path && *path ? path : nullptr;
    HRESULT hr = E_FAIL;
    for (unsigned kind = static_cast<unsigned>(host_.VideoRendererIndex()); kind <= VIDEO_RENDERER_LAST; ++kind) {
        ComPtr<IUnknown> config;
        hr = builder->GetDvdInterface(DvdConfigIid(kind), reinterpret_cast<void**>(config.GetAddressOf()));
        if (FAILED(hr)) continue;
        if (!config) {
            hr = E_NOINTERFACE;
            continue;
        }
        std::unique_ptr<CVideoRenderer> candidate;
        hr = AttachVideoRenderer(kind, config.Get(), host_.GetVideoWindow(), &candidate);
        config.Reset();
        if (FAILED(hr)) continue;
        AM_DVD_RENDERSTATUS status{};
        hr = builder->RenderDvdVideoVolume(volume, DvdRenderFlags(kind), &status);
        if (SUCCEEDED(hr)) {
            renderer_.reset(candidate.release());
            return hr;
        }
    }
    return hr;
}
