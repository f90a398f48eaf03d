/*
 * Exercises a small store of form-encoded pairs from both sides: Load parses text into it and
 * ToString writes it out again. Load adds to what is already there, but its two kinds of failure
 * differ in what they leave behind. Log capture is cleared before each test, because the error
 * count is part of what is checked.
 */
#include "framework/deploy/URLEncoder.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"

namespace {

using Tov::Deploy::Runtime::URLEncoder;

class URLEncoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Debug::SetStderr(false);
        engine::Debug::ClearCapture();
    }
};

TEST_F(URLEncoderTest, LoadUnescapesValuesAndKeepsEarlierEntries) {
    URLEncoder e;
    e.Set("kept", "1");
    ASSERT_TRUE(e.Load("name=Tovik+the+bus&path=a%2Fb%26c"));
    EXPECT_EQ(e.ToDictionary(),
              (URLEncoder::Dictionary{{"kept", "1"}, {"name", "Tovik the bus"}, {"path", "a/b&c"}}));
    std::string v;
    EXPECT_TRUE(e.TryGetValue("path", v));
    EXPECT_EQ(v, "a/b&c");
    // A miss also overwrites the output: v still held "a/b&c" from the call before and ends up
    // empty.
    EXPECT_FALSE(e.TryGetValue("missing", v));
    EXPECT_EQ(v, "");
}

TEST_F(URLEncoderTest, EmptyTextChangesNothing) {
    URLEncoder e;
    e.Set("a", "1");
    EXPECT_TRUE(e.Load(""));
    EXPECT_EQ(e.ToDictionary(), (URLEncoder::Dictionary{{"a", "1"}}));
    EXPECT_TRUE(engine::Debug::Captured().empty());
}

TEST_F(URLEncoderTest, MalformedPieceEmptiesTheDictionary) {
    struct Case {
        const char* text;
        const char* piece;
    };
    // A piece needs a key and exactly one raw "=". The trailing "&" in "a=1&" leaves an empty
    // piece, which is malformed too. Even the entry set before Load is lost.
    for (const Case& c :
         {Case{"a=1&b", "b"}, Case{"a=1&=2", "=2"}, Case{"a=1&b=2=3", "b=2=3"}, Case{"a=1&", ""}}) {
        engine::Debug::ClearCapture();
        URLEncoder e;
        e.Set("earlier", "x");
        EXPECT_FALSE(e.Load(c.text)) << c.text;
        EXPECT_TRUE(e.ToDictionary().empty()) << c.text;
        ASSERT_EQ(engine::Debug::Count(engine::LogType::Error), 1) << c.text;
        EXPECT_EQ(engine::Debug::Captured().back().message,
                  std::string("Url encoded data malformed @ ") + c.piece);
    }
}

TEST_F(URLEncoderTest, KeyGivenTwiceIsAnErrorNotAReplacement) {
    URLEncoder e;
    EXPECT_FALSE(e.Load("a=1&a=2"));
    std::string v;
    // Unlike a malformed piece, a repeated key leaves the dictionary filled, with the first value
    // kept.
    EXPECT_TRUE(e.TryGetValue("a", v));
    EXPECT_EQ(v, "1");
    EXPECT_EQ(engine::Debug::Count(engine::LogType::Error), 1);
}

TEST_F(URLEncoderTest, ToStringJoinsEntriesInOrderWithEscapedValues) {
    URLEncoder e;
    e.Set("second", "x y");
    e.Set("first", "a&b=c");
    e.Set("second", "x y/z");  // replaces in place
    EXPECT_EQ(e.ToString(), "second=x+y%2Fz&first=a%26b%3Dc");
    // Writing twice gives the same text, so ToString does not escape the stored values themselves.
    EXPECT_EQ(e.ToString(), "second=x+y%2Fz&first=a%26b%3Dc");

    URLEncoder back;
    ASSERT_TRUE(back.Load(e.ToString()));
    EXPECT_EQ(back.ToDictionary(), e.ToDictionary());

    URLEncoder empty;
    EXPECT_EQ(empty.ToString(), "");
}

TEST_F(URLEncoderTest, SetFromDictionaryReplacesEverything) {
    URLEncoder e;
    e.Set("old", "1");
    e.SetFromDictionary({{"k", "v"}});
    EXPECT_EQ(e.ToString(), "k=v");
}

TEST_F(URLEncoderTest, BrokenPercentSequencesStayAsTheyStand) {
    EXPECT_EQ(URLEncoder::UnEscapeURL("100%"), "100%");
    // "zz" is not hexadecimal and "%4" lacks its second digit, so both pass through unchanged.
    EXPECT_EQ(URLEncoder::UnEscapeURL("%zz%4"), "%zz%4");
    EXPECT_EQ(URLEncoder::UnEscapeURL("%41%62"), "Ab");
    // Escaping works on UTF-8 bytes: the one letter ä becomes %C3%A4.
    EXPECT_EQ(URLEncoder::EscapeURL("\xC3\xA4 -_.~"), "%C3%A4+-_.~");
}

}  // namespace
