/*
 * Checks form-style key and value text in both directions. Add grows the text that ToString
 * returns, while Load fills the map behind ToDictionary and TryGetValue, and the two sides stay
 * separate. A round trip therefore needs two objects, one to write and one to read. Loads
 * accumulate until one fails, and a failed load leaves the map empty.
 */
#include "toolkit/platform/URLEncodedData.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/core/Log.h"
#include "tests/testing/WorldFixture.h"

using engine::Debug;

namespace {

class URLEncodedDataTest : public WorldTest {};

TEST_F(URLEncodedDataTest, AddBuildsEscapedText) {
    URLEncodedData data;
    EXPECT_EQ(data.ToString(), "");
    data.Add("a", "1");
    data.Add("b", "x y");
    EXPECT_EQ(data.ToString(), "a=1&b=x+y");
    EXPECT_TRUE(data.ToDictionary().empty());  // writing never fills the map
}

// Keys with separators would break the text: both sides escape them.
TEST_F(URLEncodedDataTest, SeparatorsInKeysAndValuesRoundTrip) {
    URLEncodedData out;
    out.Add("k&v=1", "a=b&c");
    // The value mixes a percent sign, a blank and a two-byte UTF-8 letter, each of which must be
    // escaped to survive the trip.
    out.Add("name", "100% \xc3\xa9");
    URLEncodedData in;
    ASSERT_TRUE(in.Load(out.ToString()));
    EXPECT_EQ(in.ToDictionary(),
              (std::map<std::string, std::string>{{"k&v=1", "a=b&c"}, {"name", "100% \xc3\xa9"}}));
    EXPECT_EQ(in.ToString(), "");  // reading never builds text
}

TEST_F(URLEncodedDataTest, LoadReadsPairs) {
    URLEncodedData data;
    ASSERT_TRUE(data.Load("a=1&b=2&c=&d=x+y%21"));
    std::string v;
    EXPECT_TRUE(data.TryGetValue("a", v));
    EXPECT_EQ(v, "1");
    EXPECT_TRUE(data.TryGetValue("b", v));
    EXPECT_EQ(v, "2");
    EXPECT_TRUE(data.TryGetValue("c", v));
    EXPECT_EQ(v, "");
    EXPECT_TRUE(data.TryGetValue("d", v));
    EXPECT_EQ(v, "x y!");
    EXPECT_FALSE(data.TryGetValue("e", v));
    ASSERT_TRUE(data.Load("e=5"));  // adds to what is held
    EXPECT_EQ(data.ToDictionary().size(), 5u);
}

TEST_F(URLEncodedDataTest, MalformedTextFailsAndEmptiesTheMap) {
    struct Case {
        const char* text;
        // The part of the text that the error message must end with; for "a=1&&c=2" it is the
        // empty piece between the two separators.
        const char* piece;
    } cases[] = {
        {"a=1&b", "b"}, {"", ""}, {"a=1=2", "a=1=2"}, {"=1", "=1"}, {"a=1&&c=2", ""}, {"x=1&x=2", "x=2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        URLEncodedData data;
        // The map must hold something first, or finding it empty after the failed load would prove
        // nothing. Clearing the capture next makes the single counted error belong to that load.
        ASSERT_TRUE(data.Load("held=1"));
        Debug::ClearCapture();
        EXPECT_FALSE(data.Load(c.text));
        EXPECT_TRUE(data.ToDictionary().empty());
        EXPECT_TRUE(Debug::Contains(std::string("Url encoded data malformed @ ") + c.piece));
        EXPECT_EQ(Debug::Count(engine::LogType::Error), 1);
    }
}

}  // namespace
