/*
 * Parses XML strings into records by walking a pull reader forward once. Every public reader gets
 * its reader from Open, which limits the size and trims the text, then moves on through Next or
 * ReadToFollowing, which turn reader errors into exceptions. Child elements are matched against
 * tables that pair an element name with a record member, and Content reads their text. Because
 * Content also moves the reader on, the walks depend on which node it stands on afterwards.
 */
#include "toolkit/xml/XmlReaderHelper.h"

#include <array>
#include <functional>
#include <utility>

#include "engine/io/XmlReader.h"

using engine::XmlReader;

namespace {

// Depth 256 is still accepted; Next fails at 257.
constexpr int kMaxDepth = 256;

// XML allows an XML declaration only at the very start of a document, so leading blanks would make
// one malformed. For two spaces, <a/> and a newline, first is 2 and last is 5, which keeps 4
// characters. Blank input gives an empty string.
std::string Trim(const std::string& text) {
    const char* blanks = " \t\r\n\f\v";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// The reader's own error takes precedence over the fallback, and it is copied before Close.
// Callers that pass an empty fallback have already checked hasError.
[[noreturn]] void Fail(XmlReader& reader, const std::string& fallback) {
    std::string message = reader.hasError() ? reader.errorMessage() : fallback;
    reader.Close();
    throw XmlReaderError(message);
}

// The size is checked before trimming, so surrounding blanks count towards the limit. The default
// settings keep white space nodes, which the record readers need between sibling elements.
XmlReader Open(const std::string& xmlString, XmlReader::Settings settings = {}) {
    if (xmlString.size() > XmlReaderHelper::kMaxDocumentBytes)
        throw XmlReaderError("XML document of " + std::to_string(xmlString.size()) + " bytes is too large");
    return XmlReader(Trim(xmlString), settings);
}

// One step of a walk; a reader error or a document nested too deep ends the operation.
bool Next(XmlReader& reader) {
    // False from Read means either the end of the document or an error; only hasError tells them
    // apart.
    if (!reader.Read()) {
        if (reader.hasError())
            Fail(reader, "");
        return false;
    }
    if (reader.depth() > kMaxDepth)
        Fail(reader, "XML document nested deeper than " + std::to_string(kMaxDepth) + " levels");
    return true;
}

// False means the name was not found; malformed input throws instead.
bool ReadToFollowing(XmlReader& reader, const std::string& name) {
    if (reader.ReadToFollowing(name))
        return true;
    if (reader.hasError())
        Fail(reader, "");
    return false;
}

// The read leaves the reader beyond the element, on whatever follows it. Fail does not return, so
// text holds a value at the final line.
std::string Content(XmlReader& reader) {
    std::optional<std::string> text = reader.ReadElementContentAsString();
    if (!text)
        Fail(reader, "The element '" + reader.name() + "' has no text content to read");
    return *text;
}

// An element name and the member that receives its text, so one loop can fill different record
// types.
template <class Record>
using Field = std::pair<const char*, std::optional<std::string> Record::*>;

// Entries found by name at each start element; the children's names are tested one after
// the other against whatever node the reader stands on after the previous read.
template <class Record, size_t N>
std::optional<std::vector<Record>> ReadEntries(const std::string& xmlString, const char* start, const char* entry,
                                               const std::array<Field<Record>, N>& fields) {
    XmlReader reader = Open(xmlString);
    if (!ReadToFollowing(reader, start))
        return std::nullopt;
    // Stays unset until the first entry, so callers get nullopt rather than an empty vector when
    // there are none. The start element only sets where the scan begins; it runs on to the end of
    // the document.
    std::optional<std::vector<Record>> list;
    while (Next(reader)) {
        if (reader.nodeType() != XmlReader::NodeType::Element)
            continue;
        if (reader.name() == entry) {
            if (!list)
                list.emplace();
            list->emplace_back();
        }
        // There is no break, because after a read the later names are tested against the node the
        // reader has moved to. A repeated child overwrites the earlier value.
        for (const auto& [name, member] : fields) {
            if (reader.name() != name)
                continue;
            // Without an entry there is no record to write to, and list->back() would be
            // undefined.
            if (!list)
                Fail(reader, std::string("The element '") + name + "' comes before any '" + entry + "' element");
            list->back().*member = Content(reader);
        }
    }
    reader.Close();
    return list;
}

}  // namespace

// Gives a flat list in document order, without nesting: <a>x<b>y</b></a> yields a with x, then b
// with y. An element without text keeps an empty Value.
std::vector<CustomXmlElement> XmlReaderHelper::ReadElements(const std::string& xmlString) {
    XmlReader::Settings settings;
    settings.ignoreWhitespace = true;
    settings.ignoreComments = true;
    XmlReader reader = Open(xmlString, settings);
    std::vector<CustomXmlElement> elements;
    while (Next(reader)) {
        // Text goes to the element started last; the empty check guards back() when none has
        // started.
        if (reader.nodeType() == XmlReader::NodeType::Element)
            elements.push_back(CreateXmlElement(reader.name(), ""));
        else if (reader.nodeType() == XmlReader::NodeType::Text && !elements.empty())
            elements.back().Value = reader.value();
    }
    reader.Close();
    return elements;
}

std::optional<std::vector<LanguageEntryElement>> XmlReaderHelper::ReadLanguageEntries(const std::string& xmlString) {
    // Table order is test order. With <language>en</language><key>k</key> and no gap, reading
    // language leaves the reader on key, which the next pass of the loop matches. With the two
    // swapped, language has already been tested and is passed over.
    static const std::array<Field<LanguageEntryElement>, 3> fields{{
        {"language", &LanguageEntryElement::Language},
        {"key", &LanguageEntryElement::Key},
        {"value", &LanguageEntryElement::Value},
    }};
    return ReadEntries(xmlString, "dictionary", "languageEntry", fields);
}

std::optional<std::vector<PromotionElement>> XmlReaderHelper::ReadPromotionEntries(const std::string& xmlString) {
    static const std::array<Field<PromotionElement>, 5> fields{{
        {"name", &PromotionElement::Name},
        {"image", &PromotionElement::Image},
        {"tag", &PromotionElement::Tag},
        {"url", &PromotionElement::Url},
        {"release", &PromotionElement::Release},
    }};
    return ReadEntries(xmlString, "promotions", "promotion", fields);
}

std::optional<std::vector<BigPromotionElement>> XmlReaderHelper::ReadBigPromotionEntries(
    const std::string& xmlString) {
    static const std::array<Field<BigPromotionElement>, 5> fields{{
        {"name", &BigPromotionElement::Name},
        {"image", &BigPromotionElement::Image},
        {"tag", &BigPromotionElement::Tag},
        {"headline", &BigPromotionElement::Headline},
        {"url", &BigPromotionElement::Url},
    }};
    XmlReader reader = Open(xmlString);
    if (!ReadToFollowing(reader, "crosspromotion"))
        return std::nullopt;
    std::optional<std::vector<BigPromotionElement>> list;
    while (Next(reader)) {
        // Child names outside a bigpromotion are ignored here, whereas ReadEntries fails on one
        // that precedes the first entry.
        if (reader.nodeType() != XmlReader::NodeType::Element || reader.name() != "bigpromotion")
            continue;
        if (!list)
            list.emplace();
        // The reference stays valid because nothing is appended to the list while the subtree is
        // walked.
        BigPromotionElement& record = list->emplace_back();
        XmlReader subtree = reader.ReadSubtree();
        while (Next(subtree)) {
            if (subtree.nodeType() != XmlReader::NodeType::Element)
                continue;
            for (const auto& [name, member] : fields) {
                if (subtree.name() == name) {
                    record.*member = Content(subtree);
                    // The node reached by Content is not tested; Next steps past it. White space
                    // between the children makes that node a blank, so the next child is still
                    // found.
                    break;
                }
            }
        }
        subtree.Close();
    }
    reader.Close();
    return list;
}

// A document without a trailer element gives a record with every field unset, not an error. Only
// the first trailer is read.
Trailer XmlReaderHelper::ReadTrailer(const std::string& xmlString) {
    static const std::array<Field<Trailer>, 4> fields{{
        {"splashtext", &Trailer::splashtext},
        {"splashimage", &Trailer::splashimage},
        {"bigimage", &Trailer::bigimage},
        {"bigimageurl", &Trailer::imageurl},
    }};
    Trailer trailer;
    XmlReader reader = Open(xmlString);
    if (!ReadToFollowing(reader, "trailer"))
        return trailer;
    XmlReader subtree = reader.ReadSubtree();
    // The node kind is not tested: an end tag that carries a child's name fails the read.
    while (Next(subtree)) {
        for (const auto& [name, member] : fields) {
            if (subtree.name() == name) {
                trailer.*member = Content(subtree);
                break;
            }
        }
    }
    subtree.Close();
    reader.Close();
    return trailer;
}

// Unlike the other readers, this one throws when its element is missing.
std::string XmlReaderHelper::ReadCrosspromotionTitle(const std::string& xmlString) {
    XmlReader reader = Open(xmlString);
    if (!ReadToFollowing(reader, "title"))
        Fail(reader, "The document holds no 'title' element");
    std::string title;
    XmlReader subtree = reader.ReadSubtree();
    while (Next(subtree)) {
        // The subtree includes the title element itself, so the walk has to meet it again before
        // its text can be read.
        if (subtree.nodeType() == XmlReader::NodeType::Element && subtree.name() == "title") {
            title = Content(subtree);
            break;
        }
    }
    subtree.Close();
    reader.Close();
    return title;
}

// Returns the markup inside the first matching element. A missing element gives an empty string,
// the same as an element with no content.
std::string XmlReaderHelper::ReadSubstringFrom(const std::string& xmlString, const std::string& parentElement) {
    XmlReader reader = Open(xmlString);
    std::string inner;
    if (ReadToFollowing(reader, parentElement)) {
        inner = reader.ReadInnerXml();
        // Separates a failed read from content that is simply empty.
        if (reader.hasError())
            Fail(reader, "");
    }
    reader.Close();
    return inner;
}

// Value is set even when the argument is empty, while InnerXml stays unset.
CustomXmlElement XmlReaderHelper::CreateXmlElement(const std::string& name, const std::string& value) {
    CustomXmlElement element;
    element.Name = name;
    element.Value = value;
    return element;
}
