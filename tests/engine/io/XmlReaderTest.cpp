/*
 * Checks a forward-only XML reader that moves from node to node with Read, and the helpers that
 * read or skip a whole element. Much of it is about where the reader stands after such a call,
 * because reading an element's content already moves it onto the node behind the end tag. Subtree
 * readers share the position of their parent, so the tests close them in an inner scope before
 * they use the parent again. The rest covers malformed input, which must end in a lasting error
 * state, external entities and the size limits.
 */
#include "engine/io/XmlReader.h"

#include <gtest/gtest.h>

#include <ostream>

#include <tuple>
#include <vector>

using engine::XmlReader;
using Type = engine::XmlReader::NodeType;

namespace {

// A copy of what the reader shows at one position, so that a whole walk can be compared with a
// list in a single assertion.
struct Node {
    Type type;
    std::string name;
    std::string value;
    int depth;
    bool operator==(const Node& o) const {
        return std::tie(type, name, value, depth) == std::tie(o.type, o.name, o.value, o.depth);
    }
};

// GoogleTest uses this operator to print nodes when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Node& n) {
    return os << XmlReader::NodeTypeName(n.type) << " '" << n.name << "' '" << n.value << "' @" << n.depth;
}

// Stops at the end of the document as well as at an error, so callers have to check hasError to
// tell the two apart.
std::vector<Node> Walk(XmlReader& r) {
    std::vector<Node> nodes;
    while (r.Read()) nodes.push_back({r.nodeType(), r.name(), r.value(), r.depth()});
    return nodes;
}

TEST(XmlReaderTest, WalksASmallDocumentNodeByNode) {
    XmlReader r(
        "<?xml version=\"1.0\"?>\n<dictionary lang=\"de\">\n  <!-- note -->\n  <entry key=\"a\" n='2'>x "
        "&amp; "
        "y</entry>\n  <empty/><![CDATA[<raw>]]></dictionary>");
    // The XML declaration and the line break after it give no nodes, and attributes do not show up
    // in the walk. The resolved &amp; is joined with the text around it into one node. <empty/>
    // yields an Element but no EndElement. Depth counts the enclosing elements, so the text inside
    // <entry> is at 2.
    std::vector<Node> expected{
        {Type::Element, "dictionary", "", 0},    {Type::Whitespace, "", "\n  ", 1},
        {Type::Comment, "", " note ", 1},        {Type::Whitespace, "", "\n  ", 1},
        {Type::Element, "entry", "", 1},         {Type::Text, "", "x & y", 2},
        {Type::EndElement, "entry", "", 1},      {Type::Whitespace, "", "\n  ", 1},
        {Type::Element, "empty", "", 1},         {Type::CDATA, "", "<raw>", 1},
        {Type::EndElement, "dictionary", "", 0},
    };
    EXPECT_EQ(Walk(r), expected);
    EXPECT_TRUE(r.eof());
    EXPECT_FALSE(r.hasError()) << r.errorMessage();
}

TEST(XmlReaderTest, AttributesByNameAndInOrder) {
    XmlReader r("<entry key=\"a\" n='2'><empty/></entry>");
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.attributeCount(), 2);
    EXPECT_EQ(r.GetAttribute("n"), "2");
    EXPECT_EQ(r.GetAttribute("missing"), std::nullopt);
    ASSERT_TRUE(r.MoveToFirstAttribute());
    EXPECT_EQ(r.nodeType(), Type::Attribute);
    EXPECT_EQ(r.name(), "key");
    EXPECT_EQ(r.value(), "a");
    ASSERT_TRUE(r.MoveToNextAttribute());
    EXPECT_EQ(r.name(), "n");
    EXPECT_FALSE(r.MoveToNextAttribute());
    // While the reader is on an attribute, name and value describe that attribute. This call
    // brings it back to the element that owns it.
    ASSERT_TRUE(r.MoveToElement());
    EXPECT_EQ(r.name(), "entry");
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.name(), "empty");
    EXPECT_TRUE(r.isEmptyElement());
}

TEST(XmlReaderTest, IgnoringWhitespaceAndComments) {
    // Dropping white space affects only nodes that consist of nothing else, and the comment leaves
    // no gap in the walk.
    XmlReader r("<a>\n <!-- c -->\n <b>t</b>\n</a>", {.ignoreWhitespace = true, .ignoreComments = true});
    std::vector<Node> expected{{Type::Element, "a", "", 0},
                               {Type::Element, "b", "", 1},
                               {Type::Text, "", "t", 2},
                               {Type::EndElement, "b", "", 1},
                               {Type::EndElement, "a", "", 0}};
    EXPECT_EQ(Walk(r), expected);
}

