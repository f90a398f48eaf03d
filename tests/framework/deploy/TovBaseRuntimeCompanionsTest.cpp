/*
 * Checks how configuration text and defaults behave: the conversion of text to a bool, the
 * key/value table filled through AddRuntimeDataToDictionary, and the record a fresh settings
 * component holds. The conversion tests need no world and run from a table of spellings. The table
 * and component tests run in a WorldTest, since they work on state reached through static calls or
 * create game objects.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "framework/deploy/TovBaseBoolConverter.h"
#include "framework/deploy/TovBaseRuntimeDataConverter.h"
#include "framework/deploy/TovBaseRuntimeKeysData.h"
#include "framework/deploy/TovBaseRuntimeSettings.h"
#include "tests/testing/WorldFixture.h"

namespace {

using Tov::Base::TovBaseBoolConverter;
using Tov::Base::TovBaseRuntimeDataConverter;

struct BoolCase {
    const char* name;
    const char* text;
    bool value;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case shows its name
// and not the raw bytes of the struct.
void PrintTo(const BoolCase& c, std::ostream* os) {
    *os << c.name;
}

class ToBooleanTest : public ::testing::TestWithParam<BoolCase> {};

TEST_P(ToBooleanTest, ReadsTheKnownSpellingsInAnyCase) {
    EXPECT_EQ(TovBaseBoolConverter::ToBoolean(GetParam().text), GetParam().value);
}

// The generator uses the name field because test names must be non-empty and unique, which the
// text "" could not give.
INSTANTIATE_TEST_SUITE_P(Texts, ToBooleanTest,
                         ::testing::Values(BoolCase{"True", "true", true},
                                           BoolCase{"TrueUpper", "TRUE", true}, BoolCase{"T", "t", true},
                                           BoolCase{"TUpper", "T", true}, BoolCase{"One", "1", true},
                                           BoolCase{"Zero", "0", false}, BoolCase{"False", "false", false},
                                           BoolCase{"FalseMixed", "FaLsE", false}, BoolCase{"F", "f", false},
                                           BoolCase{"Empty", "", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToBooleanErrorTest, AnythingElseThrowsTheWeirdValueError) {
    // Text is not trimmed, so " true" and "true " fail, and of the numbers tried here "2" and "-1"
    // are no bools.
    for (const char* text : {"yes", "no", "2", " true", "true ", "on", "-1"}) {
        try {
            TovBaseBoolConverter::ToBoolean(text);
            // Without this line a conversion that returned normally would pass unnoticed.
            ADD_FAILURE() << "no throw for \"" << text << "\"";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "You can't cast a weird value to a bool!") << text;
        }
    }
}

class RuntimeDataConverterTest : public WorldTest {};

TEST_F(RuntimeDataConverterTest, AddingAKeyAgainReplacesItsValue) {
    TovBaseRuntimeDataConverter::AddRuntimeDataToDictionary(
        Tov::Base::TovBaseRuntimeKeysData::KillParentsLock, "false");
    TovBaseRuntimeDataConverter::AddRuntimeDataToDictionary(Tov::Base::TovBaseRuntimeKeysData::FlurryEnabled,
                                                            "true");
    // The first key comes again: three calls leave two entries, and "true" wins over the earlier
    // "false".
    TovBaseRuntimeDataConverter::AddRuntimeDataToDictionary(
        Tov::Base::TovBaseRuntimeKeysData::KillParentsLock, "true");
    const auto& d = TovBaseRuntimeDataConverter::Dictionary();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.at("baseInformationData.killParentsLock"), "true");
    EXPECT_EQ(d.at("analyticsInformationData.flurryEnabled"), "true");
}

// The table is reached statically, so entries left by another test in the same process would show
// here if they outlived their world.
TEST_F(RuntimeDataConverterTest, ANewWorldStartsWithAnEmptyTable) {
    EXPECT_TRUE(TovBaseRuntimeDataConverter::Dictionary().empty());
}

TEST_F(RuntimeDataConverterTest, TheSettingsComponentHoldsADefaultRecord) {
    auto* settings =
        engine::GameObject::Create("Settings")->AddComponent<Tov::Base::TovBaseRuntimeSettings>();
    EXPECT_FALSE(settings->runtimeCoreData.baseInformationData.killOutgoingTraffic);
    EXPECT_EQ(settings->runtimeCoreData.GetModuleInformationData().size(), 4u);
}

}  // namespace
