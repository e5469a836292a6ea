#pragma once
// What the paths of an add stand for, as the flat list of files the readers read: a
// folder gives the media files below it, a playlist file the entries it lists, any
// other path itself. It waits on the disk: a job thread runs it (JobThreads), never
// the manager thread.
//
// A folder: its media files, CUE sheets and playlist files (MediaExtensions) in natural
// order (CompareNatural, letters folded as the platform folds them), then each of its
// folders in natural order, each walked the same way. The audio files a CUE sheet of
// the folder names are left out of the folder's files: the sheet's tracks stand for
// them. Hidden files and folders and system files are left out; a system folder that
// is not hidden is walked (the shell marks the folders it customises so, and shows
// them).
//
// A playlist file (by its extension, or by its content when its name has no extension
// the program knows): its entries in order, each resolved against the list's path;
// entries on the web are left out and counted, entries whose file is missing are kept
// like any other, and an entry that is a folder or another list is walked or read in
// its place. The entry's stretch and texts go with it.
//
// Each folder and each list is taken once per add, known by its volume and file index
// (or its path where the volume has no index): a link that leads back up, a list that
// lists itself, lists that list each other add nothing more. Nesting deeper than
// kMaxDepth folders and lists, and folders and lists past the first kMaxTaken, are left
// out.
#include "manager/media/MediaInfo.h"

#include <windows.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

class PathExpansion {
public:
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxTaken = size_t{1} << 17;

    // stop is looked at between files: once it is set, Add returns soon with part of
    // what the path gives.
    explicit PathExpansion(const std::atomic<bool>& stop) : stop_(stop) {}

    // Appends what the path gives to the items.
    void Add(const std::wstring& path);

    // The files to read, in order: each a path, and for an entry of a playlist file the
    // stretch and texts the list gives (title, artist, album, track, duration).
    std::vector<MediaFields>& Items() { return items_; }
    // Entries of playlist files left out because they are on the web.
    size_t Remote() const { return remote_; }

    // Whether what path stands for can only be told by the disk: false for a name with a
    // media or CUE sheet extension, which is taken for that file without looking.
    static bool NeedsDisk(const std::wstring& path);

private:
    // A folder or file as the volume knows it, by its serial number and the file's
    // index; by its path in capitals where the volume gives no index (some network
    // shares give 0 for every file).
    using FileId = std::tuple<uint32_t, uint64_t, std::wstring>;

    // listed: the fields an entry of a list gives, or null for a path given by itself.
    void AddPath(const std::wstring& path, const MediaFields* listed, int depth);
    void AddItem(const std::wstring& path, const MediaFields* listed);
    // The folder at path (a handle open on it), when it was not taken yet.
    void EnterFolder(const std::wstring& path, HANDLE folder, int depth);
    void WalkFolder(const std::wstring& path, int depth);
    // The list at path (a handle open on it, its read position at the start), when it
    // was not taken yet.
    void EnterList(const std::wstring& path, HANDLE list, int depth);
    // Whether the file's contents show a playlist; the read position is back at the
    // start afterwards.
    static bool LooksLikePlaylist(const std::wstring& path, HANDLE file);
    // The audio files the CUE sheets among a folder's files name, in upper case.
    static std::set<std::wstring> FilesCutBySheets(const std::wstring& folder, const std::vector<std::wstring>& names);
    // False when the file at path was taken before.
    static bool FirstVisit(HANDLE file, const std::wstring& path, std::set<FileId>& visited);

    const std::atomic<bool>& stop_;
    std::vector<MediaFields> items_;
    size_t remote_ = 0;
    std::set<FileId> folders_;
    std::set<FileId> lists_;
};
