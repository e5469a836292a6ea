// Quick search in the item list: typing jumps to a title, and Ctrl+F filters the rows
// by the words typed, without regard to case or accents; the row commands act on the
// entries the rows show.
#include "managerui/RowFilter.h"
#include "managerui/SearchBox.h"
#include "managerui/TextFold.h"
#include "res/resource.h"
#include "support/MngrUiHarness.h"

namespace {

struct MatchCase {
    const char* what;
    const wchar_t* query;
    const wchar_t* title;
    const wchar_t* artist;
    const wchar_t* album;
    const wchar_t* path;
    bool matches;
};

TEST(QuickSearchMatching, WordsMatchAnyTextWithoutCaseOrAccents)
{
    const MatchCase cases[] = {
        {"upper case finds an accented title", L"CAFE", L"Caf\u00e9 del Mar", L"", L"", L"", true},
        {"an accented query finds plain capitals", L"caf\u00e9", L"CAFE", L"", L"", L"", true},
        {"a decomposed accent is an accent", L"cafe", L"Cafe\u0301", L"", L"", L"", true},
        {"an accented capital", L"emile", L"\u00c9MILE", L"", L"", L"", true},
        {"Greek capitals, final sigma and tonos", L"\u03bf\u03b4\u03c5\u03c3\u03c3\u03b5\u03c5\u03c2",
         L"\u039f\u0394\u03a5\u03a3\u03a3\u0395\u03a5\u03a3", L"", L"", L"", true},
        {"Greek accent", L"\u03b1\u03bb\u03c6\u03b1", L"\u0386\u03bb\u03c6\u03b1", L"", L"", L"", true},
        {"Cyrillic case", L"\u043c\u043e\u0441\u043a\u0432\u0430", L"\u041c\u041e\u0421\u041a\u0412\u0410", L"", L"",
         L"", true},
        {"Cyrillic yo is ye", L"\u0435\u043b\u043a\u0430", L"\u0401\u043b\u043a\u0430", L"", L"", L"", true},
        {"sharp s is ss", L"STRASSE", L"Stra\u00dfe", L"", L"", L"", true},
        {"full-width letters", L"abc", L"\uff21\uff22\uff23", L"", L"", L"", true},
        {"kana as they are", L"\u3055\u304f", L"\u3055\u304f\u3089", L"", L"", L"", true},
        {"other kana do not match", L"\u3055\u304f", L"\u3055\u3089", L"", L"", L"", false},
        {"every word, in any text", L"beatles  help", L"Help!", L"The Beatles", L"Help!", L"", true},
        {"words in any order", L"help beatles", L"Yesterday", L"The Beatles", L"Help!", L"", true},
        {"a missing word fails", L"beatles abbey", L"Yesterday", L"The Beatles", L"Help!", L"", false},
        {"a word does not run across two texts", L"helpthe", L"Help", L"The Beatles", L"", L"", false},
        {"the file name", L"track07_live.flac", L"Track 7", L"", L"", L"C:\\Music\\Live\\track07_LIVE.flac", true},
        {"not the folders", L"music", L"Track 7", L"", L"", L"C:\\Music\\Live\\track07.flac", false},
        {"a part of a word", L"ster", L"Yesterday", L"", L"", L"", true},
        {"nothing", L"xyz", L"Yesterday", L"The Beatles", L"Help!", L"C:\\y.mp3", false},
    };
    const TextFold fold = TextFold::FromSystem();
    for (const MatchCase& c : cases) {
        RowFilter filter(fold);
        PlayList list;
        PlayEntry entry;
        auto item = std::make_unique<PlayItem>();
        item->title = c.title;
        item->artist = c.artist;
        item->album = c.album;
        item->path = c.path;
        entry.item = ItemTable::Intern(std::move(item));
        list.Append(std::move(entry));
        filter.SetText(list, c.query);
        ASSERT_TRUE(filter.Active()) << c.what;
        EXPECT_EQ(filter.Entries().size(), c.matches ? 1u : 0u) << c.what;
    }
    // Only spaces is no search.
    EXPECT_TRUE(RowFilter::Words(fold, L"  \u3000 ").empty());
}

TEST(QuickSearchMatching, TypingAndErasingGiveWhatAFreshSearchGives)
{
    const TextFold fold = TextFold::FromSystem();
    PlayList list;
    const wchar_t* titles[] = {L"abc", L"ab", L"b", L"bca", L"a b", L"xaby"};
    for (const wchar_t* title : titles) {
        auto item = std::make_unique<PlayItem>();
        item->title = title;
        PlayEntry entry;
        entry.item = ItemTable::Intern(std::move(item));
        list.Append(std::move(entry));
    }
    auto fresh = [&](const wchar_t* text) {
        RowFilter filter(fold);
        filter.SetText(list, text);
        return filter.Entries();
    };
    RowFilter typing(fold);
    for (const wchar_t* text : {L"a", L"ab", L"ab ", L"ab x", L"ab", L"a", L"b", L"b a", L"bc"}) {
        typing.SetText(list, text);
        EXPECT_EQ(typing.Entries(), fresh(text)) << static_cast<int>(wcslen(text));
    }
    // "bc": the rows show entries 0 and 3.
    EXPECT_EQ(typing.RowOf(3), 1);
    EXPECT_EQ(typing.RowOf(1), -1);
}

class QuickSearchTest : public MngrUiTest {
protected:
    HWND Box() { return GetDlgItem(tabs_, CSearchBox::kId); }
    HWND Focus()
    {
        HWND focus = nullptr;
        OnManager([&] { focus = GetFocus(); });
        return focus;
    }
    // Characters as the focused control receives them from the keyboard.
    void Type(HWND to, const std::wstring& text)
    {
        for (wchar_t c : text)
            PostMessageW(to, WM_CHAR, c, 1);
        Settle();
    }
    int SelectedRow() { return ListView_GetNextItem(list_, -1, LVNI_SELECTED); }
    void OpenFind()
    {
        Key('F', {VK_CONTROL});
        ASSERT_TRUE(IsWindowVisible(Box()));
        ASSERT_EQ(Focus(), Box());
    }
};

TEST_F(QuickSearchTest, TypingInTheListGoesToTheNextTitleThatBeginsSo)
{
    MakeQueue();
    const uint32_t other =
        MakeList(L"Other", {{L"Alpha"}, {L"beta"}, {L"\u00c9mile"}, {L"Bravo"}, {L"Charlie"}, {L"\u00e9migr\u00e9"}});
    OpenWindow();
    ShowList(other);
    Select({0});
    // From the row after the selected one, accents and case aside.
    Type(list_, L"e");
    EXPECT_EQ(SelectedRow(), 2);
    // More letters keep looking from the row found.
    Type(list_, L"mig");
    EXPECT_EQ(SelectedRow(), 5);
    // Nothing begins so: the row stays.
    Type(list_, L"x");
    EXPECT_EQ(SelectedRow(), 5);
}

TEST_F(QuickSearchTest, TypingWrapsAroundToTheTop)
{
    MakeQueue();
    const uint32_t other = MakeList(L"Other", {{L"Alpha"}, {L"beta"}, {L"Bravo"}, {L"Charlie"}, {L"Delta"}});
    OpenWindow();
    ShowList(other);
    Select({3});
    Type(list_, L"b");
    EXPECT_EQ(SelectedRow(), 1);
}

TEST_F(QuickSearchTest, CtrlFFiltersAndTheRowCommandsActOnTheRowsShown)
{
    MakeQueue();
    const uint32_t other =
        MakeList(L"Other", {
                               {L"Caf\u00e9 del Mar", L"Chillout", L"Various"},
                               {L"Yesterday", L"Help!", L"The Beatles"},
                               {L"\u041c\u043e\u0441\u043a\u0432\u0430", L"", L"\u041a\u0438\u043d\u043e"},
                               {L"Help", L"Help!", L"The Beatles"},
                               {L"Something"},
                               {L"Ticket to Ride", L"Help!", L"The Beatles"},
                           });
    OpenWindow();
    ShowList(other);
    OpenFind();

    Type(Box(), L"BEATLES");
    EXPECT_EQ(Rows(), L"Yesterday Help Ticket to Ride");
    Type(Box(), L" d");
    EXPECT_EQ(Rows(), L"Yesterday Ticket to Ride");

    // Delete the second row shown: the entry it shows goes, and the rows follow.
    Select({1});
    Key(VK_DELETE);
    EXPECT_EQ(ListTitles(other), L"Caf\u00e9 del Mar Yesterday \u041c\u043e\u0441\u043a\u0432\u0430 Help Something");
    // The search box keeps the focus while the rows change.
    EXPECT_EQ(Focus(), Box());
    EXPECT_EQ(Rows(), L"Yesterday");

    // Rows the model adds are shown when they match.
    OnManager([&] {
        std::vector<PlayEntry> added;
        added.push_back(MakeEntry({L"Girl", L"Rubber Soul", L"The Beatles"}));
        added.push_back(MakeEntry({L"Angie", L"", L"The Rolling Stones"}));
        Model().AppendEntries(added, other);
    });
    Settle();
    EXPECT_EQ(Rows(), L"Yesterday");
    SendMessageW(Box(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"beatles"));
    Settle();
    EXPECT_EQ(Rows(), L"Yesterday Help Girl");

    // Play from the rows found: the queue holds the rows shown, and the one chosen plays.
    Select({1});
    Key(VK_RETURN);
    EXPECT_EQ(CurrentTitle(), L"Help");
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"Yesterday Help Girl");

