#include "manager/SharedState.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(SharedState, MoveLinkInstallUpdateReadTake)
{
    SharedState shared;
    MoveLink seen;
    EXPECT_FALSE(shared.ReadMoveLink(seen));
    EXPECT_FALSE(shared.UpdateMoveLink(1, 2));

    shared.InstallMoveLink({10, 20, 100, 200});
    ASSERT_TRUE(shared.UpdateMoveLink(150, 250));
    ASSERT_TRUE(shared.ReadMoveLink(seen));
    EXPECT_EQ(seen.x - seen.dx, 140);
    EXPECT_EQ(seen.y - seen.dy, 230);

    // A new move replaces the record.
    shared.InstallMoveLink({-5, -5, 0, 0});
    ASSERT_TRUE(shared.ReadMoveLink(seen));
    EXPECT_EQ(seen.dx, -5);

    MoveLink taken;
    ASSERT_TRUE(shared.TakeMoveLink(taken));
    EXPECT_EQ(taken.dx, -5);
    EXPECT_FALSE(shared.TakeMoveLink(taken));
    EXPECT_FALSE(shared.ReadMoveLink(seen));
}

// A mover starting new moves on one thread while the player reads and takes on
// another: every record read is whole (its fields written together), never freed memory.
TEST(SharedState, ConcurrentMovesAndReads)
{
    SharedState shared;
    std::atomic<bool> stop{false};
    std::thread mover([&] {
        for (int32_t i = 0; i < 20000; ++i) {
            shared.InstallMoveLink({i, i, i, i});
            shared.UpdateMoveLink(i + 1, i + 1);
        }
        stop = true;
    });
    int reads = 0;
    MoveLink taken;
    while (!stop) {
        MoveLink seen;
        if (shared.ReadMoveLink(seen)) {
            EXPECT_EQ(seen.dx, seen.dy);
            EXPECT_EQ(seen.x, seen.y);
            EXPECT_TRUE(seen.x == seen.dx || seen.x == seen.dx + 1);
            ++reads;
        }
        if (reads % 7 == 0) shared.TakeMoveLink(taken);
    }
    mover.join();
}

}  // namespace