TEST(XmlReaderTest, ElementContentMovesBehindTheEndTag) {
    // Directly following siblings: after reading <key> the reader stands on <value>.
    XmlReader tight("<e><key>k</key><value>v<!--c--> w</value><language/></e>");
    ASSERT_TRUE(tight.ReadToFollowing("key"));
    EXPECT_EQ(tight.ReadElementContentAsString(), "k");
    EXPECT_EQ(tight.nodeType(), Type::Element);
    EXPECT_EQ(tight.name(), "value");
    // The comment inside <value> is left out and the text on both sides is joined, "v" and " w"
    // giving "v w".
    EXPECT_EQ(tight.ReadElementContentAsString(), "v w");
    EXPECT_EQ(tight.name(), "language");
    // An element without content gives an empty string, not nullopt, which is kept for failures.
    EXPECT_EQ(tight.ReadElementContentAsString(), "");
    EXPECT_EQ(tight.nodeType(), Type::EndElement);
    EXPECT_FALSE(tight.hasError());

    // With white space between them it stands on the white space.
    XmlReader loose("<e>\n <key>k</key>\n <value>v</value>\n</e>");
    ASSERT_TRUE(loose.ReadToFollowing("key"));
    EXPECT_EQ(loose.ReadElementContentAsString(), "k");
    EXPECT_EQ(loose.nodeType(), Type::Whitespace);

    // The last element of the document: the reader ends at the end.
    XmlReader last("<only>text</only>");
    ASSERT_TRUE(last.Read());
    EXPECT_EQ(last.ReadElementContentAsString(), "text");
    EXPECT_TRUE(last.eof());
    EXPECT_FALSE(last.hasError());
}

// Describes how to reach a node on which reading content must fail, and a part of the message
// expected there.
struct MisuseCase {
    const char* label;
    const char* xml;
    const char* before;  // element to move to, then steps of Read
    int reads;
    const char* message;
};
// Test names show the label, not the bytes of the case.
void PrintTo(const MisuseCase& c, std::ostream* os) {
    *os << c.label;
}

class XmlReaderMisuseTest : public ::testing::TestWithParam<MisuseCase> {};

TEST_P(XmlReaderMisuseTest, ContentReadOnTheWrongNodeFailsAndStopsTheReader) {
    const auto& c = GetParam();
    XmlReader r(c.xml);
    ASSERT_TRUE(r.ReadToFollowing(c.before));
    for (int i = 0; i < c.reads; ++i) ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.ReadElementContentAsString(), std::nullopt);
    EXPECT_TRUE(r.hasError());
    EXPECT_NE(r.errorMessage().find(c.message), std::string::npos) << r.errorMessage();
    // The error is lasting: after one wrong call the reader gives no more nodes.
    EXPECT_FALSE(r.Read());
}

// From <a>, one Read leads to the text "x" and two lead to </a>. With no Read the reader is on <a>
// itself, a proper start, but fails when it meets the child <b>.
INSTANTIATE_TEST_SUITE_P(Cases, XmlReaderMisuseTest,
                         ::testing::Values(MisuseCase{"OnEndElement", "<t><a>x</a></t>", "a", 2,
                                                      "not supported on node type EndElement"},
                                           MisuseCase{"OnText", "<t><a>x</a></t>", "a", 1,
                                                      "not supported on node type Text"},
                                           MisuseCase{"ChildElements", "<t><a>x<b>y</b></a></t>", "a", 0,
                                                      "found a node of type Element (\"b\")"}),
                         [](const auto& info) { return std::string(info.param.label); });

// The language-table walk: at each start element the child names are tested in a fixed
// order, each against the node the reader stands on after the previous read.
struct Entry {
    // Optional fields keep an element that was never read (nullopt) apart from one that was read
    // and is empty.
    std::optional<std::string> language, key, value;
};

