#include "settings/PuckColors.h"

#include "player/PuckCanvas.h"

#include <gtest/gtest.h>

namespace {

struct ColourCase {
    const char* name;
    COLORREF colour;
    DWORD base, baseTranslucent, contrast, half;
    WORD hue, saturation, l1, l2;
};

// Luminance at most 120 gets lighter companions, above 120 darker ones.
const ColourCase kColourCases[] = {
    {"DefaultBlue", RGB(0, 128, 255), 0xFF0080FF, 0xBF0080FF, 0xBFAAD5FF, 0x7F55AAFF, 140, 240, 200, 160},
    {"Black", RGB(0, 0, 0), 0xFF000000, 0xBF000000, 0xBF555555, 0x7F2A2A2A, 160, 0, 80, 40},
    {"White", RGB(255, 255, 255), 0xFFFFFFFF, 0xBFFFFFFF, 0xBFAAAAAA, 0x7FD4D4D4, 160, 0, 160, 200},
    {"GreyAtL120", RGB(128, 128, 128), 0xFF808080, 0xBF808080, 0xBFD4D4D4, 0x7FAAAAAA, 160, 0, 200, 160},
    {"GreyAtL121", RGB(129, 129, 129), 0xFF818181, 0xBF818181, 0xBF2B2B2B, 0x7F565656, 160, 0, 41, 81},
    {"RedInLowByte", RGB(255, 0, 0), 0xFFFF0000, 0xBFFF0000, 0xBFFFAAAA, 0x7FFF5555, 0, 240, 200, 160},
};

class DeriveColoursTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(DeriveColoursTest, ShiftsLuminanceAwayFromTheBase)
{
    const ColourCase& c = GetParam();
    PuckColors set = DeriveColours(c.colour);
    EXPECT_EQ(pucktest::Hex(set.base), pucktest::Hex(c.base));
    EXPECT_EQ(pucktest::Hex(set.baseTranslucent), pucktest::Hex(c.baseTranslucent));
    EXPECT_EQ(pucktest::Hex(set.contrast), pucktest::Hex(c.contrast));
    EXPECT_EQ(pucktest::Hex(set.half), pucktest::Hex(c.half));
    EXPECT_EQ(set.hue, c.hue);
    EXPECT_EQ(set.saturation, c.saturation);
    EXPECT_EQ(set.l1, c.l1);
    EXPECT_EQ(set.l2, c.l2);
}

INSTANTIATE_TEST_SUITE_P(Colours, DeriveColoursTest, ::testing::ValuesIn(kColourCases),
                         [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

}  // namespace
