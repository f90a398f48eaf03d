/*
 * Pins down how the engine's JSON layer reads records, reports errors and writes text. Settings
 * stands in for a typical record: ReadSettings hands text to Json::ReadRecord, which passes a
 * JsonFieldReader to Settings::Read, and that fills the members in place. Reading tests then
 * compare members with their defaults and errors with the path of the offending field. Later tests
 * parse trees directly, or build text with JsonFieldWriter and check key order, invalid UTF-8 and
 * float precision.
 */
#include "engine/io/Json.h"

#include <gtest/gtest.h>

#include <ostream>

#include <nlohmann/json.hpp>

using engine::Json;
using engine::JsonFieldReader;
using engine::JsonFieldWriter;
using engine::JsonValue;

namespace {

// Defaults such as level = 3, name = "bus" and count = -1 are neither zero nor empty, so a test
// can tell a field that was left alone from one that was cleared.
struct Settings {
    bool sound = true;
    int level = 3;
    std::int64_t stamp = 0;
    float speed = 1.5f;
    double ratio = 0.25;
    std::string name = "bus";
    std::vector<std::string> tags{"default"};
    struct Colour {
        float r = 1, g = 1, b = 1;
    } colour;
    struct Row {
        std::string title;
        int count = -1;
    };
    std::vector<Row> rows;

    // Read returns the reader, which allows the chain. The members are passed by reference and
    // keep their value when the key is absent, so the defaults above need no handling here.
    void Read(JsonFieldReader& r) {
        r.Read("sound", sound)
            .Read("level", level)
            .Read("stamp", stamp)
            .Read("speed", speed)
            .Read("ratio", ratio)
            .Read("name", name)
            .Read("tags", tags);
        // The callback gets a reader for the nested object, which puts "colour." in front of the
        // field names in errors.
        r.Object("colour", [this](JsonFieldReader& c) {
            c.Read("r", colour.r).Read("g", colour.g).Read("b", colour.b);
        });
        r.Array("rows", [this](JsonFieldReader& e, size_t) {
            // A fresh Row per element stops values leaking from one element to the next: {"title":
            // "y"} after an element with count 3 still ends with count -1. Rows are appended, so
            // reading twice into the same Settings would accumulate them.
            Row row;
            e.Read("title", row.title).Read("count", row.count);
            rows.push_back(row);
        });
    }
};

bool ReadSettings(const std::string& text, Settings& s, std::string& error) {
    // Fields are written straight into s with no rollback here, so a failed read may already have
    // changed other fields.
    return Json::ReadRecord(
        text, [&](JsonFieldReader& r) { s.Read(r); }, &error);
}

TEST(JsonTest, MissingKeysKeepDefaultsAndUnknownKeysAreIgnored) {
    Settings s;
    std::string error;
    // Unknown keys are tried both at the top level and inside colour. Giving only "g" must leave
    // "r" at 1, so a nested object is merged into its defaults and not replaced as a whole.
    ASSERT_TRUE(ReadSettings(R"({"level": 7, "unknown": {"deep": [1, 2]}, "colour": {"g": 0.5, "alpha": 3},
                                 "name": null})",
                             s, error))
        << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(s.level, 7);
    EXPECT_TRUE(s.sound);
    EXPECT_EQ(s.speed, 1.5f);
    EXPECT_EQ(s.name, "bus");  // a null counts as missing
    EXPECT_EQ(s.tags, std::vector<std::string>{"default"});
    EXPECT_EQ(s.colour.r, 1.0f);
    EXPECT_EQ(s.colour.g, 0.5f);
    EXPECT_TRUE(s.rows.empty());
}

TEST(JsonTest, NullEntriesOfAStringArrayAreSkippedOneByOne) {
    Settings s;
    std::string error;
    ASSERT_TRUE(ReadSettings(R"({"tags": [null, "a", null, "b", null]})", s, error)) << error;
    EXPECT_TRUE(error.empty());
    EXPECT_EQ(s.tags, (std::vector<std::string>{"a", "b"}));
    // s still holds "a" and "b" from the first read. The list must end up empty, so an array that
    // is present replaces the old entries even when all of its own are null.
    ASSERT_TRUE(ReadSettings(R"({"tags": [null]})", s, error)) << error;
    EXPECT_TRUE(s.tags.empty());
    // Other wrong entries still reject the array, naming the entry.
    Settings bad;
    EXPECT_FALSE(ReadSettings(R"({"tags": ["a", 3]})", bad, error));
    EXPECT_NE(error.find("tags[1]"), std::string::npos) << error;
    // The valid "a" before the bad entry is dropped too: a string array is taken whole or not at
    // all.
    EXPECT_EQ(bad.tags, std::vector<std::string>{"default"});
}

