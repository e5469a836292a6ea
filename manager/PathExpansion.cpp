#include "manager/PathExpansion.h"

#include "fw/ScopedHandle.h"
#include "manager/media/CueSheet.h"
#include "manager/media/FileBytes.h"
#include "manager/media/MediaExtensions.h"
#include "manager/media/NaturalOrder.h"
#include "manager/media/PlaylistFile.h"
#include "manager/media/PlaylistPath.h"

#include <algorithm>

static_assert(sizeof(wchar_t) == sizeof(char16_t), "UTF-16 wide characters");

namespace {

// Enough of a file to tell a playlist by its first line or its XML root element.
constexpr DWORD kSniffBytes = 4096;

std::u16string_view U16(const std::wstring& text)
{
    return {reinterpret_cast<const char16_t*>(text.data()), text.size()};
}

std::wstring Wide(const std::u16string& text)
{
    return std::wstring(text.begin(), text.end());
}

// Letters folded as the platform folds them, so that names sort as people read them in
// any script; ASCII without asking it.
char16_t FoldAsPlatform(char16_t c)
{
    if (c < 0x80) return FoldLatin1Case(c);
    wchar_t folded = static_cast<wchar_t>(c);
    CharLowerBuffW(&folded, 1);
    return static_cast<char16_t>(folded);
}

bool NaturalLessWide(const std::wstring& a, const std::wstring& b)
{
    return CompareNatural(U16(a), U16(b), FoldAsPlatform) < 0;
}

std::wstring Upper(std::wstring text)
{
    if (!text.empty()) CharUpperBuffW(text.data(), static_cast<DWORD>(text.size()));
    return text;
}

// A folder's path without the separators at its end ("C:\" gives "C:"), to put a name
// after with one backslash.
std::wstring FolderPrefix(const std::wstring& path)
{
    std::wstring prefix = path;
    while (!prefix.empty() && (prefix.back() == L'\\' || prefix.back() == L'/'))
        prefix.pop_back();
    return prefix + L'\\';
}

// Opens a file or folder for reading what it is; folders need backup semantics.
UniqueFile OpenToRead(const std::wstring& path)
{
    return UniqueFile(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
}

bool IsFolder(HANDLE file)
{
    BY_HANDLE_FILE_INFORMATION info;
    return GetFileInformationByHandle(file, &info) && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

}  // namespace

bool PathExpansion::NeedsDisk(const std::wstring& path)
{
    const ExtensionKind kind = ExtensionKindOf(U16(path));
    return kind != ExtensionKind::Media && kind != ExtensionKind::Cue;
}

void PathExpansion::Add(const std::wstring& path)
{
    AddPath(path, nullptr, 0);
}

void PathExpansion::AddItem(const std::wstring& path, const MediaFields* listed)
{
    MediaFields& item = items_.emplace_back();
    if (listed) item = *listed;
    item.path = path;
}

void PathExpansion::AddPath(const std::wstring& path, const MediaFields* listed, int depth)
{
    if (stop_.load(std::memory_order_relaxed)) return;
    if (!NeedsDisk(path)) {
        AddItem(path, listed);
        return;
    }
    UniqueFile file = OpenToRead(path);
    // A file that cannot be opened is kept like any other: it is skipped when its turn
    // to play comes.
    if (!file) {
        AddItem(path, listed);
        return;
    }
    if (IsFolder(file.get())) {
        EnterFolder(path, file.get(), depth);
    } else if (IsPlaylistExtension(U16(path)) || LooksLikePlaylist(path, file.get())) {
        EnterList(path, file.get(), depth);
    } else {
        AddItem(path, listed);
    }
}

void PathExpansion::EnterFolder(const std::wstring& path, HANDLE folder, int depth)
{
    if (depth >= kMaxDepth || folders_.size() + lists_.size() >= kMaxTaken || !FirstVisit(folder, path, folders_))
        return;
    WalkFolder(path, depth + 1);
}

void PathExpansion::WalkFolder(const std::wstring& path, int depth)
{
    const std::wstring prefix = FolderPrefix(path);
    std::vector<std::wstring> files, folders;
    {
        WIN32_FIND_DATAW found;
        UniqueFind find(FindFirstFileExW((prefix + L'*').c_str(), FindExInfoBasic, &found, FindExSearchNameMatch,
                                         nullptr, FIND_FIRST_EX_LARGE_FETCH));
        if (!find) return;
        do {
            if (stop_.load(std::memory_order_relaxed)) return;
            const std::wstring name = found.cFileName;
            if (name == L"." || name == L"..") continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) continue;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // A system folder that is not hidden is one the shell customised (its
                // icon, its picture) and shows like any other.
                folders.push_back(name);
            } else if ((found.dwFileAttributes & FILE_ATTRIBUTE_SYSTEM) == 0 &&
                       ExtensionKindOf(U16(name)) != ExtensionKind::None) {
                files.push_back(name);
            }
        } while (FindNextFileW(find.get(), &found));
    }
    std::sort(files.begin(), files.end(), NaturalLessWide);
    std::sort(folders.begin(), folders.end(), NaturalLessWide);

