/*
 * Checks each easing curve against one table: its end points, its middle value, its number and its
 * name. Every row runs through two parameterised tests, one for the curve's values and one for the
 * lookups by name and number. Separate tests cover what the table cannot hold, namely unknown
 * names and numbers, loop names and a NaN progress.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <string>

using namespace engine;

namespace {

struct EaseCase {
    EaseType type;
    // The number is spelled out apart from the enum, so reordering the enumerators makes a test
    // fail instead of silently changing what a stored number selects.
    int value;
    const char* name;
    // The curve's value for a range of 0 to 1. For easeInQuad it is 0.5 * 0.5 = 0.25, for
    // easeInExpo 2^-5 = 0.03125. Overshooting curves may leave the range, as spring does with
    // 1.051.
    float atHalf;
};

// Values at 0.5 worked out by hand from each curve's closed form.
const EaseCase kCases[] = {
    {EaseType::easeInQuad, 0, "easeInQuad", 0.25f},
    {EaseType::easeOutQuad, 1, "easeOutQuad", 0.75f},
    {EaseType::easeInOutQuad, 2, "easeInOutQuad", 0.5f},
    {EaseType::easeInCubic, 3, "easeInCubic", 0.125f},
    {EaseType::easeOutCubic, 4, "easeOutCubic", 0.875f},
    {EaseType::easeInOutCubic, 5, "easeInOutCubic", 0.5f},
    {EaseType::easeInQuart, 6, "easeInQuart", 0.0625f},
    {EaseType::easeOutQuart, 7, "easeOutQuart", 0.9375f},
    {EaseType::easeInOutQuart, 8, "easeInOutQuart", 0.5f},
    {EaseType::easeInQuint, 9, "easeInQuint", 0.03125f},
    {EaseType::easeOutQuint, 10, "easeOutQuint", 0.96875f},
    {EaseType::easeInOutQuint, 11, "easeInOutQuint", 0.5f},
    {EaseType::easeInSine, 12, "easeInSine", 0.29289322f},
    {EaseType::easeOutSine, 13, "easeOutSine", 0.70710678f},
    {EaseType::easeInOutSine, 14, "easeInOutSine", 0.5f},
    {EaseType::easeInExpo, 15, "easeInExpo", 0.03125f},
    {EaseType::easeOutExpo, 16, "easeOutExpo", 0.96875f},
    {EaseType::easeInOutExpo, 17, "easeInOutExpo", 0.5f},
    {EaseType::easeInCirc, 18, "easeInCirc", 0.1339746f},
    {EaseType::easeOutCirc, 19, "easeOutCirc", 0.8660254f},
    {EaseType::easeInOutCirc, 20, "easeInOutCirc", 0.5f},
    {EaseType::linear, 21, "linear", 0.5f},
    {EaseType::spring, 22, "spring", 1.0510144f},
    {EaseType::easeInBounce, 23, "easeInBounce", 0.234375f},
    {EaseType::easeOutBounce, 24, "easeOutBounce", 0.765625f},
    {EaseType::easeInOutBounce, 25, "easeInOutBounce", 0.5f},
    {EaseType::easeInBack, 26, "easeInBack", -0.0876975f},
    {EaseType::easeOutBack, 27, "easeOutBack", 1.0876975f},
    {EaseType::easeInOutBack, 28, "easeInOutBack", 0.5f},
    {EaseType::easeInElastic, 29, "easeInElastic", -0.015625f},
    {EaseType::easeOutElastic, 30, "easeOutElastic", 1.015625f},
    {EaseType::easeInOutElastic, 31, "easeInOutElastic", 0.5f},
    {EaseType::punch, 32, "punch", -0.0270633f},
};

class EaseTest : public testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, EndsAndMiddle) {
    const EaseCase& c = GetParam();
    // A punch swings around its start and comes back, so it ends on 2 and not on 12.
    const float end = c.type == EaseType::punch ? 2.0f : 12.0f;
    // The ends are compared exactly. The plain exponential formula would give 2^-10 at progress 0
    // rather than 0, so such curves need their ends pinned.
    EXPECT_EQ(Ease::Evaluate(c.type, 2.0f, 12.0f, 0.0f), 2.0f);
    EXPECT_EQ(Ease::Evaluate(c.type, 2.0f, 12.0f, 1.0f), end);
    EXPECT_EQ(Ease::Evaluate(c.type, 2.0f, 12.0f, 3.0f), end) << "past the end stays on the end";
    EXPECT_NEAR(Ease::Evaluate(c.type, 0.5f), c.atHalf, 1e-5f);
    // The same curve stretched over 2 to 12: easeInQuad gives 2 + 10 * 0.25 = 4.5. The tolerance
    // is ten times wider because the range is.
    EXPECT_NEAR(Ease::Evaluate(c.type, 2.0f, 12.0f, 0.5f), 2.0f + 10.0f * c.atHalf, 1e-4f);
}

TEST_P(EaseTest, NamesAndNumbers) {
    const EaseCase& c = GetParam();
    EXPECT_EQ(static_cast<int>(c.type), c.value);
    EXPECT_EQ(Ease::FromName(c.name), c.type);
    std::string lower = c.name;
    // std::tolower is undefined for negative values other than EOF, and char may be signed, hence
    // the cast.
    for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    EXPECT_EQ(Ease::FromName(lower), c.type);
    EXPECT_STREQ(Ease::Name(c.type), c.name);
    EXPECT_EQ(Ease::FromInt(c.value), c.type);
}

INSTANTIATE_TEST_SUITE_P(AllEases, EaseTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<EaseCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(EaseNames, UnknownNamesAndNumbers) {
    EXPECT_FALSE(Ease::FromName("easeInOutWobble").has_value());
    // An empty name gives no value; it does not stand for a default ease.
    EXPECT_FALSE(Ease::FromName("").has_value());
    // The last enumerator is 32, so 33 and -1 are the nearest numbers outside the range.
    EXPECT_FALSE(Ease::FromInt(33).has_value());
    EXPECT_FALSE(Ease::FromInt(-1).has_value());
    // Loop names ignore case just as ease names do.
    EXPECT_EQ(Ease::LoopFromName("PINGPONG"), LoopType::pingPong);
    EXPECT_EQ(Ease::LoopFromName("loop"), LoopType::loop);
    EXPECT_EQ(Ease::LoopFromName("none"), LoopType::none);
    EXPECT_FALSE(Ease::LoopFromName("forever").has_value());
}

TEST(EaseNames, NanProgressGivesStart) {
    // Comparisons with NaN are false, so an ordinary range check can let it through. The result
    // must be the start value, not NaN.
    EXPECT_EQ(Ease::Evaluate(EaseType::easeOutBack, 3.0f, 5.0f, std::nanf("")), 3.0f);
}

}  // namespace