    // A file name: only through it does this one match.
    SendMessageW(Box(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"something.mp3"));
    Settle();
    EXPECT_EQ(Rows(), L"Something");

    // Queue the row found by its artist in another script and case.
    SendMessageW(Box(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"\u043a\u0438\u043d\u043e"));
    Settle();
    EXPECT_EQ(Rows(), L"\u041c\u043e\u0441\u043a\u0432\u0430");
    Select({0});
    Key(VK_SPACE);
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"Yesterday Help Girl \u041c\u043e\u0441\u043a\u0432\u0430");

    // Cut the row shown: its entry goes.
    Select({0});
    Key('X', {VK_CONTROL});
    EXPECT_EQ(Rows(), L"");
    EXPECT_EQ(ListTitles(other), L"Caf\u00e9 del Mar Yesterday Help Something Girl Angie");

    // Esc in the box: every row again, no box, the list has the focus.
    SendMessageW(Box(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"girl"));
    Settle();
    Select({0});
    OnManager([&] { SetFocus(Box()); });
    PostMessageW(Box(), WM_KEYDOWN, VK_ESCAPE, 1);
    Settle();
    EXPECT_FALSE(IsWindowVisible(Box()));
    EXPECT_EQ(Focus(), list_);
    EXPECT_EQ(Rows(), L"Caf\u00e9 del Mar Yesterday Help Something Girl Angie");
    // The row found stays selected where the whole list shows it.
    EXPECT_EQ(SelectedRow(), 4);
    EXPECT_TRUE(IsWindow(frame_));
}