// Collects one Entry for each <languageEntry>. A content read moves the reader onto the next node,
// and the tests that follow in the same pass then look at that new node.
std::vector<Entry> ReadEntries(const std::string& xml) {
    XmlReader r(xml);
    std::vector<Entry> entries;
    if (!r.ReadToFollowing("dictionary"))
        return entries;
    while (r.Read()) {
        if (r.nodeType() != Type::Element)
            continue;
        if (r.name() == "languageEntry")
            entries.emplace_back();
        // Elements before the first <languageEntry> have nowhere to go, and calling back on an
        // empty vector would be undefined.
        if (entries.empty())
            continue;
        // These three are separate tests and not an else chain. With <language> directly followed
        // by <key>, the first read lands on <key> and the second test takes it in the same pass.
        if (r.name() == "language")
            entries.back().language = r.ReadElementContentAsString();
        if (r.name() == "key")
            entries.back().key = r.ReadElementContentAsString();
        if (r.name() == "value")
            entries.back().value = r.ReadElementContentAsString();
    }
    EXPECT_FALSE(r.hasError()) << r.errorMessage();
    return entries;
}

TEST(XmlReaderTest, SiblingsWithoutWhitespaceAreReadInOnePassOnlyInTestOrder) {
    // With white space between the children, each content read stops on the white space and the
    // loop's Read then reaches the next child. The order of the children does not matter here.
    auto spaced = ReadEntries(
        "<dictionary>\n <languageEntry>\n  <value>Hallo</value>\n  <key>hello</key>\n  "
        "<language>de</language>\n "
        "</languageEntry>\n</dictionary>");
    ASSERT_EQ(spaced.size(), 1u);
    EXPECT_EQ(spaced[0].language, "de");
    EXPECT_EQ(spaced[0].key, "hello");
    EXPECT_EQ(spaced[0].value, "Hallo");

    auto inOrder = ReadEntries(
        "<dictionary><languageEntry><language>de</language><key>k</key><value>v</value></languageEntry></"
        "dictionary>");
    ASSERT_EQ(inOrder.size(), 1u);
    EXPECT_EQ(inOrder[0].language, "de");
    EXPECT_EQ(inOrder[0].key, "k");
    EXPECT_EQ(inOrder[0].value, "v");

    // Reading <key> lands on <language>, but the language test of this pass is already over. The
    // loop's Read steps into the text "de", then onto </language>, and both are skipped, so
    // language stays unset. <value> is then reached as a normal start element.
    auto outOfOrder = ReadEntries(
        "<dictionary><languageEntry><key>k</key><language>de</language><value>v</value></languageEntry></"
        "dictionary>");
    ASSERT_EQ(outOfOrder.size(), 1u);
    EXPECT_EQ(outOfOrder[0].language, std::nullopt);
    EXPECT_EQ(outOfOrder[0].key, "k");
    EXPECT_EQ(outOfOrder[0].value, "v");
}

TEST(XmlReaderTest, SubtreeCoversOneElementAndTheParentGoesOnBehindIt) {
    XmlReader r(
        "<list>\n<item><name>a</name>\n<url>u</url></item>\n<item><name>b</name></item>\n<tail/></list>");
    std::vector<std::string> seen;
    while (r.Read()) {
        if (r.nodeType() != Type::Element)
            continue;
        if (r.name() == "item") {
            XmlReader sub = r.ReadSubtree();
            while (sub.Read()) {
                if (sub.nodeType() == Type::Element && sub.name() != "item") {
                    // The name is copied first because reading the content moves the reader, after
                    // which name would belong to another node.
                    std::string field = sub.name();
                    seen.push_back(field + "=" + sub.ReadElementContentAsString().value_or("?"));
                }
            }
            EXPECT_FALSE(sub.hasError());
        } else {
            // Only elements outside an item get here; those inside were used up by the subtree.
            seen.push_back(r.name());
        }
    }
    EXPECT_FALSE(r.hasError()) << r.errorMessage();
    // Each item's fields come from its subtree; the outer walk resumes behind each item.
    EXPECT_EQ(seen, (std::vector<std::string>{"list", "name=a", "url=u", "name=b", "tail"}));
}

// Reading the root of the subtree as content uses up the whole subtree, so the reader may not go
// on to <after/>, which belongs to the parent.
TEST(XmlReaderTest, SubtreeRootReadAsContentEndsTheSubtree) {
    XmlReader r("<doc><title>Hello</title><after/></doc>");
    ASSERT_TRUE(r.ReadToFollowing("title"));
    std::string text;
    {
        XmlReader sub = r.ReadSubtree();
        ASSERT_TRUE(sub.Read());
        EXPECT_EQ(sub.name(), "title");  // the element itself comes first
        // Depth is counted from the root of the subtree: <title> is at 0 here, although it lies at
        // 1 in the document.
        EXPECT_EQ(sub.depth(), 0);
        text = sub.ReadElementContentAsString().value_or("?");
        EXPECT_FALSE(sub.Read());
    }
    EXPECT_EQ(text, "Hello");
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.name(), "after");
}

