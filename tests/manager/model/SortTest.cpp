// Sorting a list by its items' texts, track numbers, lengths and ids.
#include "manager/model/ModelFixture.h"

namespace {

struct Song {
    const wchar_t* title;
    const wchar_t* album;
    const wchar_t* artist;
    uint32_t track;
    int64_t seconds;  // 0: not measured
};

// Stored in this order, so item ids ascend in it.
const Song Songs[] = {
    {L"delta", L"Blue", L"zed", 2, 600}, {L"Alpha", L"blue", L"Amy", 1, 70}, {L"charlie", L"Red", L"amy", 1, 9},
    {L"bravo", L"Blue", L"Zed", 1, 70},  {L"echo", L"", L"", 0, 0},
};

struct SortCase {
    const char* name;
    int key;
    bool ascending;
    const wchar_t* order;  // titles
};

class SortKeys : public ModelTest, public ::testing::WithParamInterface<SortCase> {
protected:
    PlayList& SongList()
    {
        PlayList* list = model->AddList(std::make_unique<PlayList>(0, L"Songs"));
        std::vector<PlayEntry> entries;
        for (const Song& song : Songs) {
            PlayEntry entry = NewEntry(song.title);
            entry.item->album = song.album;
            entry.item->artist = song.artist;
            entry.item->track = song.track;
            entry.item->duration = song.seconds * 10000000;
            entries.push_back(entry);
        }
        model->AppendEntries(entries, list->id);
        // Stored in the given order, shown shuffled: sorting by id restores it.
        std::swap(list->Entries()[0], list->Entries()[4]);
        std::swap(list->Entries()[1], list->Entries()[2]);
        return *list;
    }
};

TEST_P(SortKeys, OrdersAndStoresTheList)
{
    const SortCase& c = GetParam();
    PlayList& list = SongList();
    const uint32_t id = list.id;

    EXPECT_TRUE(model->SortList(id, c.key, c.ascending));
    EXPECT_EQ(Titles(list), c.order);

    model->ReleaseLists();
    PlayList* reloaded = model->GetList(id);
    ASSERT_NE(reloaded, nullptr);
    EXPECT_EQ(Titles(*reloaded), c.order);
}

// Texts compare without regard to case; albums by track, then title; artists by title.
INSTANTIATE_TEST_SUITE_P(
    Model, SortKeys,
    ::testing::Values(SortCase{"TitleAscending", SortTitle, true, L"Alpha bravo charlie delta echo"},
                      SortCase{"TitleDescending", SortTitle, false, L"echo delta charlie bravo Alpha"},
                      SortCase{"AlbumAscending", SortAlbum, true, L"echo Alpha bravo delta charlie"},
                      SortCase{"AlbumDescending", SortAlbum, false, L"charlie delta bravo Alpha echo"},
                      SortCase{"KeyOneSortsByAlbum", 1, true, L"echo Alpha bravo delta charlie"},
                      SortCase{"ArtistAscending", SortArtist, true, L"echo Alpha charlie bravo delta"},
                      SortCase{"ArtistDescending", SortArtist, false, L"delta bravo charlie Alpha echo"},
                      SortCase{"ItemIdAscending", SortItemId, true, L"delta Alpha charlie bravo echo"},
                      SortCase{"ItemIdDescending", SortItemId, false, L"echo bravo charlie Alpha delta"},
                      SortCase{"OtherKeysSortById", 0, true, L"delta Alpha charlie bravo echo"},
                      // 0:09 before 1:10 before 10:00, as numbers and not as texts; equal
                      // lengths by title; an unmeasured length first.
                      SortCase{"DurationAscending", SortDuration, true, L"echo charlie Alpha bravo delta"},
                      SortCase{"DurationDescending", SortDuration, false, L"delta bravo Alpha charlie echo"}),
    [](const ::testing::TestParamInfo<SortCase>& info) { return std::string(info.param.name); });

TEST_F(ModelTest, SortingThePlayingQueueKeepsItsLinksAndFindsTheCurrentEntry)
{
    FillQueue({L"c", L"a", L"b"});
    PlayQueueAt(0);
    const uint32_t currentKey = queue->At(0).key;
    const std::vector<int32_t> linksBefore = LinkIds(*queue);
    const int32_t links = static_cast<int32_t>(queue->Count());

    EXPECT_TRUE(model->SortList(QUEUE_LIST_ID, SortTitle, true));
    model->ResyncCurrent(currentKey, *queue);
    EXPECT_EQ(queue->At(model->CurIndex()).linkId, linksBefore[0]);

    EXPECT_EQ(Titles(*queue), L"a b c");
    EXPECT_EQ(model->CurIndex(), 2u);
    EXPECT_TRUE(host.played.empty());  // the same entry plays on
    EXPECT_EQ(StoredQueue(), L"a b c");
    Db db(DbPath());
    EXPECT_EQ(db.Int("SELECT count(*) FROM playlink"), links);
}

// Titles of letters, digits and spaces mixed with titles that need the platform's
// linguistic comparison (accents, punctuation, other scripts): a sorted list is in the
// order CompareStringW gives, ignoring case, between every two neighbours.
TEST_F(ModelTest, SortingFollowsTheLinguisticOrderOfTheTexts)
{
    const wchar_t* pieces[] = {L"a", L"B", L"z", L"Z", L"0", L"9", L"1", L" ",  L"é",  L"E", L"-",
                               L"'", L"_", L".", L"ß", L"ö", L"Ö", L"ж", L"10", L"ab", L"AB"};
    const size_t pieceCount = sizeof(pieces) / sizeof(pieces[0]);
    PlayList* list = model->AddList(std::make_unique<PlayList>(0, L"Mixed"));
    ASSERT_NE(list, nullptr);
    std::vector<PlayEntry> entries;
    for (int i = 0; i < 400; ++i) {
        std::wstring title;
        const int length = 1 + rand() % 5;
        // Half of the titles only of letters, digits and spaces.
        const size_t range = i % 2 ? pieceCount : 8;
        for (int k = 0; k < length; ++k)
            title += pieces[static_cast<size_t>(rand()) % range];
        entries.push_back(NewEntry(L"x"));
        entries.back().item->title = title;
    }
    model->AppendEntries(entries, list->id);

    for (bool ascending : {true, false}) {
        ASSERT_TRUE(model->SortList(list->id, SortTitle, ascending));
        for (size_t i = 1; i < list->Count(); ++i) {
            const std::wstring& a = list->At(i - 1).item->title;
            const std::wstring& b = list->At(i).item->title;
            int order = CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), static_cast<int>(a.size()),
                                       b.c_str(), static_cast<int>(b.size()));
            EXPECT_NE(order, ascending ? CSTR_GREATER_THAN : CSTR_LESS_THAN)
                << "\"" << testing::PrintToString(a) << "\" before \"" << testing::PrintToString(b) << "\"";
        }
    }
}

}  // namespace