TEST_F(QuickSearchTest, EscInTheListEndsTheSearchBeforeItCloses)
{
    MakeQueue();
    const uint32_t other = MakeList(L"Other", {{L"One"}, {L"Two"}, {L"Three"}});
    OpenWindow();
    ShowList(other);
    OpenFind();
    Type(Box(), L"t");
    EXPECT_EQ(Rows(), L"Two Three");
    PostMessageW(Box(), WM_KEYDOWN, VK_DOWN, 1);
    Settle();
    EXPECT_EQ(Focus(), list_);
    EXPECT_EQ(SelectedRow(), 0);

    // Typing in the filtered list looks among the rows shown.
    Type(list_, L"th");
    EXPECT_EQ(SelectedRow(), 1);

    Key(VK_ESCAPE);
    EXPECT_TRUE(IsWindow(frame_));
    EXPECT_FALSE(IsWindowVisible(Box()));
    EXPECT_EQ(Rows(), L"One Two Three");
    EXPECT_EQ(SelectedRow(), 2);
    Key(VK_ESCAPE);
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(frame_); }, 10000));
}

TEST_F(QuickSearchTest, KeysTheSearchBoxEditsWithAreNotTheListsCommands)
{
    MakeQueue({{L"a"}, {L"b"}, {L"c"}});
    OpenWindow();
    ShowList(QUEUE_LIST_ID);
    Select({1});
    Key(VK_DELETE);
    ASSERT_EQ(Rows(), L"a c");
    OpenFind();
    Type(Box(), L"x");
    // Ctrl+Z in the box takes back the typing; the Delete stays done.
    SetMods({VK_CONTROL}, true);
    PostMessageW(Box(), WM_KEYDOWN, 'Z', 1);
    PostMessageW(Box(), WM_KEYUP, 'Z', 0xC0000001);
    Settle();
    SetMods({VK_CONTROL}, false);
    EXPECT_EQ(ListTitles(QUEUE_LIST_ID), L"a c");
    wchar_t text[16] = L"?";
    GetWindowTextW(Box(), text, 16);
    EXPECT_STREQ(text, L"");
}

}  // namespace
