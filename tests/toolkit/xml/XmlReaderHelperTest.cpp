/*
 * Feeds small XML texts to the reader's static functions and checks the returned optionals, lists,
 * fields and exceptions. Several cases pin down how white space steers the forward walk: children
 * separated by blanks are read in any order, while adjacent ones can be stepped over or end in an
 * error. Other cases separate the ways of reporting absence: an unset optional, a result with
 * unset fields, an empty string, or XmlReaderError. No test shares state with another, so each can
 * be read and run alone.
 */
#include "toolkit/xml/XmlReaderHelper.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Entries = std::vector<LanguageEntryElement>;

// The first entry has its children as value, key, language and the second as language, key, value.
// Both must fill the same fields, because white space between the children gives the walk a step
// before the next start tag.
TEST(XmlReaderHelperTest, LanguageEntriesSeparatedByWhiteSpaceAreReadInAnyOrder) {
    const auto entries = XmlReaderHelper::ReadLanguageEntries(R"(
        <dictionary>
          <languageEntry>
            <value>Hallo</value>
            <key>hello</key>
            <language>de</language>
          </languageEntry>
          <languageEntry>
            <language>fr</language>
            <key>hello</key>
            <value>Bonjour</value>
          </languageEntry>
        </dictionary>
    )");
    // ASSERT rather than EXPECT: a failure leaves the test here, before the optional is
    // dereferenced or the list indexed.
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 2u);
    EXPECT_EQ((*entries)[0].Language, "de");
    EXPECT_EQ((*entries)[0].Key, "hello");
    EXPECT_EQ((*entries)[0].Value, "Hallo");
    EXPECT_EQ((*entries)[1].Language, "fr");
    EXPECT_EQ((*entries)[1].Value, "Bonjour");
}

// Without white space, language, key, value is the order that fills all three fields. With key
// first, the language that follows directly is missed, yet value after it is still found, so the
// entry comes back with Language unset instead of the read failing.
TEST(XmlReaderHelperTest, AdjacentChildrenAreReadInOnePassOnlyInTheTestedOrder) {
    const auto inOrder = XmlReaderHelper::ReadLanguageEntries(
        "<dictionary><languageEntry><language>en</language><key>k</key><value>v</value></languageEntry></dictionary>");
    ASSERT_TRUE(inOrder);
    ASSERT_EQ(inOrder->size(), 1u);
    EXPECT_EQ((*inOrder)[0].Language, "en");
    EXPECT_EQ((*inOrder)[0].Key, "k");
    EXPECT_EQ((*inOrder)[0].Value, "v");

    const auto keyFirst = XmlReaderHelper::ReadLanguageEntries(
        "<dictionary><languageEntry><key>k</key><language>en</language><value>v</value></languageEntry></dictionary>");
    ASSERT_TRUE(keyFirst);
    ASSERT_EQ(keyFirst->size(), 1u);
    EXPECT_FALSE((*keyFirst)[0].Language);
    EXPECT_EQ((*keyFirst)[0].Key, "k");
    EXPECT_EQ((*keyFirst)[0].Value, "v");
}

// Three ways to find nothing: a foreign root although it holds an entry, the right root with an
// unknown child, and a self-closed root. Each gives an unset optional, so callers must test the
// result before asking for its size.
TEST(XmlReaderHelperTest, MissingStartOrEntryElementsGiveNone) {
    EXPECT_FALSE(XmlReaderHelper::ReadLanguageEntries("<other><languageEntry/></other>"));
    EXPECT_FALSE(XmlReaderHelper::ReadPromotionEntries("<promotions> <nothing/> </promotions>"));
    EXPECT_FALSE(XmlReaderHelper::ReadBigPromotionEntries("<promotions/>"));
}

// The key has no entry to be stored in, as no languageEntry has been opened yet, and this throws
// instead of giving an unset optional.
TEST(XmlReaderHelperTest, AChildBeforeAnyEntryIsAnError) {
    EXPECT_THROW(XmlReaderHelper::ReadLanguageEntries("<dictionary> <key>k</key> </dictionary>"), XmlReaderError);
}


TEST(XmlReaderHelperTest, PromotionsFillEveryField) {
    const auto list = XmlReaderHelper::ReadPromotionEntries(R"(<promotions>
        <promotion> <name>Zoo</name> <image>zoo.png</image> <tag>z</tag> <url>https://example.org/zoo</url>
          <release>2020</release> </promotion>
      </promotions>)");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    const PromotionElement& p = (*list)[0];
    EXPECT_EQ(p.Name, "Zoo");
    EXPECT_EQ(p.Image, "zoo.png");
    EXPECT_EQ(p.Tag, "z");
    EXPECT_EQ(p.Url, "https://example.org/zoo");
    EXPECT_EQ(p.Release, "2020");
}

// In entry B the image touches the end of name and is lost, while url comes after a blank and is
// read. Entry A has blanks around both children and loses nothing. The two entries themselves may
// touch.
TEST(XmlReaderHelperTest, BigPromotionsStepOverTheSecondOfTwoAdjacentChildren) {
    const auto list = XmlReaderHelper::ReadBigPromotionEntries(
        "<crosspromotion>"
        "<bigpromotion> <name>A</name> <headline>H</headline> </bigpromotion>"
        "<bigpromotion><name>B</name><image>b.png</image> <url>u</url></bigpromotion>"
        "</crosspromotion>");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].Name, "A");
    EXPECT_EQ((*list)[0].Headline, "H");
    EXPECT_EQ((*list)[1].Name, "B");
    EXPECT_FALSE((*list)[1].Image);
    EXPECT_EQ((*list)[1].Url, "u");
}

