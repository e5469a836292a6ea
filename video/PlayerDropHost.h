#pragma once
// Player mode of the drop target: files dropped on the player or the video window are
// handed to the player, which plays them. Main thread only.
#include "manager/DropHost.h"
#include "video/VideoHost.h"

class PlayerDropHost : public DropHost {
public:
    explicit PlayerDropHost(VideoHost& player) : player_(player) {}
    bool DropFileList(HDROP files, POINT) override { return player_.PostDroppedFiles(files); }

private:
    VideoHost& player_;
};