TEST(JsonTest, ReadsEveryKindOfField) {
    Settings s;
    std::string error;
    // Covers number conversions that lose nothing: 3.0 is accepted for an int and 2 for a float.
    // The stamp 1700000000123 exceeds the 32-bit maximum of 2147483647, so it would fail if read
    // through an int.
    ASSERT_TRUE(
        ReadSettings(R"({"sound": false, "level": -4, "stamp": 1700000000123, "speed": 2, "ratio": 0.125,
                                 "name": "Tovik", "tags": ["a", "b"], "rows": [{"title": "x", "count": 3.0},
                                 {"title": "y"}]})",
                     s, error))
        << error;
    EXPECT_FALSE(s.sound);
    EXPECT_EQ(s.level, -4);
    EXPECT_EQ(s.stamp, 1700000000123);
    EXPECT_EQ(s.speed, 2.0f);
    EXPECT_EQ(s.ratio, 0.125);
    EXPECT_EQ(s.name, "Tovik");
    EXPECT_EQ(s.tags, (std::vector<std::string>{"a", "b"}));
    ASSERT_EQ(s.rows.size(), 2u);
    EXPECT_EQ(s.rows[0].count, 3);
    EXPECT_EQ(s.rows[1].title, "y");
    EXPECT_EQ(s.rows[1].count, -1);
}

// The error is compared in full, so these strings fix the wording as well as the field path.
struct FieldErrorCase {
    const char* label;
    const char* text;
    const char* error;
};
// Test names show the label, not the bytes of the case.
void PrintTo(const FieldErrorCase& c, std::ostream* os) {
    *os << c.label;
}

class JsonFieldErrorTest : public ::testing::TestWithParam<FieldErrorCase> {};

TEST_P(JsonFieldErrorTest, NamesTheFieldAndLeavesItsDefault) {
    Settings s;
    std::string error;
    EXPECT_FALSE(ReadSettings(GetParam().text, s, error));
    EXPECT_EQ(error, GetParam().error);
    // Checked for every case, so an error in another field must not disturb these two either. In
    // SyntaxError the text does contain level 7, but the value stays 3 because the text fails to
    // parse as a whole.
    EXPECT_EQ(s.level, 3);
    EXPECT_EQ(s.name, "bus");
}

