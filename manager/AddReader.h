#pragma once
// The threads that read the files of adds, so that the manager thread, which runs the
// manager window too, never waits for a file: it queues paths, and their entries come
// back to its message window as posted ToManager::FilesRead, each carrying a batch of
// what was read (one at a time is on its way). Two threads read while reads go well;
// reads under way for longer than the caller's grace (a sleeping network share, a
// platform reader spinning) get other threads to stand in for them, up to a few. A read
// may never return: at the end its thread is left behind, and as it touches nothing but
// a control block of its own, its result is simply dropped. Manager thread only; the
// read function runs on the readers' threads.
#include "manager/media/MediaInfo.h"

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class AddReader {
public:
    // File number index of the add with this ticket.
    struct Request {
        uint64_t add = 0;
        size_t index = 0;
        MediaFields file;
    };

    // Results are posted to the window to; read reads one media file's fields.
    AddReader(HWND to, MediaReader read);
    AddReader(const AddReader&) = delete;
    AddReader& operator=(const AddReader&) = delete;
    // Stops without waiting.
    ~AddReader();

    // Queues paths to read, after those queued before.
    void Read(std::vector<Request> requests);
    // Forgets the queued paths of an add; paths being read still come back.
    void Drop(uint64_t add);
    // The manager thread took a ToManager::FilesRead: the next batch may go out.
    void Received();
    // Posts what was read and not posted yet now, without waiting for a full batch
    // (when a read the manager thread waits for may be in it); false when there is none.
    bool PostPending();
    // Starts other reader threads when reads under way for longer than grace leave
    // fewer than two threads for the paths queued, up to a few threads in all.
    void StandInForSlowReads(std::chrono::milliseconds grace);
    // Ends the reading: nothing more is read or posted. Waits at most wait for the
    // threads to end; a thread still inside a read is left behind.
    void Stop(std::chrono::milliseconds wait);

    // What a reader makes of one file of an add: the tracks of a CUE sheet (ReadCueFile,
    // with read for the audio files), or the fields of one media file. A file that comes
    // with a title (an entry of a playlist file) keeps the texts, stretch and duration
    // it came with, and its file is read only for a duration it lacks; any other file's
    // fields are as read fills them, the duration it came with standing where read
    // finds none.
    static std::vector<MediaFields> ReadEntries(const MediaFields& file, const MediaReader& read);
    // Whether a file of an add is a CUE sheet to be read into its tracks: a ".cue" path
    // without a stretch.
    static bool IsSheet(const MediaFields& file);

private:
    struct Shared;
    static void Run(std::shared_ptr<Shared> shared);
    // With the lock held: one more reader thread; false when it could not be started.
    static bool StartReader(const std::shared_ptr<Shared>& shared);
    // With the lock held: whether a batch of what was read should go out now, and
    // posting it.
    static bool BatchDue(const Shared& shared);
    static void PostReads(Shared& shared);

    std::shared_ptr<Shared> shared_;
};
