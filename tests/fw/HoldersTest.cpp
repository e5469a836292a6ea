// UniqueResource and its kinds: every handle is closed exactly once, by the holder that
// owns it last, with the state its traits carry.
#include "fw/GdiHolders.h"
#include "fw/RegKey.h"
#include "fw/ScopedHandle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Closes by recording the handle and the tag its traits object carries.
struct Closed {
    int handle;
    int tag;
    bool operator==(const Closed& o) const { return handle == o.handle && tag == o.tag; }
};
thread_local std::vector<Closed>* closed = nullptr;

struct RecordingTraits {
    using Handle = int;
    int tag = 0;
    static int Invalid() { return -1; }
    void Close(int h) const { closed->push_back({h, tag}); }
};
using Recording = UniqueResource<RecordingTraits>;

class UniqueResourceTest : public ::testing::Test {
protected:
    void SetUp() override { closed = &log; }
    void TearDown() override { closed = nullptr; }
    std::vector<Closed> log;
};

TEST_F(UniqueResourceTest, ClosesOnceWithItsOwnTraits)
{
    {
        Recording a(1, {10});
        Recording b(2, {20});
        EXPECT_TRUE(a);
        Recording none;
        EXPECT_FALSE(none);
        EXPECT_EQ(none.get(), -1);

        b = std::move(a);  // closes 2 with b's old traits, takes 1 with a's
        EXPECT_EQ(log, (std::vector<Closed>{{2, 20}}));
        EXPECT_FALSE(a);
        EXPECT_EQ(b.get(), 1);

        Recording c(std::move(b));
        EXPECT_FALSE(b);
        c.reset(3);  // closes 1, still with traits 10
        EXPECT_EQ(log, (std::vector<Closed>{{2, 20}, {1, 10}}));

        Recording d(4, {40});
        EXPECT_EQ(d.release(), 4);  // not closed
        EXPECT_FALSE(d);
        Recording zero(0, {50});  // 0 is a valid handle for these traits
        EXPECT_TRUE(zero);
    }
    EXPECT_EQ(log, (std::vector<Closed>{{2, 20}, {1, 10}, {0, 50}, {3, 10}}));
}

TEST(Holders, KernelAndFileHandlesKnowTheirFailureValues)
{
    UniqueHandle event(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(event);
    HANDLE raw = event.get();
    event.reset();
    EXPECT_FALSE(SetEvent(raw));  // closed

    UniqueFile missing(CreateFileW(L"Z:\\no\\such\\file", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr));
    EXPECT_EQ(missing.get(), INVALID_HANDLE_VALUE);
    EXPECT_FALSE(missing);
    EXPECT_FALSE(UniqueHandle());
    EXPECT_FALSE(UniqueFile());
}

TEST(Holders, GlobalLockGuardUnlocksOnExit)
{
    UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, 16));
    ASSERT_TRUE(memory);
    {
        GlobalLockGuard lock(memory.get());
        ASSERT_TRUE(lock);
        lock.As<char>()[0] = 'x';
        EXPECT_EQ(GlobalFlags(memory.get()) & GMEM_LOCKCOUNT, 1u);
    }
    EXPECT_EQ(GlobalFlags(memory.get()) & GMEM_LOCKCOUNT, 0u);
    GlobalLockGuard again(memory.get());
    EXPECT_EQ(again.As<char>()[0], 'x');
}

TEST(Holders, SelectionsAreUndoneInReverseOrder)
{
    ScopedDC screen(nullptr);
    ASSERT_TRUE(screen);
    MemoryDC memory(screen.get());
    ASSERT_TRUE(memory);
    const HGDIOBJ originalBrush = GetCurrentObject(memory.get(), OBJ_BRUSH);
    GdiObject<HBRUSH> red(CreateSolidBrush(RGB(255, 0, 0)));
    GdiObject<HBRUSH> blue(CreateSolidBrush(RGB(0, 0, 255)));
    {
        ScopedSelectObject first(memory.get(), red.get());
        {
            ScopedSelectObject second(memory.get(), blue.get());
            EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_BRUSH), blue.get());
        }
        EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_BRUSH), red.get());
    }
    EXPECT_EQ(GetCurrentObject(memory.get(), OBJ_BRUSH), originalBrush);
    // No longer selected anywhere, so the brushes can be deleted.
    HBRUSH raw = red.get();
    red.reset();
    EXPECT_EQ(GetObjectType(raw), 0u);
}

TEST(Holders, RegKeyOpensCreatesAndCloses)
{
    const wchar_t path[] = L"SOFTWARE\\PlumoraFwTest";
    RegKey key;
    EXPECT_EQ(key.Create(HKEY_CURRENT_USER, path, KEY_ALL_ACCESS), ERROR_SUCCESS);
    ASSERT_TRUE(key);
    EXPECT_EQ(key.SetDword(L"Value", 7), ERROR_SUCCESS);
    RegKey moved(std::move(key));
    EXPECT_FALSE(key);
    DWORD value = 0;
    EXPECT_TRUE(moved.QueryDword(L"Value", value));
    EXPECT_EQ(value, 7u);
    moved.Close();
    EXPECT_FALSE(moved.QueryDword(L"Value", value));

    RegKey missing;
    EXPECT_NE(missing.Open(HKEY_CURRENT_USER, L"SOFTWARE\\PlumoraFwTest\\Missing", KEY_READ), ERROR_SUCCESS);
    EXPECT_FALSE(missing);
    RegDeleteTreeW(HKEY_CURRENT_USER, path);
}

}  // namespace
