#include "fw/OleDataSource.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

UniqueGlobal Block(const std::string& bytes)
{
    UniqueGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes.size()));
    GlobalLockGuard lock(block.get());
    std::memcpy(lock.get(), bytes.data(), bytes.size());
    return block;
}

std::string Bytes(HGLOBAL block)
{
    GlobalLockGuard lock(block);
    return std::string(lock.As<char>(), GlobalSize(block));
}

FORMATETC Format(UINT format, DWORD tymed = TYMED_HGLOBAL, LONG index = -1)
{
    return FORMATETC{static_cast<CLIPFORMAT>(format), nullptr, DVASPECT_CONTENT, index, tymed};
}

class OleDataSourceTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(OleInitialize(nullptr))); }
    void TearDown() override { OleUninitialize(); }

    const UINT first_ = RegisterClipboardFormatW(L"Plumora test first");
    const UINT second_ = RegisterClipboardFormatW(L"Plumora test second");
};

TEST_F(OleDataSourceTest, HandsOutCopiesOfItsBlocksOnlyForGlobalMemoryContent)
{
    ComPtr<COleDataSource> source = COleDataSource::Create();
    source->CacheGlobalData(static_cast<CLIPFORMAT>(first_), Block("abc"));
    FORMATETC format = Format(first_);
    EXPECT_EQ(source->QueryGetData(&format), S_OK);
    STGMEDIUM medium{};
    ASSERT_EQ(source->GetData(&format, &medium), S_OK);
    EXPECT_EQ(medium.tymed, static_cast<DWORD>(TYMED_HGLOBAL));
    EXPECT_EQ(medium.pUnkForRelease, nullptr);
    EXPECT_EQ(Bytes(medium.hGlobal), "abc");
    ReleaseStgMedium(&medium);
    // A second request gets its own copy: the first was freed above.
    ASSERT_EQ(source->GetData(&format, &medium), S_OK);
    EXPECT_EQ(Bytes(medium.hGlobal), "abc");
    ReleaseStgMedium(&medium);

    const FORMATETC refused[] = {Format(second_), Format(first_, TYMED_ISTREAM), Format(first_, TYMED_HGLOBAL, 0)};
    for (FORMATETC f : refused) {
        EXPECT_NE(source->QueryGetData(&f), S_OK);
        EXPECT_TRUE(FAILED(source->GetData(&f, &medium)));
    }
}

TEST_F(OleDataSourceTest, SetDataAddsOrReplacesAFormatAndEnumerationListsThem)
{
    ComPtr<COleDataSource> source = COleDataSource::Create();
    source->CacheGlobalData(static_cast<CLIPFORMAT>(first_), Block("one"));
    FORMATETC format = Format(second_);
    STGMEDIUM given{};
    given.tymed = TYMED_HGLOBAL;
    given.hGlobal = Block("handed over").release();
    ASSERT_EQ(source->SetData(&format, &given, TRUE), S_OK);  // the source owns it now
    FORMATETC firstFormat = Format(first_);
    STGMEDIUM kept{};
    kept.tymed = TYMED_HGLOBAL;
    UniqueGlobal mine = Block("copied");
    kept.hGlobal = mine.get();
    ASSERT_EQ(source->SetData(&firstFormat, &kept, FALSE), S_OK);
    EXPECT_EQ(Bytes(mine.get()), "copied");

    STGMEDIUM medium{};
    ASSERT_EQ(source->GetData(&format, &medium), S_OK);
    EXPECT_EQ(Bytes(medium.hGlobal), "handed over");
    ReleaseStgMedium(&medium);
    ASSERT_EQ(source->GetData(&firstFormat, &medium), S_OK);
    EXPECT_EQ(Bytes(medium.hGlobal), "copied");
    ReleaseStgMedium(&medium);

    ComPtr<IEnumFORMATETC> formats;
    ASSERT_EQ(source->EnumFormatEtc(DATADIR_GET, &formats), S_OK);
    std::vector<UINT> listed;
    FORMATETC f;
    ULONG fetched = 0;
    while (formats->Next(1, &f, &fetched) == S_OK)
        listed.push_back(f.cfFormat);
    EXPECT_EQ(listed, (std::vector<UINT>{first_, second_}));
    EXPECT_EQ(source->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL);
}

TEST_F(OleDataSourceTest, TheClipboardTakesTheSource)
{
    ComPtr<COleDataSource> source = COleDataSource::Create();
    source->CacheGlobalData(static_cast<CLIPFORMAT>(first_), Block("clip"));
    ASSERT_EQ(source->SetClipboard(), S_OK);
    source.Reset();
    EXPECT_TRUE(IsClipboardFormatAvailable(first_));
    ComPtr<IDataObject> data;
    ASSERT_EQ(OleGetClipboard(&data), S_OK);
    FORMATETC format = Format(first_);
    STGMEDIUM medium{};
    ASSERT_EQ(data->GetData(&format, &medium), S_OK);
    EXPECT_EQ(Bytes(medium.hGlobal), "clip");
    ReleaseStgMedium(&medium);
    data.Reset();
    EXPECT_EQ(OleSetClipboard(nullptr), S_OK);
}

}  // namespace