// Paths join object keys with dots and add array indexes from 0, as in rows[2].count; an error in
// the top-level value has no path. The range cases are valid JSON that does not fit the member:
// 3000000000 is above 2147483647, and 1e300 is above the float maximum of about 3.4e38. In
// SyntaxError the closing brace is the 13th character.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFieldErrorTest,
    ::testing::Values(
        FieldErrorCase{"StringForInt", R"({"level": "7"})", "level: type must be number, but is string"},
        // nlohmann alone would read 3.9 into an int as 3.
        FieldErrorCase{"FractionForInt", R"({"level": 3.9})", "level: type must be integer, but is 3.9"},
        FieldErrorCase{"IntOutOfRange", R"({"level": 3000000000})",
                       "level: value 3000000000 is out of range"},
        FieldErrorCase{"NumberForBool", R"({"sound": 1})", "sound: type must be boolean, but is number"},
        FieldErrorCase{"NumberForString", R"({"name": 5})", "name: type must be string, but is number"},
        FieldErrorCase{"NestedObject", R"({"colour": {"r": "red"}})",
                       "colour.r: type must be number, but is string"},
        FieldErrorCase{"ArrayElementField", R"({"rows": [{"count": 1}, {"count": 2}, {"count": "x"}]})",
                       "rows[2].count: type must be number, but is string"},
        FieldErrorCase{"ArrayElementNotObject", R"({"rows": [{}, 4]})",
                       "rows[1]: type must be object, but is number"},
        FieldErrorCase{"ScalarArrayElement", R"({"tags": ["a", 2]})",
                       "tags[1]: type must be string, but is number"},
        FieldErrorCase{"ObjectForArray", R"({"rows": {"count": 1}})",
                       "rows: type must be array, but is object"},
        FieldErrorCase{"TopLevelNotObject", R"([1, 2])", "type must be object, but is array"},
        FieldErrorCase{"FloatOutOfRange", R"({"speed": 1e300})", "speed: value 1e+300 is out of range"},
        FieldErrorCase{
            "SyntaxError", R"({"level": 7,})",
            "line 1, column 13: syntax error while parsing object key - unexpected '}'; expected string "
            "literal"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(JsonTest, FieldPathsComposeThroughNestedReaders) {
    JsonValue tree;
    ASSERT_TRUE(Json::Parse(R"({"a": {"b": [{"c": 1}, {"c": 2}, {"c": "three"}]}})", tree));
    JsonFieldReader reader(tree);
    std::vector<int> cs;
    reader.Object("a", [&](JsonFieldReader& a) {
        a.Array("b", [&](JsonFieldReader& b, size_t) {
            int c = 0;
            b.Read("c", c);
            // Runs for the faulty third element as well, where c is still 0 because the read
            // failed. That accounts for the final 0 in the expected list.
            cs.push_back(c);
        });
    });
    // The error arises two readers further down, yet it has to be readable from the outermost one
    // with the full path.
    EXPECT_EQ(reader.error(), "a.b[2].c: type must be number, but is string");
    EXPECT_EQ(cs, (std::vector<int>{1, 2, 0}));
}

TEST(JsonTest, ParseFailuresNeverThrowAndLeaveNull) {
    for (std::string text :
         {std::string("{"), std::string(""), std::string("nul"), std::string("{\"a\":1} trailing"),
          std::string("\"\xff\xfe\""), std::string(100000, '['), std::string(100000, '{')}) {
        // Starts as a number so that the null check proves Parse reset the tree.
        JsonValue tree = 5;
        std::string error;
        EXPECT_FALSE(Json::Parse(text, tree, &error)) << text.substr(0, 20);
        EXPECT_TRUE(tree.is_null());
        EXPECT_FALSE(error.empty());
        // nlohmann starts its exception texts with this tag; callers should get the message
        // without it.
        EXPECT_EQ(error.find("[json.exception"), std::string::npos) << error;
    }
    // Brackets inside strings do not count as nesting.
    JsonValue tree;
    // The string also contains an escaped quote followed by one more bracket. A nesting count that
    // took that quote for the end of the string would go wrong there.
    EXPECT_TRUE(Json::Parse("{\"s\": \"" + std::string(2000, '[') + "\\\"[\"}", tree));
}

TEST(JsonTest, WritingKeepsInsertionOrderAndIndentsByFour) {
    JsonFieldWriter w;
    // "zeta" before "alpha" would come out reversed if keys were sorted. 0.1f must be written as
    // 0.1, although widening it to double first would give 0.10000000149011612.
    w.Write("zeta", 1).Write("alpha", "text").Write("tenth", 0.1f).Write("flag", false);
    w.Object("inner", [](JsonFieldWriter& o) { o.Write("b", 2).Write("a", 1); });
    // The count is given up front, and the callback fills one object per index, here 0 and 1.
    w.Array("rows", 2, [](JsonFieldWriter& e, size_t i) { e.Write("i", static_cast<int>(i)); });
    EXPECT_EQ(
        w.ToString(),
        R"({"zeta":1,"alpha":"text","tenth":0.1,"flag":false,"inner":{"b":2,"a":1},"rows":[{"i":0},{"i":1}]})");
    JsonFieldWriter small;
    small.Write("b", 1).Write("a", std::vector<int>{1, 2});
    EXPECT_EQ(small.ToPrettyString(), "{\n    \"b\": 1,\n    \"a\": [\n        1,\n        2\n    ]\n}");
}

TEST(JsonTest, ParsedTreesWriteBackInTheirOriginalKeyOrder) {
    JsonValue tree;
    // nlohmann's default object type sorts its keys, so this holds only while JsonValue uses one
    // that keeps insertion order, at nested levels too.
    ASSERT_TRUE(Json::Parse(R"({"z": 1, "a": {"y": [true, null], "b": "s"}, "m": 2.5})", tree));
    EXPECT_EQ(Json::Write(tree), R"({"z":1,"a":{"y":[true,null],"b":"s"},"m":2.5})");
}

TEST(JsonTest, WritingInvalidUtf8ReplacesInsteadOfThrowing) {
    JsonFieldWriter w;
    // The literal is split because a hex escape takes in every hex digit after it, and b is one.
    // The byte 0xFF cannot occur in UTF-8, so it is replaced by U+FFFD, encoded as EF BF BD.
    w.Write("bad", std::string_view("a\xff"
                                    "b"));
    EXPECT_EQ(w.ToString(),
              "{\"bad\":\"a\xEF\xBF\xBD"
              "b\"}");
}

TEST(JsonTest, FloatsRoundTripThroughText) {
    // The comparison is exact, so the text must carry enough digits to restore each float. The
    // last value is the largest finite float, which the range check has to let through.
    for (float f : {0.1f, 1.0f / 3.0f, 123456.789f, -0.0f, 1e-30f, 3.4028235e38f}) {
        JsonFieldWriter w;
        w.Write("f", f);
        float back = 0;
        std::string error;
        ASSERT_TRUE(Json::ReadRecord(
            w.ToString(), [&](JsonFieldReader& r) { r.Read("f", back); }, &error))
            << error;
        EXPECT_EQ(back, f) << w.ToString();
    }
}

}  // namespace
