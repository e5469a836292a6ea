#include "manager/media/MediaInfo.h"

#include "fw/ComPtr.h"
#include "fw/ScopedHandle.h"
#include "fw/SystemLibrary.h"
#include "manager/media/TagAsf.h"
#include "manager/media/TagFile.h"
#include "manager/media/TagText.h"

#include <windows.h>
#include <wmsdkidl.h>

#include <vector>

namespace {

using CreateSyncReaderFn = HRESULT(WINAPI*)(IUnknown*, DWORD, IWMSyncReader**);

// wmvcore.dll has no import library in mingw-w64; it is loaded on first use and kept.
CreateSyncReaderFn SyncReaderFactory()
{
    static const CreateSyncReaderFn create = [] {
        HMODULE dll = LoadSystemLibrary(L"wmvcore.dll");
        return dll ? reinterpret_cast<CreateSyncReaderFn>(GetProcAddress(dll, "WMCreateSyncReader")) : nullptr;
    }();
    return create;
}

const WORD kNameChars = 80;
const DWORD kValueBytes = 160;

// The first value of a header attribute of stream 0 in any language, when it has the
// expected type and fits the buffers. value receives its bytes.
bool ReadAttribute(IWMHeaderInfo3* info, const wchar_t* name, WMT_ATTR_DATATYPE expected, std::vector<BYTE>& value)
{
    WORD count = 0;
    if (FAILED(info->GetAttributeIndices(0, name, nullptr, nullptr, &count)) || count == 0) return false;
    std::vector<WORD> indices(count);
    if (FAILED(info->GetAttributeIndices(0, name, nullptr, indices.data(), &count)) || count == 0) return false;
    WCHAR foundName[kNameChars];
    WORD nameLen = kNameChars;
    WMT_ATTR_DATATYPE type;
    WORD lang = 0;
    value.assign(kValueBytes, 0);
    DWORD valueLen = kValueBytes;
    if (FAILED(info->GetAttributeByIndexEx(0, indices[0], foundName, &nameLen, &type, &lang, value.data(), &valueLen)))
        return false;
    if (type != expected || valueLen > kValueBytes) return false;
    value.resize(valueLen);
    return true;
}

// A string value without its terminating NUL.
std::wstring StringValue(const std::vector<BYTE>& value)
{
    size_t chars = value.size() / 2;
    if (chars > 0) --chars;
    std::wstring text(chars, L'\0');
    for (size_t i = 0; i < chars; ++i)
        text[i] = static_cast<wchar_t>(value[2 * i] | value[2 * i + 1] << 8);
    return text;
}

// Whether the file begins with an ASF header object.
bool BeginsAsAsf(const std::wstring& path)
{
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    uint8_t head[16];
    DWORD read = 0;
    return ReadFile(file.get(), head, sizeof(head), &read, nullptr) && IsAsf(head, read);
}

}  // namespace

bool ReadHeaderAttributes(MediaFields& item)
{
    // Handed a file that is not ASF (seen with DSD, Monkey's Audio, Musepack and some
    // AIFF files), the reader's Open can spin forever in some implementations.
    if (!BeginsAsAsf(item.path)) return false;
    CreateSyncReaderFn create = SyncReaderFactory();
    if (!create) return false;
    ComPtr<IWMSyncReader> reader;
    if (FAILED(create(nullptr, 0, &reader)) || !reader) return false;
    if (FAILED(reader->Open(item.path.c_str()))) return false;
    ComPtr<IWMHeaderInfo3> info;
    if (SUCCEEDED(reader.As(&info))) {
        std::vector<BYTE> value;
        if (ReadAttribute(info.Get(), L"Title", WMT_TYPE_STRING, value)) item.title = StringValue(value);
        if (ReadAttribute(info.Get(), L"WM/AlbumTitle", WMT_TYPE_STRING, value)) item.album = StringValue(value);
        if (ReadAttribute(info.Get(), L"Author", WMT_TYPE_STRING, value)) item.artist = StringValue(value);
        if (ReadAttribute(info.Get(), L"WM/TrackNumber", WMT_TYPE_STRING, value)) {
            std::wstring text = StringValue(value);
            item.track = TrackNumber(std::u16string(text.begin(), text.end()));
        }
        if (ReadAttribute(info.Get(), L"Duration", WMT_TYPE_QWORD, value) && value.size() == sizeof(QWORD)) {
            uint64_t duration = 0;
            for (int i = 7; i >= 0; --i)
                duration = duration << 8 | value[i];
            // The header gives the whole file's length; a CUE track plays only part.
            item.duration = SliceDuration(static_cast<int64_t>(duration), item.begin, item.end);
        }
    }
    reader->Close();
    return info != nullptr;
}

std::wstring FileTitle(const std::wstring& path)
{
    size_t slash = path.rfind(L'\\');
    std::wstring name = slash == std::wstring::npos ? path : path.substr(slash + 1);
    size_t dot = name.rfind(L'.');
    if (dot != std::wstring::npos) name.erase(dot);
    return name;
}

int64_t SliceDuration(int64_t fileDuration, int64_t begin, int64_t end)
{
    int64_t duration = fileDuration;
    if (end > 0 && duration > end) duration = end;
    duration -= begin;
    return duration < 0 ? 0 : duration;
}

bool ReadMediaInfo(MediaFields& item)
{
    bool read = false;
    {
        CTagFile tags;
        if (tags.Open(item.path)) {
            item.title = tags.title;
            item.artist = tags.artist;
            item.album = tags.album;
            item.track = tags.track;
            read = true;
        }
        // The headers give the whole file's length; a CUE track with an end keeps the
        // length its sheet gave.
        if (tags.duration > 0 && item.end == 0) item.duration = SliceDuration(tags.duration, item.begin, item.end);
    }
    if (!read) read = ReadHeaderAttributes(item);
    if (item.title.empty()) item.title = FileTitle(item.path);
    return read;
}
