// The protocol's code-to-payload table, checked by the compiler: a post whose payload
// does not match its code, or a value posted for a code that carries a payload, does
// not compile. The detection below asks whether such a post would compile.
#include "manager/Protocol.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace {

template <auto Code, class Arg, class = void>
struct CanPost : std::false_type {
};
template <auto Code, class Arg>
struct CanPost<Code, Arg, std::void_t<decltype(PostAppMsg<Code>(HWND{}, std::declval<Arg>()))>> : std::true_type {
};

template <class T>
using Owned = std::unique_ptr<T>;

static_assert(std::is_same_v<PayloadType<ToManager::PlayFiles>, FileList>);
static_assert(std::is_same_v<PayloadType<ToManager::Duration>, ItemReport>);
static_assert(std::is_same_v<PayloadType<ToManager::Stopped>, ItemReport>);
static_assert(std::is_same_v<PayloadType<ToPlayer::Play>, NowPlaying>);
static_assert(std::is_same_v<PayloadType<ToManager::FilesRead>, FileReads>);
static_assert(std::is_same_v<PayloadType<ToManager::AddExpanded>, ExpandedAdd>);
static_assert(std::is_same_v<PayloadType<ToManager::ListSaved>, SavedList>);
static_assert(std::is_void_v<PayloadType<ToManager::Next>>);
static_assert(std::is_void_v<PayloadType<ToPlayer::ManagerState>>);

// The right payloads compile.
static_assert(CanPost<ToManager::PlayFiles, Owned<FileList>>::value);
static_assert(CanPost<ToManager::Duration, Owned<ItemReport>>::value);
static_assert(CanPost<ToPlayer::Play, Owned<NowPlaying>>::value);
static_assert(CanPost<ToManager::Next, LPARAM>::value);
// A payload of the wrong type for its code does not.
static_assert(!CanPost<ToManager::PlayFiles, Owned<NowPlaying>>::value);
static_assert(!CanPost<ToManager::Duration, Owned<int64_t>>::value);
static_assert(!CanPost<ToPlayer::Play, Owned<FileList>>::value);
// Nor a bare value for a code that carries a payload, nor a payload for a value code.
static_assert(!CanPost<ToManager::PlayFiles, LPARAM>::value);
static_assert(!CanPost<ToManager::Duration, LPARAM>::value);
static_assert(!CanPost<ToManager::Next, Owned<FileList>>::value);

// The numbers are the wire's.
static_assert(static_cast<WPARAM>(ToManager::Quit) == 0 && static_cast<WPARAM>(ToManager::PlayFiles) == 1 &&
              static_cast<WPARAM>(ToManager::Next) == 2 && static_cast<WPARAM>(ToManager::Stopped) == 4 &&
              static_cast<WPARAM>(ToManager::Previous) == 5 && static_cast<WPARAM>(ToManager::Start) == 6 &&
              static_cast<WPARAM>(ToManager::ShowManager) == 7 &&
              static_cast<WPARAM>(ToManager::ShuffleChanged) == 30 && static_cast<WPARAM>(ToManager::Duration) == 40);
static_assert(static_cast<WPARAM>(ToPlayer::Play) == 2 && static_cast<WPARAM>(ToPlayer::ManagerState) == 7 &&
              static_cast<WPARAM>(ToPlayer::ToggleControl) == 10 &&
              static_cast<WPARAM>(ToPlayer::ManagerActivate) == 20 && static_cast<WPARAM>(ToPlayer::FollowMove) == 50 &&
              static_cast<WPARAM>(ToPlayer::FollowMoveEnd) == 51);

// A received message frees its payload when the handler does not take it, also for
// codes the receiver ignores; a taken payload belongs to the taker.
TEST(ProtocolTable, AdoptionFreesWhatIsNotTaken)
{
    {
        auto* files = new FileList{L"a", L"b"};
        AppMsg<ToManager> msg(static_cast<WPARAM>(ToManager::PlayFiles), reinterpret_cast<LPARAM>(files));
        // Not taken: freed with msg.
    }
    {
        auto* report = new ItemReport{7, 9};
        AppMsg<ToManager> msg(static_cast<WPARAM>(ToManager::Duration), reinterpret_cast<LPARAM>(report));
        EXPECT_EQ(msg.Take<ToManager::PlayFiles>(), nullptr);  // another code's payload is not handed out
        std::unique_ptr<ItemReport> taken = msg.Take<ToManager::Duration>();
        ASSERT_EQ(taken.get(), report);
        EXPECT_EQ(taken->ticket, 7u);
        EXPECT_EQ(msg.Take<ToManager::Duration>(), nullptr);  // taken once
    }
    {
        // A value code keeps its value; nothing is freed.
        AppMsg<ToManager> msg(static_cast<WPARAM>(ToManager::Next), 2);
        EXPECT_EQ(msg.Code(), ToManager::Next);
        EXPECT_EQ(msg.Value(), 2);
    }
    {
        // An unknown code: its LPARAM is not ours to free.
        AppMsg<ToPlayer> msg(99, 12345);
        EXPECT_EQ(msg.Value(), 12345);
    }
}

}  // namespace
