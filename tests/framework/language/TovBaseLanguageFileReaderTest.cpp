/*
 * Checks the parser that turns po text into a table of msgid to msgstr and counts malformed lines,
 * then the paths of main and custom files. Text is passed in as a string, so no world, thread or
 * file is needed here. The cases fix a line-based subset of po: a msgid makes an entry when the
 * very next line is its msgstr, and wrapped strings are not joined.
 */
#include "framework/language/TovBaseLanguageFileReader.h"

#include <gtest/gtest.h>

#include <string>

using Tov::Base::Language::TovBaseLanguage;
using Tov::Base::Language::Services::TovBaseLanguageFileReader;
using Tov::Base::Language::Services::TovBaseLanguageTable;

namespace {

struct ParseCase {
    const char* name;
    std::string text;
    TovBaseLanguageTable expected;
    // Cases that leave this out still assert a count of zero, so input that is merely ignored must
    // not be reported as malformed.
    int malformed = 0;
};

class ParseLanguageTextTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseLanguageTextTest, GivesTheExpectedTable) {
    const ParseCase& c = GetParam();
    TovBaseLanguageTable table;
    // The table is filled through the reference, and the return value is the number of malformed
    // lines.
    int malformed = TovBaseLanguageFileReader::ParseLanguageText(c.text, table);
    EXPECT_EQ(table, c.expected);
    EXPECT_EQ(malformed, c.malformed);
}

// MsgidAfterMsgidIsConsumed shows the pairing: the line after msgid A is used up as its partner,
// so msgid C is lost and msgstr D has nothing to join. The header is dropped for its empty msgstr,
// not its empty msgid, as EmptyMsgidWithValue keeps an entry under the empty key.
// UnclosedQuotesSkipped counts the Hello and Bee lines, giving 2. BinaryGarbage passes the length
// 14 because its text contains zero bytes.
INSTANTIATE_TEST_SUITE_P(
    Po, ParseLanguageTextTest,
    ::testing::Values(
        ParseCase{"Entries",
                  "msgid \"Hello\"\nmsgstr \"Hallo\"\n\nmsgid \"Play\"\nmsgstr \"Spielen\"\n",
                  {{"Hello", "Hallo"}, {"Play", "Spielen"}}},
        ParseCase{"HeaderAndUntranslatedLeftOut",
                  "msgid \"\"\nmsgstr \"\"\n\"Language: de\\n\"\n\nmsgid \"Open\"\nmsgstr \"\"\nmsgid "
                  "\"A\"\nmsgstr \"B\"",
                  {{"A", "B"}}},
        ParseCase{"CommentsIgnored",
                  "# translator comment\n#: file.cs:12\nmsgid \"A\"\nmsgstr \"B\"\n#~ old\n",
                  {{"A", "B"}}},
        ParseCase{"CommentBetweenMsgidAndMsgstrGivesNoEntry",
                  "msgid \"A\"\n# note\nmsgstr \"B\"\nmsgid \"C\"\nmsgstr \"D\"\n",
                  {{"C", "D"}}},
        ParseCase{"CrLfLineEnds",
                  "msgid \"A\"\r\nmsgstr \"B\"\r\n\r\nmsgid \"C\"\r\nmsgstr \"D\"\r\n",
                  {{"A", "B"}, {"C", "D"}}},
        ParseCase{
            "CrLineEnds", "msgid \"A\"\rmsgstr \"B\"\rmsgid \"C\"\rmsgstr \"D\"", {{"A", "B"}, {"C", "D"}}},
        ParseCase{"EscapesKeptAsWritten",
                  "msgid \"Say \\\"hi\\\"\\n\"\nmsgstr \"Sag \\\"hallo\\\"\\n\"\n",
                  {{"Say \\\"hi\\\"\\n", "Sag \\\"hallo\\\"\\n"}}},
        ParseCase{"WrappedStringsNotRead",
                  "msgid \"\"\n\"Hello \"\n\"World\"\nmsgstr \"\"\n\"Hallo \"\n\"Welt\"\n\nmsgid "
                  "\"A\"\nmsgstr \"B\"\n",
                  {{"A", "B"}}},
        ParseCase{"MsgidAfterMsgidIsConsumed", "msgid \"A\"\nmsgid \"C\"\nmsgstr \"D\"\n", {}},
        ParseCase{"LeadingBlankIsNoEntry", " msgid \"A\"\nmsgstr \"B\"\n", {}},
        ParseCase{"ContextAndPluralLinesIgnored",
                  "msgctxt \"menu\"\nmsgid \"File\"\nmsgstr \"Datei\"\nmsgid \"One\"\nmsgid_plural \"Many\"\n"
                  "msgstr[0] \"Eins\"\nmsgstr[1] \"Viele\"\n",
                  {{"File", "Datei"}}},
        ParseCase{"Utf8Kept", "msgid \"Close\"\nmsgstr \"Schließen\"\n", {{"Close", "Schließen"}}},
        ParseCase{"LastOfRepeatedMsgidWins",
                  "msgid \"A\"\nmsgstr \"B\"\nmsgid \"A\"\nmsgstr \"C\"\n",
                  {{"A", "C"}}},
        ParseCase{"MsgidOnLastLine", "msgid \"A\"\nmsgstr \"B\"\nmsgid \"C\"", {{"A", "B"}}},
        ParseCase{"Empty", "", {}},
        // A line cut short loses no character of the text and adds nothing.
        ParseCase{"UnclosedQuotesSkipped",
                  "msgid \"Hello\nmsgstr \"Hallo\"\nmsgid \"A\"\nmsgstr \"Bee\nmsgid \"C\"\nmsgstr \"D\"\n",
                  {{"C", "D"}},
                  2},
        ParseCase{"PrefixAloneSkipped", "msgid \"\nmsgstr \"B\"\nmsgid \"A\"\nmsgstr \"\n", {}, 2},
        ParseCase{"EmptyMsgidWithValue", "msgid \"\"\nmsgstr \"X\"\n", {{"", "X"}}},
        ParseCase{"BinaryGarbage", std::string("\0\x01msgid \"\x7f\"\n\0\0", 14), {}}),
    [](const ::testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });

// The path is the module key, the Language folder and the enum name, with Custom added before the
// extension for the custom file.
TEST(TovBaseLanguageFileReaderTest, FilePathsOfMainAndCustomFiles) {
    EXPECT_EQ(TovBaseLanguageFileReader::GetLanguageFilePath("TovBase", TovBaseLanguage::German, false),
              "TovBase/Language/German.po");
    EXPECT_EQ(TovBaseLanguageFileReader::GetLanguageFilePath("TovBase", TovBaseLanguage::German, true),
              "TovBase/Language/GermanCustom.po");
    EXPECT_EQ(
        TovBaseLanguageFileReader::GetLanguageFilePath("TovCrosspromotion", TovBaseLanguage::EnglishGB, true),
        "TovCrosspromotion/Language/EnglishGBCustom.po");
    // The prefixes run up to and including the opening quote: five letters, a blank and a quote
    // make 7, and msgstr has one letter more.
    EXPECT_EQ(TovBaseLanguageFileReader::PrefixMsgId.size(), 7u);
    EXPECT_EQ(TovBaseLanguageFileReader::PrefixMsgStr.size(), 8u);
}

}  // namespace