TEST(XmlReaderTest, ClosingASubtreeEarlyLeavesTheParentOnItsEndTag) {
    XmlReader r("<doc><a><b>1</b><c>2</c></a><next/></doc>");
    ASSERT_TRUE(r.ReadToFollowing("a"));
    {
        // Only <a> and <b> are read before the scope ends. Closing the subtree moves the parent
        // past the unread <c> to </a>, so the parent's next Read gives <next/>.
        XmlReader sub = r.ReadSubtree();
        ASSERT_TRUE(sub.Read());
        ASSERT_TRUE(sub.Read());
        EXPECT_EQ(sub.name(), "b");
    }
    EXPECT_EQ(r.nodeType(), Type::EndElement);
    EXPECT_EQ(r.name(), "a");
    ASSERT_TRUE(r.Read());
    EXPECT_EQ(r.name(), "next");
}

TEST(XmlReaderTest, WalkingASubtreeWithoutWhitespaceMeetsTheEndTagOfTheNextChild) {
    // Reading one child's content moves onto the next child; the next Read then steps into it
    // and onto its end tag, whose name matches but which has no content to read.
    XmlReader r("<trailer><splashtext>a</splashtext><splashimage>b</splashimage></trailer>");
    ASSERT_TRUE(r.ReadToFollowing("trailer"));
    XmlReader sub = r.ReadSubtree();
    std::vector<std::string> names;
    bool failed = false;
    while (sub.Read()) {
        names.push_back(std::string(XmlReader::NodeTypeName(sub.nodeType())) + ":" + sub.name());
        // Tests the name but not the node type, which is how the end tag of <splashimage> gets as
        // far as the content read and makes it fail.
        if (sub.name() == "splashtext" || sub.name() == "splashimage") {
            if (!sub.ReadElementContentAsString()) {
                failed = true;
                break;
            }
        }
    }
    EXPECT_TRUE(failed);
    // The second child never appears as an Element: the content read of <splashtext> already stood
    // on it, and the next Read went on to its text, which has no name.
    EXPECT_EQ(names, (std::vector<std::string>{"Element:trailer", "Element:splashtext",
                                               "Text:", "EndElement:splashimage"}));
    // The failure happened in the subtree reader, yet the parent reports it, as both share one
    // error state.
    EXPECT_NE(r.errorMessage().find("EndElement"), std::string::npos) << r.errorMessage();
}

TEST(XmlReaderTest, InnerXmlIsTheMarkupBetweenTheTags) {
    XmlReader r("<root><p>a<b c=\"1\"/>&lt;</p><q/></root>");
    ASSERT_TRUE(r.ReadToFollowing("p"));
    // The markup comes back as written, with &lt; unresolved and the child's attribute kept.
    // Afterwards the reader stands on the sibling behind </p>.
    EXPECT_EQ(r.ReadInnerXml(), "a<b c=\"1\"/>&lt;");
    EXPECT_EQ(r.name(), "q");
    XmlReader none("<root/>");
    EXPECT_FALSE(none.ReadToFollowing("p"));
    // After the failed search the reader has no element to read, and the result is an empty string
    // rather than an error value.
    EXPECT_EQ(none.ReadInnerXml(), "");
}

TEST(XmlReaderTest, MoveToContentSkipsProlog) {
    XmlReader r("<?xml version=\"1.0\"?><!-- c --><?pi x?>\n<root>t</root>");
    // The declaration, the comment, the processing instruction and the line break do not count as
    // content, so one call reaches the root element.
    EXPECT_EQ(r.MoveToContent(), Type::Element);
    EXPECT_EQ(r.name(), "root");
    EXPECT_EQ(r.ReadString(), "t");
}

