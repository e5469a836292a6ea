// Graph building: creating and releasing the graph, opening a file, rendering a source.
#include "engine/MediaGraph.h"

#include "engine/MediaGraphHost.h"

#include <vector>

namespace {

// Appends the filter's output pins that are not connected.
HRESULT AddUnconnectedOutputPins(IBaseFilter* filter, std::vector<ComPtr<IPin>>* pins)
{
    ComPtr<IEnumPins> all;
    RETURN_IF_FAILED(filter->EnumPins(all.ReleaseAndGetAddressOf()));
    ComPtr<IPin> pin;
    while (all->Next(1, pin.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        PIN_DIRECTION direction;
        if (FAILED(pin->QueryDirection(&direction)) || direction != PINDIR_OUTPUT) continue;
        ComPtr<IPin> peer;
        if (pin->ConnectedTo(peer.ReleaseAndGetAddressOf()) == VFW_E_NOT_CONNECTED) pins->push_back(pin);
    }
    return S_OK;
}

// Appends the output pins of every filter in the graph that are not connected.
HRESULT AddUnconnectedOutputPins(IGraphBuilder* graph, std::vector<ComPtr<IPin>>* pins)
{
    ComPtr<IEnumFilters> filters;
    RETURN_IF_FAILED(graph->EnumFilters(filters.ReleaseAndGetAddressOf()));
    ComPtr<IBaseFilter> filter;
    while (filters->Next(1, filter.ReleaseAndGetAddressOf(), nullptr) == S_OK) {
        RETURN_IF_FAILED(AddUnconnectedOutputPins(filter.Get(), pins));
    }
    return S_OK;
}

}  // namespace

CMediaGraph::CMediaGraph(HWND notifyWindow, CMediaGraphHost& host) : notifyWindow_(notifyWindow), host_(host) {}

CMediaGraph::~CMediaGraph()
{
    ReleaseGraph();
}

HRESULT CMediaGraph::CreateGraph()
{
    ReleaseGraph();
    RETURN_IF_FAILED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(graph_.ReleaseAndGetAddressOf())));
    RETURN_IF_FAILED(graph_->QueryInterface(IID_PPV_ARGS(control_.ReleaseAndGetAddressOf())));
    // IMediaEventEx has no __uuidof in every SDK; its IID is named.
    RETURN_IF_FAILED(
        graph_->QueryInterface(IID_IMediaEventEx, reinterpret_cast<void**>(events_.ReleaseAndGetAddressOf())));
    RETURN_IF_FAILED(events_->SetNotifyWindow(reinterpret_cast<OAHWND>(notifyWindow_), WM_GRAPHNOTIFY, 0));
    state_ = STATE_STOPPED;
    return S_OK;
}

void CMediaGraph::ReleaseGraph()
{
    // No event notice may reach the player window for a graph that is gone.
    if (events_) events_->SetNotifyWindow(0, 0, 0);
    // Stopped before it is let go: its streaming threads end here, in order, rather
    // than in whichever release happens to be the last.
    if (control_) control_->Stop();
    control_.Reset();
    events_.Reset();
    seeking_.Reset();
    graph_.Reset();
    renderer_.reset();
    if (dvd_) {
        dvd_->control.Reset();
        dvd_->info.Reset();
        dvd_->line21.Reset();
        dvd_->builder.Reset();
        dvd_.reset();
    }
    state_ = STATE_NOGRAPH;
}

HRESULT CMediaGraph::OpenFile(const wchar_t* path)
{
    HRESULT hr = CreateGraph();
    if (SUCCEEDED(hr)) {
        bool rendered = false;
        if (HasMp3Extension(path)) {
            bool graphChanged = false;
            rendered = SUCCEEDED(RenderWithAsfReader(path, &graphChanged));
            // The second attempt starts from an empty graph, so that neither the reader
            // nor the renderers of the first attempt are left in it.
            if (!rendered && graphChanged) hr = CreateGraph();
        }
        if (SUCCEEDED(hr) && !rendered) hr = RenderWithSourceFilter(path);
    }
    if (FAILED(hr)) {
        ReleaseGraph();
        return hr;
    }
    // A graph that cannot seek still plays; position and duration are then unknown.
    graph_->QueryInterface(IID_PPV_ARGS(seeking_.ReleaseAndGetAddressOf()));
    return S_OK;
}

