/*
 * Checks how the test mode record is stored: as JSON, XORed with the product name and written as
 * Base64, under a preference key scrambled the same way. The scramble tests call the static
 * functions directly. The manager tests create managers over shared preferences, so that a second
 * one shows what the first has saved, and feed in damaged values to see which defaults come back.
 */
#include "framework/testmode/TovBaseTestModeDataManager.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/io/PlayerPrefs.h"
#include "framework/core/TovBase.h"
#include "framework/core/TovLogger.h"
#include "tests/framework/testmode/TestModeWorld.h"

using namespace Tov::Base::TestMode;
using Services::TovBaseTestModeDataManager;

namespace {

struct ScrambleCase {
    const char* name;
    std::string text;
    std::string key;
};

void PrintTo(const ScrambleCase& c, std::ostream* os) {
    *os << c.name;
}

class ScrambleTest : public ::testing::TestWithParam<ScrambleCase> {};

TEST_P(ScrambleTest, UnscramblesToTheSameText) {
    const ScrambleCase& c = GetParam();
    const std::string scrambled = TovBaseTestModeDataManager::XORencrypt(c.text, c.key);
    // Base64 turns each started group of three bytes into four characters: the 12 bytes of
    // "TovTestState" give 14 / 3 = 4 groups and 16 characters, an empty text gives 2 / 3 = 0 and
    // none. The size counted is that of the UTF-8 text.
    EXPECT_EQ(scrambled.size(), (c.text.size() + 2) / 3 * 4);
    EXPECT_EQ(TovBaseTestModeDataManager::XORdecrypt(scrambled, c.key), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ScrambleTest,
    ::testing::Values(ScrambleCase{"Ascii", R"({"isTestModeEnabled":true,"testModeTierType":2})", "Busgame"},
                      ScrambleCase{"NonAsciiProductName", "TovTestState", "Bus-Spiel für Kinder 🚌"},
                      ScrambleCase{"NonAsciiText", "Grüße 🚌", "Busgame"},
                      ScrambleCase{"EmptyProductName", "TovTestState", ""},
                      ScrambleCase{"EmptyText", "", "Busgame"}),
    [](const ::testing::TestParamInfo<ScrambleCase>& info) { return std::string(info.param.name); });

TEST(ScrambleTest, XorsWithTheLowByteOfEachUtf16CodeUnit) {
    // 'ü' is U+00FC: its low byte 0xFC; '🚌' is the pair D83D DE8C: 0x3D, then 0x8C.
    const std::string key = "\xC3\xBC\xF0\x9F\x9A\x8C";
    // The key has three code units for four letters, so the fourth letter starts the key over and
    // meets 0xFC again. Taken as UTF-8 the key would have six bytes and give another result.
    const std::string scrambled = TovBaseTestModeDataManager::XORencrypt("aaaa", key);
    auto bytes = TovBaseTestModeDataManager::FromBase64(scrambled);
    ASSERT_TRUE(bytes.has_value());
    // With 'a' as 0x61 the bytes are 0x9D, 0x5C, 0xED and 0x9D.
    EXPECT_EQ(*bytes, (std::vector<std::uint8_t>{'a' ^ 0xFC, 'a' ^ 0x3D, 'a' ^ 0x8C, 'a' ^ 0xFC}));
    EXPECT_EQ(TovBaseTestModeDataManager::XORencrypt("TovTestState", "Busgame").size(), 16u);
}

TEST(ScrambleTest, UnreadableTextGivesNothing) {
    // The space and the exclamation mark are outside the Base64 alphabet.
    EXPECT_FALSE(TovBaseTestModeDataManager::XORdecrypt("not base64!", "Busgame").has_value());
    // Five characters: the padding sign follows a complete group of four, so the length is no
    // multiple of four.
    EXPECT_FALSE(TovBaseTestModeDataManager::XORdecrypt("QUJD=", "Busgame").has_value());
    // 0xFF is no UTF-8 byte.
    const std::string bad = TovBaseTestModeDataManager::XORencrypt("\xFF", "");
    // This text is proper Base64, so the refusal has to come from the UTF-8 check on the
    // unscrambled bytes.
    EXPECT_FALSE(TovBaseTestModeDataManager::XORdecrypt(bad, "").has_value());
}

class DataManagerTest : public TestModeWorld {
protected:
    // Works out the key as the manager does; the product name has to be the one the fixture has
    // set.
    std::string PrefsKey() const {
        return TovBaseTestModeDataManager::XORencrypt(TovBaseTestModeDataManager::PrefsStoringKey(),
                                                      "Busgame");
    }
    // Stores a record as an earlier run would have left it. Call it before creating a manager,
    // which loads the record in its constructor.
    void SaveRaw(const std::string& json) {
        engine::PlayerPrefs::SetString(PrefsKey(), TovBaseTestModeDataManager::XORencrypt(json, "Busgame"));
    }
};

TEST_F(DataManagerTest, SavesTheScrambledRecordUnderTheScrambledKey) {
    // Brought up before a manager is made, since the forced switch that a manager obeys is held in
    // TovBase's runtime data.
    Tov::Base::TovBase::Instance();
    TovBaseTestModeDataManager manager;
    manager.SetIsEnabled(true);
    manager.SetTierType(TovBaseTestModeTierType::Staging);
    ASSERT_TRUE(engine::PlayerPrefs::HasKey(PrefsKey()));
    // The text is compared whole, so field order and spacing belong to the stored format, and
    // Staging is stored as 2.
    EXPECT_EQ(TovBaseTestModeDataManager::XORdecrypt(engine::PlayerPrefs::GetString(PrefsKey()), "Busgame"),
              R"({"isTestModeEnabled":true,"testModeTierType":2})");
    // A fresh manager has nothing but the preferences to go by, so it proves that both setters
    // saved.
    TovBaseTestModeDataManager again;
    EXPECT_TRUE(again.Data().IsTestModeEnabled());
    EXPECT_EQ(again.Data().TestModeTierType(), TovBaseTestModeTierType::Staging);
    // Neither the record name nor the scrambled key reaches the log.
    EXPECT_EQ(CountLog(TovBaseTestModeDataManager::PrefsStoringKey()), 0);
    EXPECT_EQ(CountLog(PrefsKey()), 0);
}

TEST_F(DataManagerTest, WithTestModeOffEveryStartResetsTheTier) {
    Tov::Base::TovBase::Instance();
    SaveRaw(R"({"isTestModeEnabled":false,"testModeTierType":1})");
    TovBaseTestModeDataManager manager;
    // The stored tier 1 is Preview; with the flag off the constructor puts it back to Production.
    // No setter is called, so the 0 found in the preferences below was written by the constructor
    // too.
    EXPECT_EQ(manager.Data().TestModeTierType(), TovBaseTestModeTierType::Production);
    EXPECT_EQ(TovBaseTestModeDataManager::XORdecrypt(engine::PlayerPrefs::GetString(PrefsKey()), "Busgame"),
              R"({"isTestModeEnabled":false,"testModeTierType":0})");
}

TEST_F(DataManagerTest, AForcedSwitchOnIsSavedAndOutlivesTheConfiguration) {
    // Has to be written before TovBase comes up and reads it.
    WriteConfig(true, false);
    Tov::Base::TovBase::Instance();
    {
        TovBaseTestModeDataManager manager;
        EXPECT_TRUE(manager.Data().IsTestModeEnabled());
    }
    // Switches the force off in the loaded data, so the flag of the next manager can come only
    // from what the first one saved.
    Tov::Base::TovBase::Instance()->RuntimeCoreData().baseInformationData.forceTestModeOn = false;
    TovBaseTestModeDataManager later;
    EXPECT_TRUE(later.Data().IsTestModeEnabled());
}

struct BadSaved {
    const char* name;
    std::string value;  // the stored preference value as it stands
    bool enabled;
    TovBaseTestModeTierType tier;
};

void PrintTo(const BadSaved& c, std::ostream* os) {
    *os << c.name;
}

class DataManagerBadSaved : public DataManagerTest, public ::testing::WithParamInterface<BadSaved> {};

TEST_P(DataManagerBadSaved, GivesTheDefaultsWithAWarning) {
    const BadSaved& c = GetParam();
    Tov::Base::TovBase::Instance();
    // Made before the bad value is stored, so its own loading neither warns about that value nor
    // overwrites it.
    TovBaseTestModeDataManager manager;
    engine::PlayerPrefs::SetString(PrefsKey(), c.value);
    TovLogger::Enabled(true);
    engine::Debug::ClearCapture();
    // Called directly because the constructor resets the tier when the flag is off; that would
    // hide the row where the flag is unusable but the Preview tier survives.
    auto record = manager.LoadData();
    EXPECT_EQ(record.IsTestModeEnabled(), c.enabled);
    EXPECT_EQ(record.TestModeTierType(), c.tier);
    // A damaged record gives a single warning, at whichever stage the reading fails.
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Warning), 1);
}