TEST(XmlReaderTest, ReadToDescendantStaysInsideTheElement) {
    XmlReader r("<a><x/><b><c/></b><c/></a>");
    ASSERT_TRUE(r.ReadToFollowing("b"));
    EXPECT_TRUE(r.ReadToDescendant("c"));
    EXPECT_EQ(r.depth(), 2);
    // Here the only <c/> comes after </b>. The search must not run on to it, and it ends on the
    // end tag of the element it started from.
    XmlReader r2("<a><b><x/></b><c/></a>");
    ASSERT_TRUE(r2.ReadToFollowing("b"));
    EXPECT_FALSE(r2.ReadToDescendant("c"));
    EXPECT_EQ(r2.nodeType(), Type::EndElement);
    EXPECT_EQ(r2.name(), "b");
}

// The XML is a std::string so that the case with a zero byte keeps its full length.
struct MalformedCase {
    const char* label;
    std::string xml;
};
// Test names show the label, not the bytes of the case.
void PrintTo(const MalformedCase& c, std::ostream* os) {
    *os << c.label;
}

class XmlReaderMalformedTest : public ::testing::TestWithParam<MalformedCase> {};

// Whatever is wrong with the input, the outcome must be the same: Read returns false, a message is
// set, the node type is None and later calls fail quietly. The bound of 10000 reads keeps a reader
// that makes no progress from hanging the test.
TEST_P(XmlReaderMalformedTest, EndsWithAnErrorStatusNeverACrash) {
    XmlReader r(GetParam().xml);
    int reads = 0;
    while (r.Read() && reads < 10000) ++reads;
    EXPECT_TRUE(r.hasError());
    EXPECT_FALSE(r.errorMessage().empty());
    EXPECT_FALSE(r.Read());
    EXPECT_EQ(r.nodeType(), Type::None);
    EXPECT_EQ(r.ReadElementContentAsString(), std::nullopt);
}

