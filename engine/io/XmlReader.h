#pragma once
// Forward-only XML reader on libxml2's xmlTextReader, with the positioning rules of the
// classic pull-reader API that the toolkit's document readers rely on:
// - Read() moves to the next node; ReadElementContentAsString() on an element returns its
//   text and leaves the reader on the node after the element's end tag.
// - ReadSubtree() gives a reader over the current element only; when it is destroyed (or
//   closed) the parent is positioned so that its next Read() moves on behind the element.
// Network access and external entities are off; nothing is fetched, nothing is expanded
// beyond the predefined and character entities. Malformed input and misuse (content read on
// a node that has none) never crash: the reader stops with hasError() and a message, and
// every later Read() returns false.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class XmlReader {
public:
    enum class NodeType {
        None,
        Element,
        Attribute,
        Text,
        CDATA,
        EntityReference,
        ProcessingInstruction,
        Comment,
        DocumentType,
        Whitespace,
        EndElement,
    };
    struct Settings {
        bool ignoreWhitespace = false;  // skip white-space-only text between markup
        bool ignoreComments = false;
    };

    // Bounds checked before libxml2 sees the text (its attribute handling is quadratic): larger
    // documents, or an element with more attributes, fail at once with hasError().
    static constexpr size_t MaxDocumentBytes = 32u * 1024 * 1024;
    static constexpr int MaxAttributesPerElement = 1024;

    // The reader owns its copy of the text for its whole life (libxml2 reads it in place).
    explicit XmlReader(std::string text);
    XmlReader(std::string text, Settings settings);
    ~XmlReader();
    XmlReader(XmlReader&&) noexcept;
    XmlReader& operator=(XmlReader&&) noexcept;
    XmlReader(const XmlReader&) = delete;
    XmlReader& operator=(const XmlReader&) = delete;

    // False at the end of the document (or of the subtree) and after an error.
    bool Read();
    bool eof() const;
    bool hasError() const;
    const std::string& errorMessage() const;

    // The current node; None before the first Read and at the end.
    NodeType nodeType() const;
    std::string name() const;  // qualified name; empty for text, white space and comments
    std::string localName() const;
    std::string value() const;  // text of text, CDATA, white space, comments, attributes
    int depth() const;          // in a subtree reader, relative to the subtree's element
    bool isEmptyElement() const;
    static const char* NodeTypeName(NodeType type);

    int attributeCount() const;
    std::optional<std::string> GetAttribute(const std::string& name) const;
    bool MoveToAttribute(const std::string& name);
    bool MoveToFirstAttribute();
    bool MoveToNextAttribute();
    bool MoveToElement();

    // Skips white space, comments, processing instructions and the document type to the next
    // element, end tag or text; returns its type (None at the end).
    NodeType MoveToContent();
    // Reads on to the next element of that name (not the current node); false at the end.
    bool ReadToFollowing(const std::string& name);
    // Reads on to an element of that name inside the current element.
    bool ReadToDescendant(const std::string& name);
    // Moves past the current element's subtree (or one node for anything else).
    bool Skip();

    // Only on an element whose content is text, white space, CDATA, comments and processing
    // instructions: the concatenated text; the reader moves behind the end tag. On any other
    // node, or with child elements inside, the reader fails and the result is nullopt.
    std::optional<std::string> ReadElementContentAsString();
    // The text from the current element's start (or the current text node) up to the next
    // markup; does not move behind the end tag.
    std::string ReadString();
    // The markup between the current element's tags; the reader moves behind the element.
    // An attribute gives its value; other nodes give "".
    std::string ReadInnerXml();

    // A reader over the current element and everything in it (its first Read() lands on the
    // element itself). On other nodes the subtree is empty. The parent must not be used
    // until the subtree reader is destroyed or closed.
    XmlReader ReadSubtree();
    void Close();

private:
    struct State;
    enum class Phase { Initial, Interactive, Ended };
    XmlReader(std::shared_ptr<State> state, int rootDepth, bool empty);

    bool OnNode() const;
    bool Step();                 // one filtered move of the underlying reader
    bool Settle();               // past nodes that are filtered out
    bool AfterMove(bool moved);  // subtree bounds after a compound move
    bool Outside() const;  // the underlying node is not part of this subtree
    bool AtSubtreeEnd() const;
    void ClearHold();
    void Fail(const std::string& message);

    std::shared_ptr<State> s_;
    Phase phase_ = Phase::Initial;
    bool subtree_ = false;
    bool emptySubtree_ = false;
    int rootDepth_ = 0;
    unsigned long rootMoves_ = 0;
};

}  // namespace engine
