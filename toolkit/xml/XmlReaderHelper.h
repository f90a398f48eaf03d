#pragma once
// Turns small XML documents into plain records. The readers step through the document the
// way a forward-only pull reader does, so the children of an entry are found when white
// space separates them; children that follow each other directly are read in one pass only
// in the order the reader tests them (see the .cpp). Malformed XML throws XmlReaderError.
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/language/LanguageEntryElement.h"

struct CustomXmlElement {
    std::optional<std::string> Name;
    std::optional<std::string> Value;
    std::optional<std::string> InnerXml;  // never filled by the readers
};

struct PromotionElement {
    std::optional<std::string> Name;
    std::optional<std::string> Image;
    std::optional<std::string> Tag;
    std::optional<std::string> Url;
    std::optional<std::string> Release;
};

struct BigPromotionElement {
    std::optional<std::string> Name;
    std::optional<std::string> Image;
    std::optional<std::string> Tag;
    std::optional<std::string> Headline;
    std::optional<std::string> Url;
};

struct Trailer {
    std::optional<std::string> splashtext;
    std::optional<std::string> splashimage;
    std::optional<std::string> bigimage;
    std::optional<std::string> imageurl;
};

struct Title {
    std::optional<std::string> text;
};

// The XML reader's own error, passed on after the reader has been closed.
class XmlReaderError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class XmlReaderHelper {
public:
    static std::vector<CustomXmlElement> ReadElements(const std::string& xmlString);
    static std::optional<std::vector<LanguageEntryElement>> ReadLanguageEntries(const std::string& xmlString);
    static std::optional<std::vector<PromotionElement>> ReadPromotionEntries(const std::string& xmlString);
    static std::optional<std::vector<BigPromotionElement>> ReadBigPromotionEntries(const std::string& xmlString);
    static Trailer ReadTrailer(const std::string& xmlString);
    static std::string ReadCrosspromotionTitle(const std::string& xmlString);
    static std::string ReadSubstringFrom(const std::string& xmlString, const std::string& parentElement);
    static CustomXmlElement CreateXmlElement(const std::string& name, const std::string& value);

    // Documents are small; anything larger is refused before it reaches the parser.
    static constexpr size_t kMaxDocumentBytes = 4 * 1024 * 1024;
};
