/*
 * Checks the conversion of alpha, hue, saturation and brightness to a colour, and the errors for
 * arguments outside their ranges. Two tables drive it: one pairs inputs with expected bytes, the
 * other pairs bad inputs with the argument that the error must name.
 */
#include "game/scenery/HSBColorModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

struct ColorCase {
    // Becomes part of the test's name, for which GoogleTest accepts only letters, digits and
    // underscores, without duplicates.
    const char* name;
    int alpha;
    float hue, saturation, brightness;
    int r, g, b;  // expected bytes
};

class FromAhsbTest : public ::testing::TestWithParam<ColorCase> {};

TEST_P(FromAhsbTest, GivesTheByteColour) {
    const ColorCase& c = GetParam();
    const engine::Color got = HSBColorModel::FromAhsb(c.alpha, c.hue, c.saturation, c.brightness);
    // The channels are whole bytes divided by 255, so the table can hold plain integers.
    EXPECT_FLOAT_EQ(got.r, c.r / 255.0f);
    EXPECT_FLOAT_EQ(got.g, c.g / 255.0f);
    EXPECT_FLOAT_EQ(got.b, c.b / 255.0f);
    EXPECT_FLOAT_EQ(got.a, c.alpha / 255.0f);
}

// Full colour lies at brightness 0.5; higher values go towards white and lower ones towards black.
// Halves are cut off, not rounded: 0.5 * 255 = 127.5 gives 127, as in Orange, where green is half
// way up. Hue 360 is the same as 0, and at saturation 0 the hue has no effect.
INSTANTIATE_TEST_SUITE_P(
    Hues, FromAhsbTest,
    ::testing::Values(ColorCase{"Red", 255, 0, 1, 0.5f, 255, 0, 0}, ColorCase{"Yellow", 255, 60, 1, 0.5f, 255, 255, 0},
                      ColorCase{"Green", 255, 120, 1, 0.5f, 0, 255, 0}, ColorCase{"Cyan", 255, 180, 1, 0.5f, 0, 255, 255},
                      ColorCase{"Blue", 255, 240, 1, 0.5f, 0, 0, 255}, ColorCase{"Magenta", 255, 300, 1, 0.5f, 255, 0, 255},
                      ColorCase{"Hue360IsRed", 255, 360, 1, 0.5f, 255, 0, 0},
                      ColorCase{"Orange", 255, 30, 1, 0.5f, 255, 127, 0},
                      ColorCase{"GreyAtSaturation0", 128, 200, 0, 0.5f, 127, 127, 127},
                      ColorCase{"PaleRedAboveHalfBrightness", 255, 0, 1, 0.75f, 255, 127, 127},
                      ColorCase{"DarkGreenBelowHalfBrightness", 64, 120, 1, 0.25f, 0, 127, 0},
                      ColorCase{"Black", 255, 90, 1, 0, 0, 0, 0}, ColorCase{"White", 255, 90, 1, 1, 255, 255, 255}),
    [](const ::testing::TestParamInfo<ColorCase>& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* name;
    int alpha;
    float hue, saturation, brightness;
    const char* param;
    const char* message;
};

class FromAhsbRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(FromAhsbRangeTest, NamesTheFirstArgumentOutOfRange) {
    const RangeCase& c = GetParam();
    try {
        HSBColorModel::FromAhsb(c.alpha, c.hue, c.saturation, c.brightness);
        // Reached only if nothing was thrown, so a bad argument that is accepted fails the test.
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeError& e) {
        EXPECT_EQ(e.paramName(), c.param);
        EXPECT_EQ(e.message(), c.message);
        // what() needs only to contain the message, so it may carry more text, such as the
        // argument's name.
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos);
    }
}

// Comparisons with NaN are false, so a check for \"below 0 or above 360\" would let it through;
// the range check has to reject it all the same.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Rows with several bad values fix the order of the checks: alpha, then hue, then saturation, then
// brightness. SaturationAbove1 also has a brightness of 2, yet the error must name saturation.
INSTANTIATE_TEST_SUITE_P(
    Errors, FromAhsbRangeTest,
    ::testing::Values(
        // alpha is checked before everything else, even when every other argument is bad too
        RangeCase{"Alpha256", 256, -1, 2, 2, "alpha", "Value must be within a range of 0 - 255."},
        RangeCase{"AlphaNegative", -1, 0, 1, 0.5f, "alpha", "Value must be within a range of 0 - 255."},
        RangeCase{"HueNegative", 255, -0.5f, 2, 2, "hue", "Value must be within a range of 0 - 360."},
        RangeCase{"HueAbove360", 255, 360.5f, 1, 0.5f, "hue", "Value must be within a range of 0 - 360."},
        RangeCase{"HueNaN", 255, kNaN, 1, 0.5f, "hue", "Value must be within a range of 0 - 360."},
        RangeCase{"SaturationAbove1", 255, 10, 1.5f, 2, "saturation", "Value must be within a range of 0 - 1."},
        RangeCase{"BrightnessNegative", 255, 10, 1, -0.1f, "brightness", "Value must be within a range of 0 - 1."}),
    [](const ::testing::TestParamInfo<RangeCase>& info) { return std::string(info.param.name); });

}  // namespace