// MP3 files go through the Windows Media ASF reader first: it copes with tags and
// variable bit rates that trouble the stock MPEG splitter.
HRESULT CMediaGraph::RenderWithAsfReader(const wchar_t* path, bool* graphChanged)
{
    *graphChanged = false;
    ComPtr<IBaseFilter> reader;
    RETURN_IF_FAILED(CoCreateInstance(CLSID_WMAsfReader, nullptr, CLSCTX_INPROC_SERVER,
                                      IID_PPV_ARGS(reader.ReleaseAndGetAddressOf())));
    *graphChanged = true;
    RETURN_IF_FAILED(graph_->AddFilter(reader.Get(), nullptr));
    ComPtr<IFileSourceFilter> file;
    RETURN_IF_FAILED(reader->QueryInterface(IID_PPV_ARGS(file.ReleaseAndGetAddressOf())));
    RETURN_IF_FAILED(file->Load(path, nullptr));
    file.Reset();
    return RenderSource(reader.Get());
}

HRESULT CMediaGraph::RenderWithSourceFilter(const wchar_t* path)
{
    ComPtr<IBaseFilter> source;
    RETURN_IF_FAILED(graph_->AddSourceFilter(path, nullptr, source.ReleaseAndGetAddressOf()));
    return RenderSource(source.Get());
}

HRESULT CMediaGraph::RenderSource(IBaseFilter* source)
{
    if (!graph_) return E_UNEXPECTED;
    ComPtr<IFilterGraph2> graph2;
    RETURN_IF_FAILED(graph_->QueryInterface(IID_PPV_ARGS(graph2.ReleaseAndGetAddressOf())));

    // Without the sound renderer the sound stays unrendered, and without a video
    // renderer the video; neither failure ends the rendering.
    ComPtr<IBaseFilter> audio;
    if (SUCCEEDED(CoCreateInstance(CLSID_DSoundRender, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_PPV_ARGS(audio.ReleaseAndGetAddressOf()))) &&
        FAILED(graph_->AddFilter(audio.Get(), L"Audio Renderer"))) {
        audio.Reset();
    }

    // Only renderers already in the graph are used, so video can reach only our video
    // renderer (windowless, in the video window) and sound only our sound renderer.
    // The sound goes first. A video renderer starts Direct3D and wants the video window,
    // which takes seconds, so it is made only when a stream is left over after that:
    // for files with video, not for music.
    std::vector<ComPtr<IPin>> pins;
    RETURN_IF_FAILED(AddUnconnectedOutputPins(source, &pins));
    bool anyRendered = false;
    for (const ComPtr<IPin>& pin : pins) {
        if (SUCCEEDED(graph2->RenderEx(pin.Get(), AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr))) anyRendered = true;
    }
    std::vector<ComPtr<IPin>> left;
    RETURN_IF_FAILED(AddUnconnectedOutputPins(graph_.Get(), &left));
    if (!left.empty() && SUCCEEDED(CreateVideoRenderer())) {
        for (const ComPtr<IPin>& pin : left) {
            if (SUCCEEDED(graph2->RenderEx(pin.Get(), AM_RENDEREX_RENDERTOEXISTINGRENDERERS, nullptr))) {
                anyRendered = true;
            }
        }
        RETURN_IF_FAILED(renderer_->RemoveIfUnconnected(graph_.Get()));
    }

    if (audio) {
        bool removed = false;
        RETURN_IF_FAILED(RemoveFilterIfUnconnected(graph_.Get(), audio.Get(), &removed));
    }
    return anyRendered ? S_OK : VFW_E_CANNOT_RENDER;
}

HRESULT CMediaGraph::CreateVideoRenderer()
{
    if (!graph_) return E_UNEXPECTED;
    renderer_.reset();
    // Negative settings wrap to large kinds and so try nothing.
    const unsigned first = static_cast<unsigned>(host_.VideoRendererIndex());
    if (first > VIDEO_RENDERER_LAST) return E_FAIL;
    HWND window = host_.GetVideoWindow();
    if (!window) return E_FAIL;
    HRESULT hr = E_FAIL;
    for (unsigned kind = first; kind <= VIDEO_RENDERER_LAST; ++kind) {
        std::unique_ptr<CVideoRenderer> candidate;
        hr = NewVideoRenderer(kind, &candidate);
        if (hr == E_OUTOFMEMORY) return hr;
        if (FAILED(hr)) continue;
        hr = candidate->AddToGraph(graph_.Get(), window);
        if (SUCCEEDED(hr)) {
            renderer_.reset(candidate.release());
            break;
        }
    }
    return hr;
}

bool CMediaGraph::HasMp3Extension(std::wstring_view path)
{
    size_t dot = path.rfind(L'.');
    std::wstring_view extension = dot == std::wstring_view::npos ? path : path.substr(dot);
    return extension.size() == 4 && CompareStringOrdinal(extension.data(), 4, L".mp3", 4, TRUE) == CSTR_EQUAL;
}
