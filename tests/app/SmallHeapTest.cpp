// The program's operator new and delete: size classes, reuse, large blocks, and blocks
// that pass between threads.
#include "app/SmallHeap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

TEST(SmallHeapTest, SmallBlocksComeFromTheirClassLargeOnesFromTheRuntime)
{
    const struct {
        size_t request;
        size_t classSize;
    } cases[] = {{0, 16}, {1, 16}, {16, 16}, {17, 32}, {100, 112}, {255, 256}, {256, 256}, {257, 0}, {100000, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        EXPECT_EQ(smallheap::ClassSize(c.request), c.classSize);
        void* a = ::operator new(c.request);
        void* b = ::operator new(c.request);
        EXPECT_NE(a, b);
        EXPECT_EQ(smallheap::Owns(a), c.classSize != 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
        if (c.classSize != 0) {
            // Blocks of one class do not overlap: whole class sizes apart.
            const auto distance = reinterpret_cast<intptr_t>(b) - reinterpret_cast<intptr_t>(a);
            EXPECT_EQ(static_cast<size_t>(distance < 0 ? -distance : distance) % c.classSize, 0u);
        }
        std::memset(a, 0xAB, c.request);
        std::memset(b, 0xCD, c.request);
        ::operator delete(b);
        // The block given back last is the next one of its class.
        void* again = ::operator new(c.request);
        if (c.classSize != 0) EXPECT_EQ(again, b);
        ::operator delete(again);
        ::operator delete(a);
    }
    // Arrays and the standard containers go the same way.
    auto array = std::make_unique<char[]>(40);
    EXPECT_TRUE(smallheap::Owns(array.get()));
    std::wstring text(200, L'x');  // 402 bytes
    EXPECT_FALSE(smallheap::Owns(text.data()));
    int* nothrow = new (std::nothrow) int(5);
    EXPECT_TRUE(smallheap::Owns(nothrow));
    delete nothrow;
}

TEST(SmallHeapTest, BlocksMadeOnOneThreadAreFreedOnAnother)
{
    // Two threads each make blocks of every class, fill them, and hand them over; the
    // other checks the filling and frees them, while making its own.
    constexpr int kBlocks = 60000;
    auto make = [](int seed, std::vector<std::unique_ptr<std::vector<uint8_t>>>& out) {
        for (int i = 0; i < kBlocks; ++i) {
            const size_t size = static_cast<size_t>((i * 7 + seed) % 250 + 1);
            out.push_back(std::make_unique<std::vector<uint8_t>>(size, static_cast<uint8_t>(i + seed)));
        }
    };
    auto check = [](int seed, std::vector<std::unique_ptr<std::vector<uint8_t>>>& blocks) {
        bool ok = true;
        for (size_t i = 0; i < blocks.size(); ++i) {
            for (uint8_t byte : *blocks[i])
                ok = ok && byte == static_cast<uint8_t>(static_cast<int>(i) + seed);
        }
        blocks.clear();
        return ok;
    };
    std::vector<std::unique_ptr<std::vector<uint8_t>>> first, second;
    std::thread a([&] { make(1, first); });
    std::thread b([&] { make(2, second); });
    a.join();
    b.join();
    bool firstOk = false, secondOk = false;
    std::vector<std::unique_ptr<std::vector<uint8_t>>> more1, more2;
    std::thread c([&] {
        secondOk = check(2, second);
        make(3, more1);
    });
    std::thread d([&] {
        firstOk = check(1, first);
        make(4, more2);
    });
    c.join();
    d.join();
    EXPECT_TRUE(firstOk);
    EXPECT_TRUE(secondOk);
    EXPECT_TRUE(check(3, more1));
    EXPECT_TRUE(check(4, more2));
}
