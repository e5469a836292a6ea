// The manager window's file dialogs: Add Files and Add Folder hand what the user chose
// to the manager thread's add, Save Playlist As a list and a file name to its save. The
// dialogs run here; the folders are walked and the files read and written on other
// threads.
#include "managerui/MngrFrm.h"

#include "fw/ComPtr.h"
#include "fw/ScopedHandle.h"
#include "manager/MngrThr.h"
#include "manager/model/PlayList.h"
#include "manager/model/PlayModel.h"
#include "res/resource.h"
#include "settings/Strings.h"

#include <commdlg.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <algorithm>
#include <cwchar>

namespace {

// The list's name as a file name: the characters no file name may hold become "_".
std::wstring FileNameOf(const std::wstring& listName)
{
    std::wstring name = listName;
    for (wchar_t& c : name) {
        if (c < 32 || wcschr(L"\\/:*?\"<>|", c)) c = L'_';
    }
    return name.empty() ? L"Playlist" : name;
}

}  // namespace

void CMngrFrm::OnAddFiles(UINT)
{
    // "All Files|*.*||" in the common dialog's form: pairs of texts ending in "\0\0".
    std::wstring filter = LoadResString(IDS_ALL_FILES);
    filter.push_back(L'\0');
    filter += L"*.*";
    filter.push_back(L'\0');

    std::vector<wchar_t> names(64 * 1024, L'\0');
    OPENFILENAMEW ofn = {sizeof(ofn)};
    ofn.hwndOwner = hwnd_;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = names.data();
    ofn.nMaxFile = static_cast<DWORD>(names.size());
    ofn.Flags = OFN_EXPLORER | OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileNameW(&ofn)) return;

    // One file: its full path. Several: the folder, then each name, each ended by a
    // null, the whole ended by a second null.
    std::vector<std::wstring> paths;
    const wchar_t* first = names.data();
    const wchar_t* next = first + wcslen(first) + 1;
    if (!*next) {
        paths.emplace_back(first);
    } else {
        std::wstring folder = first;
        if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
        for (; *next; next += wcslen(next) + 1)
            paths.push_back(folder + next);
    }
    view_.ClearSelection();
    thread_.AddFiles(std::move(paths), currentListId_);
}

void CMngrFrm::OnAddFolder(UINT)
{
    std::vector<std::wstring> folders = PickFolders();
    if (folders.empty()) return;
    view_.ClearSelection();
    thread_.AddFiles(std::move(folders), currentListId_);
}

std::vector<std::wstring> CMngrFrm::PickFolders()
{
    std::vector<std::wstring> folders;
    ComPtr<IFileOpenDialog> dialog;
    if (SUCCEEDED(CoCreateInstance(CLSID_FileOpenDialog, nullptr, CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&dialog)))) {
        FILEOPENDIALOGOPTIONS options = 0;
        dialog->GetOptions(&options);
        dialog->SetOptions(options | FOS_PICKFOLDERS | FOS_FORCEFILESYSTEM | FOS_PATHMUSTEXIST | FOS_ALLOWMULTISELECT);
        ComPtr<IShellItemArray> chosen;
        DWORD count = 0;
        if (FAILED(dialog->Show(hwnd_)) || FAILED(dialog->GetResults(&chosen)) || FAILED(chosen->GetCount(&count)))
            return folders;
        for (DWORD i = 0; i < count; ++i) {
            ComPtr<IShellItem> item;
            PWSTR raw = nullptr;
            if (FAILED(chosen->GetItemAt(i, &item)) || FAILED(item->GetDisplayName(SIGDN_FILESYSPATH, &raw))) continue;
            UniqueCoTaskMem<wchar_t> path(raw);
            folders.emplace_back(path.get());
        }
        return folders;
    }
    // Without the shell's item dialog, its older folder browser.
    BROWSEINFOW browse = {};
    browse.hwndOwner = hwnd_;
    browse.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    UniqueCoTaskMem<ITEMIDLIST> chosen(SHBrowseForFolderW(&browse));
    std::vector<wchar_t> path(32768, L'\0');
    if (chosen && SHGetPathFromIDListEx(chosen.get(), path.data(), static_cast<DWORD>(path.size()), GPFIDL_DEFAULT))
        folders.emplace_back(path.data());
    return folders;
}

void CMngrFrm::OnSavePlaylist(UINT id)
{
    const uint32_t listId = id == ID_TAB_SAVE_PLAYLIST ? tabs_.MenuListId() : currentListId_;
    const PlayList* list = thread_.Model().GetList(listId);
    if (!list) return;

    std::wstring filter = LoadResString(IDS_PLAYLIST_FILES) + L" (*.m3u8)";
    filter.push_back(L'\0');
    filter += L"*.m3u8";
    filter.push_back(L'\0');
    std::vector<wchar_t> name(32768, L'\0');
    const std::wstring suggested = FileNameOf(list->name) + L".m3u8";
    suggested.copy(name.data(), std::min(suggested.size(), name.size() - 1));

    OPENFILENAMEW ofn = {sizeof(ofn)};
    ofn.hwndOwner = hwnd_;
    ofn.lpstrFilter = filter.c_str();
    ofn.lpstrFile = name.data();
    ofn.nMaxFile = static_cast<DWORD>(name.size());
    ofn.lpstrDefExt = L"m3u8";
    ofn.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOREADONLYRETURN;
    if (!GetSaveFileNameW(&ofn)) return;
    // The list may have gone while the dialog was open: the thread looks it up again.
    const std::wstring path = name.data();
    if (const uint32_t error = thread_.SaveList(listId, path)) ShowSaveFailed(path, error);
}

void CMngrFrm::ShowRemoteLeftOut(size_t count)
{
    std::wstring title = L"Plumora";
    if (count > 0) {
        const std::wstring format = LoadResString(count == 1 ? IDS_REMOTE_LEFT_OUT_1 : IDS_REMOTE_LEFT_OUT);
        wchar_t text[256] = L"";
        swprintf(text, 256, format.c_str(), static_cast<unsigned>(count));
        title = text;
    }
    SetWindowTextW(hwnd_, title.c_str());
}

void CMngrFrm::ShowSaveFailed(const std::wstring& path, uint32_t error)
{
    wchar_t reason[512] = L"";
    if (!FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, reason, 512,
                        nullptr))
        swprintf(reason, 512, L"Error %u.", error);
    const std::wstring format = LoadResString(IDS_SAVE_FAILED);
    std::vector<wchar_t> text(path.size() + 1024, L'\0');
    swprintf(text.data(), text.size(), format.c_str(), path.c_str(), reason);
    // Last: the box's own loop may see this window destroyed (the program ending).
    MessageBoxW(hwnd_, text.data(), L"Plumora", MB_OK | MB_ICONERROR);
}