// The rows fail one stage later each time: Base64, UTF-8 (0xC3 opens a two-byte sequence that "("
// cannot continue), JSON, then single fields. A bad field loses only its own value: tier 7 becomes
// Production while the flag stays on, and the flag "yes" becomes false while tier 1 stays.
INSTANTIATE_TEST_SUITE_P(
    Values, DataManagerBadSaved,
    ::testing::Values(
        BadSaved{"NotBase64", "%%%%", false, TovBaseTestModeTierType::Production},
        BadSaved{"NotUtf8", TovBaseTestModeDataManager::XORencrypt("\xC3(", "Busgame"), false,
                 TovBaseTestModeTierType::Production},
        BadSaved{"NotJson", TovBaseTestModeDataManager::XORencrypt("{oops", "Busgame"), false,
                 TovBaseTestModeTierType::Production},
        BadSaved{"TierOutOfRange",
                 TovBaseTestModeDataManager::XORencrypt(R"({"isTestModeEnabled":true,"testModeTierType":7})",
                                                        "Busgame"),
                 true, TovBaseTestModeTierType::Production},
        BadSaved{"FlagOfTheWrongType",
                 TovBaseTestModeDataManager::XORencrypt(R"({"isTestModeEnabled":"yes","testModeTierType":1})",
                                                        "Busgame"),
                 false, TovBaseTestModeTierType::Preview}),
    [](const ::testing::TestParamInfo<BadSaved>& info) { return std::string(info.param.name); });

}  // namespace
