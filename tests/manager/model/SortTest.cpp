// Sorting a list by its items' texts, track numbers and ids.
#include "manager/model/ModelFixture.h"

namespace {

struct Song {
    const wchar_t* title;
    const wchar_t* album;
    const wchar_t* artist;
    uint32_t track;
};

// Stored in this order, so item ids ascend in it.
const Song Songs[] = {
    {L"delta", L"Blue", L"zed", 2}, {L"Alpha", L"blue", L"Amy", 1}, {L"charlie", L"Red", L"amy", 1},
    {L"bravo", L"Blue", L"Zed", 1}, {L"echo", L"", L"", 0},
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
                      SortCase{"OtherKeysSortById", 0, true, L"delta Alpha charlie bravo echo"}),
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

}  // namespace
