// The floor of the playback and start benchmarks: the least a player does. It builds a
// DirectShow graph for the file (CoCreateInstance of the filter graph, RenderFile),
// runs it and waits until the stream ends; with --window it then also shows a small
// plain window titled "bare - Bench", which bench/run waits for as it waits for the
// puck. With --asf the graph reads the file through the Windows Media ASF reader and
// renders its pins, as the program does for MP3 files, instead of RenderFile's source
// filter: the difference between the two graphs, apart from the program. Run by
// bench/run:
//   bench_bare_player.exe [--window] [--asf] FILE
#include <windows.h>

#include <dshow.h>
#include <shellapi.h>
#include <wmsdkidl.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND ShowPlainWindow()
{
    WNDCLASSW wc = {};
    wc.lpfnWndProc = WindowProc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"PlumoraBenchBare";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(0, wc.lpszClassName, L"bare - Bench", WS_POPUP, 100, 100, 108, 108, nullptr, nullptr,
                                wc.hInstance, nullptr);
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
    return hwnd;
}

// The ASF reader with the file loaded and each of its pins rendered.
HRESULT RenderThroughAsfReader(IGraphBuilder* graph, const wchar_t* file)
{
    IBaseFilter* reader = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_WMAsfReader, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                                  reinterpret_cast<void**>(&reader));
    if (FAILED(hr)) return hr;
    IFileSourceFilter* source = nullptr;
    IEnumPins* pins = nullptr;
    if (SUCCEEDED(hr = graph->AddFilter(reader, nullptr)) &&
        SUCCEEDED(hr = reader->QueryInterface(IID_IFileSourceFilter, reinterpret_cast<void**>(&source))) &&
        SUCCEEDED(hr = source->Load(file, nullptr)) && SUCCEEDED(hr = reader->EnumPins(&pins))) {
        IPin* pin = nullptr;
        while (pins->Next(1, &pin, nullptr) == S_OK) {
            if (FAILED(graph->Render(pin))) hr = VFW_S_PARTIAL_RENDER;
            pin->Release();
        }
    }
    if (pins) pins->Release();
    if (source) source->Release();
    reader->Release();
    return hr;
}

}  // namespace

int main()
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    bool window = false;
    bool asf = false;
    std::wstring file;
    for (int i = 1; i < argc; ++i) {
        if (wcscmp(argv[i], L"--window") == 0)
            window = true;
        else if (wcscmp(argv[i], L"--asf") == 0)
            asf = true;
        else
            file = argv[i];
    }
    LocalFree(argv);
    if (file.empty()) {
        std::fprintf(stderr, "usage: bench_bare_player.exe [--window] [--asf] FILE\n");
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return 1;
    IGraphBuilder* graph = nullptr;
    IMediaControl* control = nullptr;
    IMediaEvent* events = nullptr;
    int code = 1;
    if (SUCCEEDED(CoCreateInstance(CLSID_FilterGraph, nullptr, CLSCTX_INPROC_SERVER, IID_IGraphBuilder,
                                   reinterpret_cast<void**>(&graph))) &&
        SUCCEEDED(asf ? RenderThroughAsfReader(graph, file.c_str()) : graph->RenderFile(file.c_str(), nullptr)) &&
        SUCCEEDED(graph->QueryInterface(IID_IMediaControl, reinterpret_cast<void**>(&control))) &&
        SUCCEEDED(graph->QueryInterface(IID_IMediaEvent, reinterpret_cast<void**>(&events))) &&
        SUCCEEDED(control->Run())) {
        code = 0;
        if (window) ShowPlainWindow();
        HANDLE ended = nullptr;
        events->GetEventHandle(reinterpret_cast<OAEVENT*>(&ended));
        bool done = false;
        while (!done) {
            DWORD wait = MsgWaitForMultipleObjects(1, &ended, FALSE, INFINITE, QS_ALLINPUT);
            if (wait == WAIT_OBJECT_0) {
                long event = 0;
                LONG_PTR p1 = 0, p2 = 0;
                while (events->GetEvent(&event, &p1, &p2, 0) == S_OK) {
                    events->FreeEventParams(event, p1, p2);
                    if (event == EC_COMPLETE || event == EC_USERABORT || event == EC_ERRORABORT) done = true;
                }
            } else {
                MSG msg;
                while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                    if (msg.message == WM_QUIT) done = true;
                    DispatchMessageW(&msg);
                }
            }
        }
        control->Stop();
    }
    if (events) events->Release();
    if (control) control->Release();
    if (graph) graph->Release();
    CoUninitialize();
    return code;
}