TEST(XmlReaderHelperTest, ElementsAreListedInDocumentOrderWithTheirLatestText) {
    // White space before and after the root is accepted. The text x belongs to a although b
    // follows inside it, and a is listed first because its start tag comes first.
    const auto elements = XmlReaderHelper::ReadElements("  \n<a>x<b>y</b></a>\n ");
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_EQ(elements[0].Name, "a");
    EXPECT_EQ(elements[0].Value, "x");
    EXPECT_EQ(elements[1].Name, "b");
    EXPECT_EQ(elements[1].Value, "y");
    EXPECT_FALSE(elements[0].InnerXml);

    // The parent's children come first: it keeps "", the last child with text takes the text.
    const auto nested = XmlReaderHelper::ReadElements("<a><b>1</b><c>2</c><!-- note --></a>");
    // Three elements, since the comment node adds none and leaves the 2 on c unchanged.
    ASSERT_EQ(nested.size(), 3u);
    EXPECT_EQ(nested[0].Value, "");
    EXPECT_EQ(nested[2].Value, "2");
}

TEST(XmlReaderHelperTest, TrailerFieldsAndTheirMissingCases) {
    // A root other than trailer is no error here: the caller gets a Trailer with its four fields
    // unset.
    const Trailer empty = XmlReaderHelper::ReadTrailer("<other/>");
    EXPECT_FALSE(empty.splashtext);
    EXPECT_FALSE(empty.splashimage);
    EXPECT_FALSE(empty.bigimage);
    EXPECT_FALSE(empty.imageurl);

    // The bigimageurl element fills the field called imageurl; the other three elements share
    // their field's name.
    const Trailer t = XmlReaderHelper::ReadTrailer(
        "<trailer> <splashtext>Hi</splashtext> <splashimage>s.png</splashimage> <bigimage>b.png</bigimage> "
        "<bigimageurl>https://example.org</bigimageurl> </trailer>");
    EXPECT_EQ(t.splashtext, "Hi");
    EXPECT_EQ(t.splashimage, "s.png");
    EXPECT_EQ(t.bigimage, "b.png");
    EXPECT_EQ(t.imageurl, "https://example.org");

    // Without white space the walk lands on the end tag of the second child.
    EXPECT_THROW(XmlReaderHelper::ReadTrailer("<trailer><splashtext>a</splashtext><bigimage>b</bigimage></trailer>"),
                 XmlReaderError);
}

TEST(XmlReaderHelperTest, TitleAndInnerXml) {
    // A missing title throws, whereas ReadSubstringFrom below answers a missing element with an
    // empty string.
    EXPECT_EQ(XmlReaderHelper::ReadCrosspromotionTitle("<root><title>More games</title></root>"), "More games");
    EXPECT_THROW(XmlReaderHelper::ReadCrosspromotionTitle("<root/>"), XmlReaderError);

    // The inner markup is returned as written, tags included, without the page element around it.
    EXPECT_EQ(XmlReaderHelper::ReadSubstringFrom("<root><page><b>bold</b> text</page></root>", "page"),
              "<b>bold</b> text");
    EXPECT_EQ(XmlReaderHelper::ReadSubstringFrom("<root/>", "page"), "");
}

TEST(XmlReaderHelperTest, HostileDocumentsFailWithoutExpandingOrLoadingAnything) {
    EXPECT_THROW(XmlReaderHelper::ReadElements("<a><b></a>"), XmlReaderError);
    // A key may hold only text, so a nested element inside it is an error even though the document
    // is well formed.
    EXPECT_THROW(XmlReaderHelper::ReadLanguageEntries("<dictionary><languageEntry><key><x/></key>"
                                                      "</languageEntry></dictionary>"),
                 XmlReaderError);

    // Declared entities stay unexpanded and external ones are never fetched.
    const std::string bomb =
        "<!DOCTYPE d [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY ext SYSTEM \"file:///etc/passwd\">]><d><a>&b;&ext;</a></d>";
    // Either outcome passes: an exception, or a list in which no value contains "root:", which a
    // Unix password file normally does. Fully expanded, b would be 10 x 10 = 100 characters.
    try {
        const auto elements = XmlReaderHelper::ReadElements(bomb);
        for (const CustomXmlElement& e : elements)
            EXPECT_EQ(e.Value.value_or("").find("root:"), std::string::npos);
    } catch (const XmlReaderError&) {
        SUCCEED();
    }

    // The 1000 start and end tags balance, so the error has to come from the nesting depth and not
    // from a mismatch.
    std::string deep;
    for (int i = 0; i < 1000; ++i)
        deep += "<n>";
    for (int i = 0; i < 1000; ++i)
        deep += "</n>";
    EXPECT_THROW(XmlReaderHelper::ReadElements(deep), XmlReaderError);

    // The blanks alone exceed the limit by one byte, before the markup is even counted.
    EXPECT_THROW(XmlReaderHelper::ReadElements(std::string(XmlReaderHelper::kMaxDocumentBytes + 1, ' ') + "<a/>x"),
                 XmlReaderError);
}

TEST(XmlReaderHelperTest, CreateXmlElementSetsNameAndValue) {
    const CustomXmlElement e = XmlReaderHelper::CreateXmlElement("n", "v");
    EXPECT_EQ(e.Name, "n");
    EXPECT_EQ(e.Value, "v");
    EXPECT_FALSE(e.InnerXml);
}

}  // namespace