    const std::set<std::wstring> cut = FilesCutBySheets(prefix, files);
    for (const std::wstring& name : files) {
        if (stop_.load(std::memory_order_relaxed)) return;
        const std::wstring file = prefix + name;
        if (cut.count(Upper(file)) != 0) continue;
        if (!IsPlaylistExtension(U16(name))) {
            AddItem(file, nullptr);
            continue;
        }
        if (UniqueFile list = OpenToRead(file)) EnterList(file, list.get(), depth);
    }
    for (const std::wstring& name : folders) {
        if (stop_.load(std::memory_order_relaxed)) return;
        const std::wstring folder = prefix + name;
        if (UniqueFile handle = OpenToRead(folder)) EnterFolder(folder, handle.get(), depth);
    }
}

std::set<std::wstring> PathExpansion::FilesCutBySheets(const std::wstring& folder,
                                                       const std::vector<std::wstring>& names)
{
    std::set<std::wstring> cut;
    for (const std::wstring& name : names) {
        if (!IsCueExtension(U16(name))) continue;
        UniqueFile sheet = OpenToRead(folder + name);
        std::string bytes;
        if (!sheet || !ReadOpenFileBytes(sheet.get(), kCueSheetMaxBytes, bytes)) continue;
        std::u16string base(folder.begin(), folder.end());
        for (const CueItem& track : ParseCueSheet(bytes, base, DecodeAnsiCodePage))
            cut.insert(Upper(Wide(track.path)));
    }
    return cut;
}

bool PathExpansion::LooksLikePlaylist(const std::wstring& path, HANDLE file)
{
    std::string head(kSniffBytes, '\0');
    DWORD read = 0;
    if (!ReadFile(file, head.data(), kSniffBytes, &read, nullptr)) return false;
    head.resize(read);
    LARGE_INTEGER start{};
    if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
    // The name says nothing here (its extension is none the lists have): the content
    // decides. A text cut in the middle of a character decodes to U+FFFD at its end,
    // which the first line or element does not reach.
    const std::u16string text = DecodePlaylistText(head, false, DecodeAnsiCodePage);
    return DetectPlaylistFormat(text, U16(path)) != PlaylistFormat::Unknown;
}

void PathExpansion::EnterList(const std::wstring& path, HANDLE list, int depth)
{
    if (depth >= kMaxDepth || folders_.size() + lists_.size() >= kMaxTaken || !FirstVisit(list, path, lists_)) return;
    // A list larger than kPlaylistMaxBytes gives nothing.
    std::string bytes;
    if (!ReadOpenFileBytes(list, kPlaylistMaxBytes, bytes)) return;
    const std::vector<PlaylistEntry> entries = ParsePlaylist(bytes, U16(path), DecodeAnsiCodePage);
    bytes.clear();
    bytes.shrink_to_fit();
    for (const PlaylistEntry& entry : entries) {
        if (stop_.load(std::memory_order_relaxed)) return;
        const ResolvedLocation location = ResolvePlaylistLocation(entry.location, entry.uri, U16(path));
        if (location.kind == PlaylistLocationKind::Remote) {
            ++remote_;
            continue;
        }
        if (location.kind != PlaylistLocationKind::File) continue;
        MediaFields listed;
        listed.title = Wide(entry.title);
        listed.artist = Wide(entry.artist);
        listed.album = Wide(entry.album);
        listed.track = entry.track;
        listed.duration = entry.duration;
        listed.begin = entry.begin;
        listed.end = entry.end;
        AddPath(Wide(location.path), &listed, depth + 1);
    }
}

bool PathExpansion::FirstVisit(HANDLE file, const std::wstring& path, std::set<FileId>& visited)
{
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileInformationByHandle(file, &info) && (info.nFileIndexHigh != 0 || info.nFileIndexLow != 0)) {
        const uint64_t index = (static_cast<uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
        return visited.insert(FileId{info.dwVolumeSerialNumber, index, std::wstring()}).second;
    }
    return visited.insert(FileId{0, 0, Upper(FolderPrefix(path))}).second;
}
