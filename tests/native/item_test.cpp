#include "manager/media/ItemFormat.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

void ExpectSame(const ItemRecord& a, const ItemRecord& b)
{
    EXPECT_EQ(a.id, b.id);
    EXPECT_EQ(a.track, b.track);
    EXPECT_EQ(a.duration, b.duration);
    EXPECT_EQ(a.begin, b.begin);
    EXPECT_EQ(a.end, b.end);
    EXPECT_EQ(a.path, b.path);
    EXPECT_EQ(a.title, b.title);
    EXPECT_EQ(a.album, b.album);
    EXPECT_EQ(a.artist, b.artist);
}

ItemRecord FullItem()
{
    ItemRecord item;
    item.id = -7;
    item.track = 0xFFFFFFFFu;
    item.duration = 1234567890123;
    item.begin = INT64_MIN;
    item.end = INT64_MAX;
    item.path = u"C:\\Music\\\u00e9t\u00e9.mp3";
    item.title = u"Title \U0001F3B5";
    item.album = u"Album";
    item.artist = u"Artist";
    return item;
}

void Put16(std::vector<uint8_t>& out, uint16_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

std::vector<uint8_t> Record(uint16_t type, std::vector<uint8_t> data)
{
    std::vector<uint8_t> out;
    Put16(out, type);
    Put16(out, static_cast<uint16_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

std::vector<uint8_t> Utf16(const std::u16string& text)
{
    std::vector<uint8_t> out;
    for (char16_t c : text)
        Put16(out, c);
    return out;
}

std::vector<uint8_t> Join(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> out;
    for (const auto& part : parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

std::vector<ItemRecord> Read(const std::vector<uint8_t>& block, bool expectWhole = true)
{
    std::vector<ItemRecord> items;
    EXPECT_EQ(ReadItemBlock(block.data(), block.size(), items), expectWhole);
    return items;
}

TEST(ItemFormat, WritesTheSixtyByteExampleByteForByte)
{
    ItemRecord item;
    item.id = 5;
    item.track = 2;
    item.path = u"a:\\b";
    std::vector<uint8_t> expected = {0x67, 0x00, 0x28, 0x00, 0x05, 0x00, 0x00, 0x00,
                                     0,    0,    0,    0,    0x02, 0x00, 0x00, 0x00};
    expected.resize(expected.size() + 28, 0);
    expected.insert(expected.end(), {0x07, 0x00, 0x08, 0x00, 'a', 0, ':', 0, '\\', 0, 'b', 0, 0x68, 0x00, 0x00, 0x00});
    ASSERT_EQ(expected.size(), 60u);

    EXPECT_EQ(ItemDescriptionSize(item), 60u);
    EXPECT_EQ(WriteItemBlock({item}), expected);
    const std::vector<ItemRecord> back = Read(expected);
    ASSERT_EQ(back.size(), 1u);
    ExpectSame(back[0], item);
}

TEST(ItemFormat, WritesTextsInFixedOrderAndLeavesEmptyOnesOut)
{
    ItemRecord item;
    item.path = u"p";
    item.artist = u"ar";
    item.album = u"al";
    const std::vector<uint8_t> block = WriteItemBlock({item});
    std::vector<uint16_t> types;
    for (size_t at = 0; at + 4 <= block.size();) {
        types.push_back(static_cast<uint16_t>(block[at] | block[at + 1] << 8));
        at += 4 + (block[at + 2] | block[at + 3] << 8);
    }
    EXPECT_EQ(types, (std::vector<uint16_t>{RecFixed, RecPath, RecAlbum, RecArtist, RecEnd}));
    EXPECT_EQ(block.size(), 48u + 3 * 4 + 2 * (1 + 2 + 2));
}

TEST(ItemFormat, RoundTripsSeveralItems)
{
    ItemRecord bare;
    ItemRecord second = FullItem();
    second.title.clear();
    const std::vector<ItemRecord> items = {FullItem(), bare, second};
    const std::vector<uint8_t> block = WriteItemBlock(items);
    size_t size = 0;
    for (const ItemRecord& item : items)
        size += ItemDescriptionSize(item);
    EXPECT_EQ(block.size(), size);
    const std::vector<ItemRecord> back = Read(block);
    ASSERT_EQ(back.size(), items.size());
    for (size_t i = 0; i < items.size(); ++i)
        ExpectSame(back[i], items[i]);
}

TEST(ItemFormat, ShortensOverlongTextsWithoutSplittingASurrogatePair)
{
    ItemRecord item;
    item.title.assign(40000, u'x');
    item.artist.assign(kItemMaxTextUnits - 1, u'y');
    item.artist += u"\U0001F3B5";  // the pair straddles the limit
    item.album.assign(kItemMaxTextUnits, u'z');
    const std::vector<ItemRecord> back = Read(WriteItemBlock({item}));
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].title, std::u16string(kItemMaxTextUnits, u'x'));
    EXPECT_EQ(back[0].artist, std::u16string(kItemMaxTextUnits - 1, u'y'));
    EXPECT_EQ(back[0].album, item.album);
}

TEST(ItemFormat, ReadsRecordsInAnyOrderAndSkipsUnknownTypes)
{
    std::vector<uint8_t> fixed(40, 0);
    fixed[0] = 9;   // id
    fixed[8] = 3;   // track
    fixed[16] = 1;  // duration
    const std::vector<uint8_t> block =
        Join({Record(RecArtist, Utf16(u"Art")), Record(999, {1, 2, 3}), Record(RecFixed, fixed),
              Record(RecTitle, Utf16(u"T")), Record(RecPath, Utf16(u"p.mp3")), Record(RecEnd, {})});
    const std::vector<ItemRecord> back = Read(block);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].id, 9);
    EXPECT_EQ(back[0].track, 3u);
    EXPECT_EQ(back[0].duration, 1);
    EXPECT_EQ(back[0].artist, u"Art");
    EXPECT_EQ(back[0].title, u"T");
    EXPECT_EQ(back[0].path, u"p.mp3");
}

TEST(ItemFormat, OddLengths)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> block;
        int32_t id;
        std::u16string title;
    };
    std::vector<uint8_t> fixed(40, 0);
    fixed[0] = 4;
    std::vector<uint8_t> longFixed = fixed;
    longFixed.push_back(0x55);
    std::vector<uint8_t> oddTitle = Utf16(u"ab");
    oddTitle.push_back('c');
    const Case cases[] = {
        {"odd text length drops the last byte", Join({Record(RecTitle, oddTitle), Record(RecEnd, {})}), 0, u"ab"},
        {"one-byte text is empty", Join({Record(RecTitle, {'x'}), Record(RecEnd, {})}), 0, u""},
        {"short RecFixed is skipped", Join({Record(RecFixed, {4, 0, 0, 0}), Record(RecEnd, {})}), 0, u""},
        {"long RecFixed is skipped", Join({Record(RecFixed, longFixed), Record(RecEnd, {})}), 0, u""},
        {"the later RecFixed wins", Join({Record(RecFixed, longFixed), Record(RecFixed, fixed), Record(RecEnd, {})}), 4,
         u""},
        {"RecEnd with data ends the item", Join({Record(RecTitle, Utf16(u"t")), Record(RecEnd, {1, 2})}), 0, u"t"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<ItemRecord> back = Read(c.block);
        ASSERT_EQ(back.size(), 1u);
        EXPECT_EQ(back[0].id, c.id);
        EXPECT_EQ(back[0].title, c.title);
    }
}

