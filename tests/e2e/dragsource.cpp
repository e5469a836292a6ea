// A stand-in for the shell's file window in the end-to-end scripts: a small window
// titled "Drag Source" that starts an OLE drag of the files named on its command line
// (CF_HDROP) when the left button is pressed on it, as dragging files out of a folder
// window does. Like the shell's data objects it takes the drop descriptions a target
// sets; each one, and the drag's result, is written as a line to the log file named by
// the first argument:
//     description <image type> <text>
//     result <hresult> <effect>
//
//     dragsource.exe log.txt C:\media\a.wav C:\media\b.wav
//
// An argument "@list.txt" stands for the paths in that UTF-8 file, one a line: more
// files than a command line holds.
#include <windows.h>
#include <ole2.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_files;
FILE* g_log = nullptr;
CLIPFORMAT g_descFormat = 0;

class DataObject : public IDataObject {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = --refs_;
        if (!left) delete this;
        return left;
    }

    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override
    {
        if (format->cfFormat != CF_HDROP || !(format->tymed & TYMED_HGLOBAL)) return DV_E_FORMATETC;
        size_t chars = 1;
        for (const std::wstring& f : g_files)
            chars += f.size() + 1;
        HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + chars * sizeof(wchar_t));
        if (!block) return E_OUTOFMEMORY;
        auto* drop = static_cast<DROPFILES*>(GlobalLock(block));
        drop->pFiles = sizeof(DROPFILES);
        drop->fWide = TRUE;
        auto* text = reinterpret_cast<wchar_t*>(drop + 1);
        for (const std::wstring& f : g_files) {
            memcpy(text, f.c_str(), (f.size() + 1) * sizeof(wchar_t));
            text += f.size() + 1;
        }
        *text = 0;
        GlobalUnlock(block);
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = block;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override
    {
        if (format->cfFormat == CF_HDROP && (format->tymed & TYMED_HGLOBAL)) return S_OK;
        if (format->cfFormat == g_descFormat) return S_OK;
        return DV_E_FORMATETC;
    }
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out) override
    {
        out->ptd = nullptr;
        return E_NOTIMPL;
    }
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override
    {
        if (format->cfFormat != g_descFormat || medium->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
        if (auto* desc = static_cast<const DROPDESCRIPTION*>(GlobalLock(medium->hGlobal))) {
            if (GlobalSize(medium->hGlobal) >= sizeof(DROPDESCRIPTION)) {
                char text[MAX_PATH * 4] = {};
                WideCharToMultiByte(CP_UTF8, 0, desc->szMessage, -1, text, sizeof text, nullptr, nullptr);
                fprintf(g_log, "description %d %s\n", static_cast<int>(desc->type), text);
                fflush(g_log);
            }
            GlobalUnlock(medium->hGlobal);
        }
        if (release) ReleaseStgMedium(medium);
        return S_OK;
    }
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override
    {
        if (direction != DATADIR_GET) return E_NOTIMPL;
        FORMATETC formats[] = {
            {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
            {g_descFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL},
        };
        return SHCreateStdEnumFmtEtc(2, formats, out);
    }
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    ULONG refs_ = 1;
};

class DropSource : public IDropSource {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** out) override
    {
        if (iid == IID_IUnknown || iid == IID_IDropSource) {
            *out = static_cast<IDropSource*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ++refs_; }
    STDMETHODIMP_(ULONG) Release() override
    {
        ULONG left = --refs_;
        if (!left) delete this;
        return left;
    }
    STDMETHODIMP QueryContinueDrag(BOOL escape, DWORD keys) override
    {
        if (escape) return DRAGDROP_S_CANCEL;
        if (!(keys & MK_LBUTTON)) return DRAGDROP_S_DROP;
        return S_OK;
    }
    STDMETHODIMP GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    ULONG refs_ = 1;
};

LRESULT CALLBACK WndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    switch (msg) {
        case WM_LBUTTONDOWN: {
            auto* data = new DataObject;
            auto* source = new DropSource;
            DWORD effect = DROPEFFECT_NONE;
            HRESULT hr = DoDragDrop(data, source, DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK, &effect);
            fprintf(g_log, "result 0x%08lx %lu\n", static_cast<unsigned long>(hr), effect);
            fflush(g_log);
            source->Release();
            data->Release();
            return 0;
        }
        case WM_DESTROY:
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

bool ReadList(const wchar_t* path)
{
    FILE* list = _wfopen(path, L"rb");
    if (!list) return false;
    std::string line;
    auto flush = [&line] {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty()) return;
        int chars = MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), nullptr, 0);
        std::wstring wide(chars, L'\0');
        MultiByteToWideChar(CP_UTF8, 0, line.data(), static_cast<int>(line.size()), &wide[0], chars);
        g_files.push_back(wide);
        line.clear();
    };
    int c;
    while ((c = fgetc(list)) != EOF) {
        if (c == '\n') {
            flush();
        } else {
            line += static_cast<char>(c);
        }
    }
    flush();
    fclose(list);
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int)
{
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (argc < 3) return 2;
    g_log = _wfopen(argv[1], L"a");
    if (!g_log) return 2;
    for (int i = 2; i < argc; ++i) {
        if (argv[i][0] == L'@') {
            if (!ReadList(argv[i] + 1)) return 2;
        } else {
            g_files.emplace_back(argv[i]);
        }
    }
    LocalFree(argv);

    if (FAILED(OleInitialize(nullptr))) return 3;
    g_descFormat = static_cast<CLIPFORMAT>(RegisterClipboardFormatW(L"DropDescription"));

    WNDCLASSW wc{};
    wc.lpfnWndProc = WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1);
    wc.lpszClassName = L"PlumoraTestDragSource";
    RegisterClassW(&wc);
    HWND hwnd = CreateWindowExW(WS_EX_TOPMOST, wc.lpszClassName, L"Drag Source", WS_POPUP | WS_VISIBLE, 0, 0, 80, 60,
                                nullptr, nullptr, instance, nullptr);
    if (!hwnd) return 4;

    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    OleUninitialize();
    fclose(g_log);
    return 0;
}
