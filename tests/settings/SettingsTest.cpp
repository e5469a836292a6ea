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

// The manager's size and column widths are kept with the dpi they were measured at and
// loaded at the dpi of the monitor the window opens on; its place stays where it was.
TEST_F(SettingsTest, ManagerSizesFollowTheDpi)
{
    const RECT work = PrimaryWorkArea();
    const LONG x = work.left, y = work.top;
    const struct {
        const char* what;
        int stored;  // "MngrDpi": 0 none (a store from before), -1 of another type
        UINT loadAt;
        int width, height;  // stored size
        std::vector<int32_t> widths;
        int wantWidth, wantHeight;
        std::vector<int32_t> wantWidths;
    } cases[] = {
        {"a store from before, at 96 dpi", 0, 96, 560, 510, {200, 24, 65636}, 560, 510, {200, 24, 65636}},
        {"a store from before, at 192 dpi", 0, 192, 560, 510, {200, 24, 65636}, 1120, 1020, {400, 48, 200}},
        {"stored at 192, loaded at 192", 192, 192, 1000, 900, {400, 48}, 1000, 900, {400, 48}},
        {"stored at 192, loaded at 96", 192, 96, 1000, 900, {400, 48}, 500, 450, {200, 24}},
        {"stored at 144, loaded at 96", 144, 96, 840, 765, {300, 36, 44}, 560, 510, {200, 24, 29}},
        {"stored at 96, loaded at 144", 96, 144, 560, 510, {200, 29}, 840, 765, {300, 44}},
        {"a damaged dpi counts as 96", 5000, 192, 500, 400, {100}, 1000, 800, {200}},
        {"a dpi of another type counts as 96", -1, 192, 500, 400, {100}, 1000, 800, {200}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testreg::DeleteTree(HKEY_CURRENT_USER, L"SOFTWARE\\Plumora");
        const int32_t r[4] = {x, y, x + c.width, y + c.height};
        testreg::SetValue(L"MngrRect", REG_BINARY, r, sizeof(r));
        testreg::SetValue(L"MngrColWidth", REG_BINARY, c.widths.data(), static_cast<DWORD>(c.widths.size() * 4));
        if (c.stored > 0) testreg::SetDword(L"MngrDpi", static_cast<DWORD>(c.stored));
        if (c.stored < 0) testreg::SetValue(L"MngrDpi", REG_BINARY, "\xC0\x00\x00\x00", 4);

        MngrSettings m = LoadMngrSettings(nullptr, {1, 2, 3}, c.loadAt);
        EXPECT_EQ(m.dpi, c.loadAt);
        EXPECT_EQ(m.rect.left, x);
        EXPECT_EQ(m.rect.top, y);
        EXPECT_EQ(m.rect.right - m.rect.left, c.wantWidth);
        EXPECT_EQ(m.rect.bottom - m.rect.top, c.wantHeight);
        EXPECT_EQ(m.colWidth, c.wantWidths);
    }
}

TEST_F(SettingsTest, ManagerDefaultsAtTheDpiOfItsMonitor)
{
    const RECT work = PrimaryWorkArea();
    MngrSettings m = LoadMngrSettings(nullptr, {200, 24, 29}, 144);
    EXPECT_EQ(m.dpi, 144u);
    EXPECT_EQ(m.rect.right - m.rect.left, 840);
    EXPECT_EQ(m.rect.bottom - m.rect.top, 765);
    EXPECT_EQ((m.rect.left + m.rect.right) / 2, (work.left + work.right) / 2);
    EXPECT_EQ(m.colWidth, (std::vector<int32_t>{300, 36, 44}));

    // Without a dpi asked for, the sizes are those of the monitor near the window.
    MngrSettings nearby = LoadMngrSettings(nullptr, {200});
    EXPECT_EQ(nearby.dpi, DpiNearWindow(nullptr));
}

TEST_F(SettingsTest, ManagerSizesAreStoredWithTheirDpi)
{
    MngrSettings m = LoadMngrSettings(nullptr, {200, 24}, 192);
    m.rect = {40, 30, 40 + 1000, 30 + 900};
    SaveMngrSettings(m);
    EXPECT_EQ(testreg::ReadSetting(L"MngrDpi").type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(testreg::ReadSetting(L"MngrDpi").AsDword(), 192u);
    // What was written at 192 dpi opens at half the pixels on a 96-dpi monitor.
    MngrSettings back = LoadMngrSettings(nullptr, {200, 24}, 96);
    EXPECT_EQ(back.rect.right - back.rect.left, 500);
    EXPECT_EQ(back.rect.bottom - back.rect.top, 450);
    EXPECT_EQ(back.colWidth, (std::vector<int32_t>{200, 24}));
}

TEST(ColumnWidths, ScaledByTheirLowSixteenBits)
{
    EXPECT_EQ(ScaleColumnWidths({65636, 24}, 96, 96), (std::vector<int32_t>{65636, 24}));  // as stored
    EXPECT_EQ(ScaleColumnWidths({65636, 24}, 144, 96), (std::vector<int32_t>{150, 36}));
    EXPECT_EQ(ScaleColumnWidths({-1}, 192, 96), (std::vector<int32_t>{131070}));
    EXPECT_EQ(ScaleColumnWidths({}, 192, 96), (std::vector<int32_t>{}));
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