TEST(ItemFormat, ABlockCutInsideADescriptionKeepsTheItemsBeforeIt)
{
    const ItemRecord first = FullItem();
    ItemRecord second;
    second.id = 2;
    second.path = u"second";
    const std::vector<uint8_t> block = WriteItemBlock({first, second});
    const size_t firstSize = ItemDescriptionSize(first);
    // Every cut inside the second description: in a header, in the fixed part, in the
    // path, just before RecEnd, inside RecEnd's header.
    for (size_t cut = firstSize + 1; cut < block.size(); ++cut) {
        SCOPED_TRACE(cut);
        std::vector<ItemRecord> items;
        EXPECT_FALSE(ReadItemBlock(block.data(), cut, items));
        ASSERT_EQ(items.size(), 1u);
        ExpectSame(items[0], first);
    }
    std::vector<ItemRecord> items;
    EXPECT_TRUE(ReadItemBlock(block.data(), firstSize, items));
    EXPECT_EQ(items.size(), 1u);
}

TEST(ItemFormat, ARecordLongerThanTheBlockIsNeverRead)
{
    // The length claims more than is there; the reader must not look past the end.
    std::vector<uint8_t> block = Record(RecTitle, Utf16(u"abcd"));
    block[2] = 0xFF;
    block[3] = 0xFF;
    std::vector<uint8_t> exact(block.begin(), block.end());
    EXPECT_TRUE(Read(exact, false).empty());
    EXPECT_TRUE(Read({}, true).empty());
    EXPECT_TRUE(Read({0x68, 0x00}, false).empty());
}

}  // namespace
