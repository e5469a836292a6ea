#include "settings/Settings.h"
#include "support/Registry.h"

#include <gtest/gtest.h>

namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override { testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora"); }
    void TearDown() override { testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora"); }
};

TEST_F(SettingsTest, FirstStartDefaults)
{
    PlayerSettings p = LoadPlayerSettings();
    RECT work = PrimaryWorkArea();
    EXPECT_EQ(p.mainPos.x, (work.left + work.right) / 2);
    EXPECT_EQ(p.mainPos.y, (work.top + work.bottom) / 2);
    EXPECT_EQ(p.playerColor, 0xFF0080FFu);  // red 0, green 128, blue 255
    EXPECT_EQ(p.wheelSeeking, 2);
    EXPECT_EQ(p.vidRenderer, 0);
    EXPECT_EQ(p.repeat, 0);
    EXPECT_FALSE(p.shuffle);
    EXPECT_FALSE(p.mainOnTop);

    VideoSettings v = LoadVideoSettings();
    EXPECT_EQ(v.vidPos.x, -1);
    EXPECT_EQ(v.vidPos.y, -1);
    EXPECT_FALSE(v.vidOnTop);

    MngrSettings m = LoadMngrSettings(nullptr, {200, 150, 150, 50, 50});
    EXPECT_EQ(m.rect.right - m.rect.left, 560);
    EXPECT_EQ(m.rect.bottom - m.rect.top, 510);
    EXPECT_EQ(m.colOrder, (std::vector<int32_t>{1, 2, 0, 3, 4, 5}));
    EXPECT_EQ(m.colWidth, (std::vector<int32_t>{200, 150, 150, 50, 50}));
    EXPECT_EQ(m.idList, 1u);
}

TEST_F(SettingsTest, ValuesOfTheWrongTypeKeepTheirDefaults)
{
    testreg::SetDword(L"MainPos", 0x00100010);
    testreg::SetString(L"Repeat", L"2");
    testreg::SetValue(L"PlayerColor", REG_BINARY, "\x01\x02\x03\x00", 4);
    std::vector<BYTE> ten(10, 1);
    testreg::SetValue(L"MngrColOrder", REG_BINARY, ten.data(), 10);
    testreg::SetValue(L"MngrColWidth", REG_BINARY, nullptr, 0);

    PlayerSettings p = LoadPlayerSettings();
    RECT work = PrimaryWorkArea();
    EXPECT_EQ(p.mainPos.x, (work.left + work.right) / 2);
    EXPECT_EQ(p.repeat, 0);
    EXPECT_EQ(p.playerColor, 0xFF0080FFu);

    MngrSettings m = LoadMngrSettings(nullptr, {7, 8});
    EXPECT_EQ(m.colOrder, (std::vector<int32_t>{1, 2, 0, 3, 4, 5}));
    EXPECT_EQ(m.colWidth, (std::vector<int32_t>{7, 8}));
}

TEST_F(SettingsTest, ValuesReadWithoutTypeCheck)
{
    int32_t xy[2] = {300, -20};
    testreg::SetValue(L"VidPos", REG_DWORD_BIG_ENDIAN, xy, sizeof(xy));
    DWORD list = 42;
    testreg::SetValue(L"MngrIdList", REG_BINARY, &list, sizeof(list));
    EXPECT_EQ(LoadVideoSettings().vidPos.x, 300);
    EXPECT_EQ(LoadVideoSettings().vidPos.y, -20);
    EXPECT_EQ(LoadMngrSettings(nullptr, {}).idList, 42u);
}

// A value of the right type but another size than its form is as good as missing:
// nothing of it may reach the fields, neither a few bytes of a short value nor the
// head of a long one. "VidPos" and "MngrIdList" are read whatever their type, so
// their size is all that guards them.
TEST_F(SettingsTest, ValuesOfAnotherSizeKeepTheirDefaults)
{
    struct Case {
        const wchar_t* name;
        DWORD type;
        DWORD size;  // of the right form
    } cases[] = {
        {L"MainPos", REG_BINARY, 8},     {L"VidPos", REG_BINARY, 8},     {L"VidPos", REG_DWORD, 8},
        {L"MngrRect", REG_BINARY, 16},   {L"MngrIdList", REG_DWORD, 4},  {L"MngrIdList", REG_BINARY, 4},
        {L"Repeat", REG_DWORD, 4},       {L"Shuffle", REG_DWORD, 4},     {L"PlayerColor", REG_DWORD, 4},
        {L"WheelSeeking", REG_DWORD, 4}, {L"VidRenderer", REG_DWORD, 4}, {L"VidOnTop", REG_DWORD, 4},
        {L"MainOnTop", REG_DWORD, 4},
    };
    const RECT work = PrimaryWorkArea();
    const std::vector<BYTE> bytes(64, 0x07);
    for (const Case& c : cases) {
        for (const DWORD size : {DWORD(1), DWORD(3), c.size - 1, c.size + 1, c.size + 4}) {
            SCOPED_TRACE(testing::PrintToString(std::wstring(c.name)) + " of " + std::to_string(size) + " bytes");
            testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora");
            testreg::SetValue(c.name, c.type, bytes.data(), size);
            ASSERT_EQ(testreg::ReadSetting(c.name).data.size(), size);

            PlayerSettings p = LoadPlayerSettings();
            EXPECT_EQ(p.mainPos.x, (work.left + work.right) / 2);
            EXPECT_EQ(p.mainPos.y, (work.top + work.bottom) / 2);
            EXPECT_EQ(p.repeat, 0);
            EXPECT_FALSE(p.shuffle);
            EXPECT_EQ(p.playerColor, 0xFF0080FFu);
            EXPECT_EQ(p.wheelSeeking, 2);
            EXPECT_EQ(p.vidRenderer, 0);
            EXPECT_FALSE(p.mainOnTop);
            VideoSettings v = LoadVideoSettings();
            EXPECT_EQ(v.vidPos.x, -1);
            EXPECT_EQ(v.vidPos.y, -1);
            EXPECT_FALSE(v.vidOnTop);
            MngrSettings m = LoadMngrSettings(nullptr, {});
            EXPECT_EQ(m.rect.right - m.rect.left, 560);
            EXPECT_EQ(m.rect.bottom - m.rect.top, 510);
            EXPECT_EQ(m.idList, 1u);
        }
    }
}

TEST_F(SettingsTest, FlagsAreWrittenBackAsZeroOrOne)
{
    testreg::SetDword(L"Shuffle", 7);
    testreg::SetDword(L"MainOnTop", 0x100);
    testreg::SetDword(L"Repeat", 2);
    PlayerSettings p = LoadPlayerSettings();
    EXPECT_TRUE(p.shuffle);
    EXPECT_TRUE(p.mainOnTop);
    SavePlayerWindowGroup(p);
    EXPECT_EQ(testreg::ReadSetting(L"Shuffle").AsDword(), 1u);
    EXPECT_EQ(testreg::ReadSetting(L"MainOnTop").AsDword(), 1u);
    EXPECT_EQ(testreg::ReadSetting(L"Repeat").AsDword(), 2u);
}

TEST_F(SettingsTest, RoundTripsInTheStoredForms)
{
    PlayerSettings p = LoadPlayerSettings();
    p.mainPos = {-50, 1000};
    SavePlayerWindowGroup(p);
    testreg::Value pos = testreg::ReadSetting(L"MainPos");
    EXPECT_EQ(pos.type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(pos.data.size(), 8u);
    EXPECT_EQ(LoadPlayerSettings().mainPos.x, -50);
    EXPECT_EQ(LoadPlayerSettings().mainPos.y, 1000);

    // The colour lives in memory as ARGB and on disk as a COLORREF.
    SaveAppearanceGroup(0xFF112233, 5);
    EXPECT_EQ(testreg::ReadSetting(L"PlayerColor").AsDword(), 0x00332211u);
    EXPECT_EQ(LoadPlayerSettings().playerColor, 0xFF112233u);
    EXPECT_EQ(LoadPlayerSettings().wheelSeeking, 5);

    SaveVideoSettings({{640, 480}, true});
    EXPECT_EQ(testreg::ReadSetting(L"VidPos").type, static_cast<DWORD>(REG_BINARY));
    EXPECT_EQ(testreg::ReadSetting(L"VidOnTop").AsDword(), 1u);

    MngrSettings m = LoadMngrSettings(nullptr, {1, 2, 3});
    m.colOrder = {5, 4, 3, 2, 1, 0};
    m.idList = 9;
    SaveMngrSettings(m);
    MngrSettings back = LoadMngrSettings(nullptr, {1, 2, 3});
    EXPECT_EQ(back.colOrder, m.colOrder);
    EXPECT_EQ(back.colWidth, m.colWidth);
    EXPECT_EQ(back.idList, 9u);
    EXPECT_TRUE(EqualRect(&back.rect, &m.rect));
}

TEST_F(SettingsTest, ManagerRectangleIsMovedIntoTheWorkArea)
{
    RECT work = PrimaryWorkArea();
    int32_t r[4] = {work.left - 100, work.bottom - 10, work.left + 460, work.bottom + 500};
    testreg::SetValue(L"MngrRect", REG_BINARY, r, sizeof(r));
    MngrSettings m = LoadMngrSettings(nullptr, {});
    EXPECT_EQ(m.rect.left, work.left);
    EXPECT_EQ(m.rect.right, work.left + 560);
    EXPECT_EQ(m.rect.bottom, work.bottom);
    EXPECT_EQ(m.rect.bottom - m.rect.top, 510);
}

TEST(WorkArea, MoveIntoArea)
{
    const RECT area = {0, 0, 1280, 984};
    struct {
        RECT in, out;
    } cases[] = {
        {{-10, 5, 98, 113}, {0, 5, 108, 113}},              // left edge first
        {{1200, 900, 1308, 1008}, {1172, 876, 1280, 984}},  // right and bottom
        {{-10, -10, 2000, 2000}, {0, 0, 2010, 2010}},       // larger than the area: left and top win
        {{100, 100, 208, 208}, {100, 100, 208, 208}},
    };
    for (auto& c : cases) {
        RECT r = c.in;
        MoveIntoArea(r, area);
        EXPECT_TRUE(EqualRect(&r, &c.out)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    }
}

}  // namespace