// Besides broken syntax this includes empty input, a second root and a prefix that was never
// declared, so namespaces are checked as well. The length for the zero byte case is 3 for <a>, 1
// for the zero and 4 for </a>, which makes 8.
INSTANTIATE_TEST_SUITE_P(Cases, XmlReaderMalformedTest,
                         ::testing::Values(MalformedCase{"MismatchedTags", "<a><b></a></b>"},
                                           MalformedCase{"Unclosed", "<a><b>text"},
                                           MalformedCase{"NotXml", "this is not xml"},
                                           MalformedCase{"Empty", ""}, MalformedCase{"TwoRoots", "<a/><b/>"},
                                           MalformedCase{"UndefinedEntity", "<a>&nope;</a>"},
                                           MalformedCase{"BadAttribute", "<a x=1/>"},
                                           MalformedCase{"NulByte", std::string("<a>\0</a>", 8)},
                                           MalformedCase{"UndeclaredPrefix", "<p:a/>"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(XmlReaderTest, ErrorMessagesCarryTheLine) {
    XmlReader r("<a>\n<b>\n</a>");
    while (r.Read()) {
    }
    EXPECT_TRUE(r.hasError());
    // <b> is still open when </a> arrives on the third line, so that is the line reported. With
    // position 0, rfind checks that the message begins with it.
    EXPECT_EQ(r.errorMessage().rfind("line 3", 0), 0u) << r.errorMessage();
}

TEST(XmlReaderTest, ExternalEntitiesAreNeverLoaded) {
    XmlReader r("<!DOCTYPE r [<!ENTITY e SYSTEM \"file:///etc/hostname\">]><r>&e;</r>");
    std::string all;
    while (r.Read()) all += r.value();
    // No node may carry text from the file the entity names. Whether the walk ends with an error
    // is left open here.
    EXPECT_TRUE(all.empty()) << all;
    // An external DTD is not fetched either, and the document that refers to it can still be read.
    XmlReader dtd("<!DOCTYPE r SYSTEM \"file:///etc/hostname\"><r>t</r>");
    ASSERT_TRUE(dtd.ReadToFollowing("r"));
    EXPECT_EQ(dtd.ReadElementContentAsString(), "t");
}

TEST(XmlReaderTest, MovedReaderKeepsItsPosition) {
    XmlReader r("<a><b>t</b></a>");
    ASSERT_TRUE(r.ReadToFollowing("b"));
    XmlReader moved = std::move(r);
    EXPECT_EQ(moved.name(), "b");
    EXPECT_EQ(moved.ReadElementContentAsString(), "t");
    // Using the moved-from reader is intended: it must act like one that has ended.
    EXPECT_FALSE(r.Read());
}

}  // namespace

namespace {

// A subtree over the same element as its parent subtree skips past both; calls on the ended
// inner reader must not let the outer one see, or skip, the sibling behind the element.
TEST(XmlReaderTest, NestedSubtreesNeverExposeNodesOutsideTheirElement) {
    XmlReader::Settings settings;
    settings.ignoreWhitespace = true;
    // The three variants differ in the call made on the ended outer reader: Skip, ReadInnerXml or
    // Read. None of them may move the shared position.
    for (int variant = 0; variant < 3; ++variant) {
        XmlReader r("<doc><a><b>x</b></a><c><d/></c></doc>", settings);
        ASSERT_TRUE(r.ReadToFollowing("a"));
        {
            XmlReader outer = r.ReadSubtree();
            ASSERT_TRUE(outer.Read());
            {
                XmlReader inner = outer.ReadSubtree();
                ASSERT_TRUE(inner.Read());
                EXPECT_EQ(inner.name(), "a");
                inner.Skip();  // behind </a>: onto <c>, outside both
                EXPECT_EQ(inner.nodeType(), Type::None);
                // The inner reader has already ended, so these calls must have no effect. If they
                // moved the parent, <c> would be lost.
                inner.ReadInnerXml();
                inner.Skip();
                EXPECT_FALSE(inner.Read());
            }
            // The inner reader went past </a>, which is also the end of the outer subtree. The
            // outer one must therefore show no node, although the shared position has reached <c>.
            EXPECT_EQ(outer.nodeType(), Type::None) << outer.name();
            EXPECT_EQ(outer.name(), "");
            if (variant == 0) {
                EXPECT_FALSE(outer.Skip());
            } else if (variant == 1) {
                EXPECT_EQ(outer.ReadInnerXml(), "");
            } else {
                EXPECT_FALSE(outer.Read());
            }
        }
        // The first Read after both subtrees must give <c>. Getting <d> here would mean that a
        // call on an ended reader had used up a node.
        ASSERT_TRUE(r.Read()) << variant;
        EXPECT_EQ(r.name(), "c") << variant;
        ASSERT_TRUE(r.Read());
        EXPECT_EQ(r.name(), "d");
        EXPECT_FALSE(r.hasError()) << r.errorMessage();
    }
}

}  // namespace

namespace {

// The attributes are numbered because an element with two attributes of the same name is not well
// formed and would fail for another reason.
std::string ElementWithAttributes(int count) {
    std::string doc = "<doc><e";
    for (int i = 0; i < count; ++i) doc += " a" + std::to_string(i) + "=\"v\"";
    return doc + "/></doc>";
}

TEST(XmlReaderTest, TooManyAttributesOrBytesFailBeforeParsing) {
    // The first Read already fails, although <doc> comes before the overloaded element, so the
    // count is taken over the whole text before any node is given out.
    for (int count : {100000, XmlReader::MaxAttributesPerElement + 1}) {
        XmlReader r(ElementWithAttributes(count));
        EXPECT_FALSE(r.Read()) << count;
        EXPECT_TRUE(r.hasError()) << count;
        EXPECT_NE(r.errorMessage().find("too many attributes"), std::string::npos) << r.errorMessage();
    }
    // The limit is inclusive: exactly MaxAttributesPerElement still works, and one more is refused
    // above.
    XmlReader atLimit(ElementWithAttributes(XmlReader::MaxAttributesPerElement));
    ASSERT_TRUE(atLimit.ReadToFollowing("e"));
    EXPECT_EQ(atLimit.attributeCount(), XmlReader::MaxAttributesPerElement);
    // '=' in quoted values, comments, CDATA and text are not attributes.
    std::string many(5000, '=');
    // The '<' in the CDATA section looks like the start of a tag to a simple scan, so the count
    // has to know which construct it is in.
    XmlReader quiet("<doc a=\"" + many + "\"><!--" + many + "--><![CDATA[<" + many + "]]>" + many +
                    "<?pi " + many + "?></doc>");
    while (quiet.Read()) {
    }
    EXPECT_FALSE(quiet.hasError()) << quiet.errorMessage();

    // The x characters alone fill the limit, and the 11 characters of the two tags push the
    // document over it.
    XmlReader huge("<doc>" + std::string(XmlReader::MaxDocumentBytes, 'x') + "</doc>");
    EXPECT_FALSE(huge.Read());
    EXPECT_NE(huge.errorMessage().find("document too large"), std::string::npos) << huge.errorMessage();
}

}  // namespace
