#include "manager/MoveLink.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

TEST(MoveLink, InstallUpdateReadTake)
{
    MoveLink seen;
    EXPECT_FALSE(ReadMoveLink(seen));
    EXPECT_FALSE(UpdateMoveLink(1, 2));

    InstallMoveLink(std::make_unique<MoveLink>(MoveLink{10, 20, 100, 200}));
    ASSERT_TRUE(UpdateMoveLink(150, 250));
    ASSERT_TRUE(ReadMoveLink(seen));
    EXPECT_EQ(seen.x - seen.dx, 140);
    EXPECT_EQ(seen.y - seen.dy, 230);

    // A new move replaces the record.
    InstallMoveLink(std::make_unique<MoveLink>(MoveLink{-5, -5, 0, 0}));
    ASSERT_TRUE(ReadMoveLink(seen));
    EXPECT_EQ(seen.dx, -5);

    std::unique_ptr<MoveLink> taken = TakeMoveLink();
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->dx, -5);
    EXPECT_FALSE(TakeMoveLink());
    EXPECT_FALSE(ReadMoveLink(seen));
}

// A mover starting new moves on one thread while the player reads and takes on
// another: every record read is whole (its fields written together), never freed memory.
TEST(MoveLink, ConcurrentMovesAndReads)
{
    std::atomic<bool> stop{false};
    std::thread mover([&] {
        for (int32_t i = 0; i < 20000; ++i) {
            InstallMoveLink(std::make_unique<MoveLink>(MoveLink{i, i, i, i}));
            UpdateMoveLink(i + 1, i + 1);
        }
        stop = true;
    });
    int reads = 0;
    while (!stop) {
        MoveLink seen;
        if (ReadMoveLink(seen)) {
            EXPECT_EQ(seen.dx, seen.dy);
            EXPECT_EQ(seen.x, seen.y);
            EXPECT_TRUE(seen.x == seen.dx || seen.x == seen.dx + 1);
            ++reads;
        }
        if (reads % 7 == 0) TakeMoveLink();
    }
    mover.join();
    TakeMoveLink();
}

}  // namespace
