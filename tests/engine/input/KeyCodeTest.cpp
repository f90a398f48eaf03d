/*
 * Checks that key names and KeyCode values map to each other both ways, that unmatched names fall
 * back to KeyCode::None, and that Mouse6 is a valid index for a table of kKeyCodeCount entries.
 */
#include "engine/input/KeyCode.h"

#include <gtest/gtest.h>
#include "tests/testing/ParamNames.h"

namespace engine {
namespace {

struct NameCase {
    const char* name;
    KeyCode key;
};

class KeyNameTest : public testing::TestWithParam<NameCase> {};

TEST_P(KeyNameTest, NameAndCodeRoundTrip) {
    const NameCase& c = GetParam();
    EXPECT_EQ(KeyCodeFromName(c.name), c.key);
    // Going back through the name, instead of comparing strings, allows several spellings for one
    // key: "q" and "Q" both give KeyCode::Q, whichever of them KeyCodeName returns.
    EXPECT_EQ(KeyCodeFromName(KeyCodeName(c.key)), c.key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNameTest,
    testing::Values(NameCase{"escape", KeyCode::Escape}, NameCase{"space", KeyCode::Space},
                    NameCase{"return", KeyCode::Return}, NameCase{"backspace", KeyCode::Backspace},
                    NameCase{"q", KeyCode::Q}, NameCase{"Q", KeyCode::Q}, NameCase{"k", KeyCode::K},
                    NameCase{"z", KeyCode::Z}, NameCase{"0", KeyCode::Alpha0}, NameCase{"9", KeyCode::Alpha9},
                    NameCase{"[1]", KeyCode::Keypad1}, NameCase{"up", KeyCode::UpArrow},
                    NameCase{"left", KeyCode::LeftArrow}, NameCase{"left shift", KeyCode::LeftShift},
                    NameCase{"right ctrl", KeyCode::RightControl}, NameCase{"f1", KeyCode::F1},
                    NameCase{"f12", KeyCode::F12}, NameCase{"mouse 0", KeyCode::Mouse0},
                    NameCase{"/", KeyCode::Slash}),
    testing_support::ParamName());

TEST(KeyCodeTest, UnknownNamesAreNone) {
    EXPECT_EQ(KeyCodeFromName(""), KeyCode::None);
    EXPECT_EQ(KeyCodeFromName("no such key"), KeyCode::None);
    EXPECT_EQ(KeyCodeName(KeyCode::None), "");
}

TEST(KeyCodeTest, EveryKeyFitsTheStateTable) {
    // Strictly less, because a table of kKeyCodeCount entries ends at index kKeyCodeCount - 1.
    EXPECT_LT(static_cast<int>(KeyCode::Mouse6), kKeyCodeCount);
}

}  // namespace
}  // namespace engine
