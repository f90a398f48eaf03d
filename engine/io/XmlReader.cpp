/*
 * Wraps libxml2's pull parser as a forward-only reader over a document held in memory. A reader
 * and the subtree readers made from it share one State, and with it one libxml2 cursor, so moving
 * a subtree also moves its parent. Moves run through Step() or a direct libxml2 call with Check()
 * and Settle(), and AfterMove() then decides whether this reader has ended. The hold flag hands
 * over a node that a subtree reached but its parent has not yet returned. The first error sticks
 * in State and stops all readers that share it. Callers must finish or close a subtree before they
 * use its parent again.
 */
#include "engine/io/XmlReader.h"

#include <libxml/parser.h>
#include <libxml/xmlreader.h>

#include <algorithm>
#include <cstring>
#include <mutex>

namespace engine {

namespace {

// The reader never needs anything outside its buffer: refuse every external load (DTDs,
// entities), whatever the document asks for.
xmlParserInputPtr RefuseExternal(const char*, const char*, xmlParserCtxtPtr) {
    return nullptr;
}

// The entity loader is a process-wide libxml2 setting, so it also applies to other users of the
// library in this process. call_once keeps readers created on several threads from racing on it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        xmlSetExternalEntityLoader(&RefuseExternal);
    });
}

std::string Str(const xmlChar* s) {
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string();
}

// For strings that libxml2 allocates for the caller: copies the text, then releases it with
// xmlFree. Strings from the Const functions belong to the reader and must go through Str()
// instead.
std::string Take(xmlChar* s) {
    std::string out = Str(s);
    if (s)
        xmlFree(s);
    return out;
}

// libxml2 ends its messages with a newline, which would break up the log line.
std::string Trimmed(const char* message) {
    std::string m = message ? message : "XML error";
    while (!m.empty() && (m.back() == '\n' || m.back() == '\r' || m.back() == ' ')) m.pop_back();
    return m;
}

// The most attributes on one start tag, found by a lexical pass: markup in comments, CDATA,
// processing instructions and the document type is skipped, quoted values are stepped over.
int MostAttributes(const std::string& text) {
    // Counts '=' outside quotes, one per attribute: <a x="1" y="b=c"> gives 2. The constructor
    // runs this before libxml2 parses anything.
    int most = 0;
    size_t i = 0, n = text.size();
    // Without the end marker i becomes n, which ends the whole scan.
    auto skipTo = [&](const char* end) {
        size_t at = text.find(end, i);
        i = at == std::string::npos ? n : at + std::strlen(end);
    };
    while (i < n) {
        size_t lt = text.find('<', i);
        if (lt == std::string::npos)
            break;
        i = lt + 1;
        // Comments and CDATA must be tested before the plain "<!" branch, which would match them
        // too.
        if (text.compare(lt, 4, "<!--") == 0) {
            skipTo("-->");
        } else if (text.compare(lt, 9, "<![CDATA[") == 0) {
            skipTo("]]>");
        } else if (text.compare(lt, 2, "<?") == 0) {
            skipTo("?>");
        } else if (text.compare(lt, 2, "<!") == 0) {
            // Document type: ends at a '>' outside quotes and the internal subset's brackets.
            int brackets = 0;
            // In <!DOCTYPE a [<!ELEMENT a ANY>]> the first '>' is passed over because brackets is
            // 1; the last one ends the declaration.
            char quote = 0;
            for (; i < n; ++i) {
                char c = text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '[') {
                    ++brackets;
                } else if (c == ']') {
                    --brackets;
                } else if (c == '>' && brackets <= 0) {
                    ++i;
                    break;
                }
            }
        } else {
            // End tags come through here as well and count 0.
            int count = 0;
            char quote = 0;
            for (; i < n; ++i) {
                char c = text[i];
                if (quote) {
                    if (c == quote)
                        quote = 0;
                } else if (c == '"' || c == '\'') {
                    quote = c;
                } else if (c == '=') {
                    ++count;
                } else if (c == '>' || c == '<') {
                    // i stays on the '<' or '>', so a '<' that cuts a tag short is found again by
                    // the outer loop as the next start.
                    break;
                }
            }
            most = std::max(most, count);
        }
    }
    return most;
}

}  // namespace

// One parse, owned jointly through shared_ptr by a reader and its subtree readers. It lives until
// the last of them lets go.
struct XmlReader::State {
    // The text libxml2 parses. It stays here unchanged for the reader's lifetime; the destructor's
    // body frees the reader before this member is destroyed.
    std::string buffer;
    xmlTextReaderPtr reader = nullptr;
    Settings settings;
    bool eof = false;
    // Set when a subtree reader moved the underlying reader past its element: the parent is
    // logically on the element's end tag, so its next Read() must not move again.
    bool hold = false;
    bool failed = false;
    std::string message;
    // Counts moves of the underlying reader: a subtree is on its own element only until the
    // first move after it was made, however the depth compares.
    unsigned long moves = 0;

    ~State() {
        if (reader)
            xmlFreeTextReader(reader);
    }

    // 0 is libxml2's "no node" type, so a State without a reader reports None.
    int rawType() const { return reader ? xmlTextReaderNodeType(reader) : 0; }

    // Both libxml2 whitespace types map to Whitespace. Types without a counterpart become None,
    // and filtered() makes sure that moves do not stop on them.
    NodeType type() const {
        switch (rawType()) {
            case XML_READER_TYPE_ELEMENT:
                return NodeType::Element;
            case XML_READER_TYPE_ATTRIBUTE:
                return NodeType::Attribute;
            case XML_READER_TYPE_TEXT:
                return NodeType::Text;
            case XML_READER_TYPE_CDATA:
                return NodeType::CDATA;
            case XML_READER_TYPE_ENTITY_REFERENCE:
                return NodeType::EntityReference;
            case XML_READER_TYPE_PROCESSING_INSTRUCTION:
                return NodeType::ProcessingInstruction;
            case XML_READER_TYPE_COMMENT:
                return NodeType::Comment;
            case XML_READER_TYPE_DOCUMENT_TYPE:
                return NodeType::DocumentType;
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
                return NodeType::Whitespace;
            case XML_READER_TYPE_END_ELEMENT:
                return NodeType::EndElement;
            default:
                return NodeType::None;
        }
    }

    bool filtered() const {
        switch (rawType()) {
            case XML_READER_TYPE_WHITESPACE:
            case XML_READER_TYPE_SIGNIFICANT_WHITESPACE:
                return settings.ignoreWhitespace;
            case XML_READER_TYPE_COMMENT:
                return settings.ignoreComments;
            case XML_READER_TYPE_ELEMENT:
            case XML_READER_TYPE_ATTRIBUTE:
            case XML_READER_TYPE_TEXT:
            case XML_READER_TYPE_CDATA:
            case XML_READER_TYPE_ENTITY_REFERENCE:
            case XML_READER_TYPE_PROCESSING_INSTRUCTION:
            case XML_READER_TYPE_DOCUMENT_TYPE:
            case XML_READER_TYPE_END_ELEMENT:
                return false;
            default:
                return true;  // entity boundaries, notations and the like
        }
    }

    // The parser's position in the input, not the line where the current node starts.
    int line() const { return reader ? xmlTextReaderGetParserLineNumber(reader) : 0; }

    // Keeps the first message only. libxml2 reports the details through OnError() before the move
    // returns, so the general "malformed XML" from Check() does not replace them.
    void Fail(const std::string& m) {
        if (failed)
            return;
        failed = true;
        message = m;
    }

    // Result of one libxml2 move: true on a node.
    bool Check(int result) {
        ++moves;
        // Tested before the result, because OnError() may have recorded an error during a move
        // that still returned a node.
        if (failed)
            return false;
        if (result < 0) {
            Fail("line " + std::to_string(line()) + ": malformed XML");
            return false;
        }
        // 0 means that the document has no more nodes, which is not an error.
        if (result == 0) {
            eof = true;
            return false;
        }
        return true;
    }

    // Called by libxml2 while it parses. Warnings are dropped; errors and fatal errors both stop
    // the reader, even where libxml2 could go on.
    static void OnError(void* user, xmlErrorPtr error) {
        auto* s = static_cast<State*>(user);
        if (!error || error->level < XML_ERR_ERROR)
            return;
        std::string m = Trimmed(error->message);
        if (error->line > 0)
            m = "line " + std::to_string(error->line) + ": " + m;
        s->Fail(m);
    }
};

XmlReader::XmlReader(std::string text) : XmlReader(std::move(text), Settings{}) {}

// A refused document leaves reader null and failed set, so the object is usable but Read() returns
// false and errorMessage() tells why.
XmlReader::XmlReader(std::string text, Settings settings) : s_(std::make_shared<State>()) {
    GlobalInit();
    s_->buffer = std::move(text);
    s_->settings = settings;
    // The length goes to libxml2 as an int, so MaxDocumentBytes must not exceed the largest int.
    if (s_->buffer.size() > MaxDocumentBytes) {
        s_->Fail("document too large (" + std::to_string(s_->buffer.size()) + " bytes, at most " +
                 std::to_string(MaxDocumentBytes) + ")");
        return;
    }
    if (MostAttributes(s_->buffer) > MaxAttributesPerElement) {
        s_->Fail("too many attributes on one element (at most " + std::to_string(MaxAttributesPerElement) + ")");
        return;
    }
    // No NOENT (no entity substitution), no DTDLOAD/DTDATTR/DTDVALID, no network.
    const int options = XML_PARSE_NONET | XML_PARSE_NOXINCNODE;
    s_->reader =
        xmlReaderForMemory(s_->buffer.data(), static_cast<int>(s_->buffer.size()), nullptr, nullptr, options);
    if (!s_->reader) {
        s_->Fail("cannot create the XML reader");
        return;
    }
    // The raw pointer stays good when an XmlReader is moved, since State itself keeps its address.
    // The handler must be set before the first read, or early errors would miss their message.
    xmlTextReaderSetStructuredErrorHandler(s_->reader, &State::OnError, s_.get());
}

// rootMoves_ records the move count at creation, which lets Outside() tell the root element from a
// later sibling. It reads s_, not the parameter, which has been moved from; s_ must therefore be
// initialised first.
XmlReader::XmlReader(std::shared_ptr<State> state, int rootDepth, bool empty)
    : s_(std::move(state)), subtree_(true), emptySubtree_(empty), rootDepth_(rootDepth), rootMoves_(s_->moves) {}

// Destroying an unfinished subtree reader moves the shared cursor to the end of its element.
XmlReader::~XmlReader() {
    Close();
}

XmlReader::XmlReader(XmlReader&& other) noexcept
    : s_(std::move(other.s_)),
      phase_(other.phase_),
      subtree_(other.subtree_),
      emptySubtree_(other.emptySubtree_),
      rootDepth_(other.rootDepth_),
      rootMoves_(other.rootMoves_) {
    // The source has no State left; Ended makes its remaining calls return at once.
    other.phase_ = Phase::Ended;
}

XmlReader& XmlReader::operator=(XmlReader&& other) noexcept {
    if (this != &other) {
        // Finishes the subtree this object held before, so that its parent is left in the right
        // place.
        Close();
        s_ = std::move(other.s_);
        phase_ = other.phase_;
        subtree_ = other.subtree_;
        emptySubtree_ = other.emptySubtree_;
        rootDepth_ = other.rootDepth_;
        rootMoves_ = other.rootMoves_;
        other.phase_ = Phase::Ended;
    }
    return *this;
}

// Ends this reader and drops its share of State. Only an unfinished, non-empty subtree has to
// place the cursor for its parent; one that ended by reading did so already.
void XmlReader::Close() {
    if (!s_)
        return;
    if (subtree_ && phase_ != Phase::Ended && !emptySubtree_ && Outside()) {
        // A nested reader already moved past this element: the node is the parent's.
        s_->hold = true;
    } else if (subtree_ && phase_ != Phase::Ended && !emptySubtree_) {
        // Leave the parent on the element's end tag (or on the element when it is empty).
        s_->hold = false;
        // With <a><b><c/></b><d/></a> and a subtree on b, this steps over c and stops on </b>, so
        // the parent's next Read() gives d. hold is cleared first because Step() would otherwise
        // use it up without moving. The depth test stops the loop if the cursor leaves the
        // element.
        while (!s_->failed && !s_->eof && !AtSubtreeEnd() && xmlTextReaderDepth(s_->reader) >= rootDepth_) {
            if (!Step())
                break;
        }
    }
    phase_ = Phase::Ended;
    s_.reset();
}

// The gate for the accessors: false before the first Read(), after the end, after an error, and
// when a nested reader has carried the cursor out of this subtree.
bool XmlReader::OnNode() const {
    return s_ && phase_ == Phase::Interactive && !s_->failed && !s_->eof && !(subtree_ && emptySubtree_) &&
           !(subtree_ && Outside());
}

// True for a finished subtree even when the document goes on.
bool XmlReader::eof() const {
    return !s_ || phase_ == Phase::Ended || s_->eof;
}
bool XmlReader::hasError() const {
    return s_ && s_->failed;
}

const std::string& XmlReader::errorMessage() const {
    // Gives a closed reader something to return a reference to.
    static const std::string none;
    return s_ ? s_->message : none;
}

void XmlReader::Fail(const std::string& message) {
    if (!s_)
        return;
    int line = s_->line();
    s_->Fail(line > 0 ? "line " + std::to_string(line) + ": " + message : message);
}

// After a subtree has ended, the cursor may be on a node that the parent has not returned yet. A
// call that works on this node accepts it as the current one, so the next Read() has to move on
// from it.
void XmlReader::ClearHold() {
    // Only a reader on its own node may drop the hold; an ended subtree's calls must not make
    // its parent skip the node it is held on.
    if (OnNode())
        s_->hold = false;
}

// Skips nodes that the settings hide. It belongs after each raw move, or callers would see
// whitespace or comments they asked to ignore.
bool XmlReader::Settle() {
    while (!s_->failed && s_->filtered()) {
        if (!s_->Check(xmlTextReaderRead(s_->reader)))
            return false;
    }
    return !s_->failed;
}

// Goes to the next visible node without regard to subtree limits; callers pass the result to
// AfterMove() for that. A held node counts as the step, because the cursor is already there.
bool XmlReader::Step() {
    if (!s_ || !s_->reader || s_->failed || s_->eof)
        return false;
    if (s_->hold) {
        s_->hold = false;
        return true;
    }
    if (!s_->Check(xmlTextReaderRead(s_->reader)))
        return false;
    return Settle();
}

// Depth alone cannot decide at the root's own level. In <a><b/><c/></a> a subtree on b and a
// cursor moved on to c have equal depth; only the changed move count shows that b was left.
// Attribute moves bypass Check() and leave the count alone, so they do not end the subtree.
bool XmlReader::Outside() const {
    if (!subtree_ || !s_->reader)
        return false;
    int d = xmlTextReaderDepth(s_->reader);
    if (d != rootDepth_)
        return d < rootDepth_;
    int t = s_->rawType();
    if (t == XML_READER_TYPE_END_ELEMENT)
        return false;
    // At the element's own depth only the element itself (not yet moved from) belongs to it.
    return !((t == XML_READER_TYPE_ELEMENT || t == XML_READER_TYPE_ATTRIBUTE) && s_->moves == rootMoves_);
}

// libxml2 gives no end tag for <b/>, so an empty element is its own end, while <b></b> ends on its
// end tag.
bool XmlReader::AtSubtreeEnd() const {
    int d = xmlTextReaderDepth(s_->reader);
    if (d != rootDepth_)
        return false;
    int t = s_->rawType();
    return t == XML_READER_TYPE_END_ELEMENT ||
           (t == XML_READER_TYPE_ELEMENT && xmlTextReaderIsEmptyElement(s_->reader) == 1);
}

// Common last step of a move. If the cursor left the subtree, this reader ends and the node is
// held for the parent: after a subtree on b in <a><b>1</b><d/></a> reads b's content as a string,
// the cursor is on d, and the parent's next Read() returns d instead of skipping it.
bool XmlReader::AfterMove(bool moved) {
    if (!moved) {
        phase_ = Phase::Ended;
        return false;
    }
    if (subtree_ && Outside()) {
        phase_ = Phase::Ended;
        s_->hold = true;
        return false;
    }
    return true;
}

// A subtree returns its root element first without moving, then its content and the end tag, and
// stops there. A reader of the whole document simply steps.
bool XmlReader::Read() {
    if (!s_ || !s_->reader || s_->failed || phase_ == Phase::Ended)
        return false;
    if (subtree_) {
        if (emptySubtree_) {
            phase_ = Phase::Ended;
            return false;
        }
        if (phase_ == Phase::Initial) {
            phase_ = Phase::Interactive;  // the element itself is the subtree's first node
            xmlTextReaderMoveToElement(s_->reader);
            return true;
        }
        if (s_->hold) {
            // A nested subtree already moved us onto the next node.
            s_->hold = false;
            // The held node may lie outside this subtree too; AfterMove() then ends this reader
            // and sets hold again for the next parent up.
            return AfterMove(true);
        }
        if (Outside())
            return AfterMove(true);  // a nested reader left the element: ends here, the parent holds
        // On an attribute the type test in AtSubtreeEnd() would fail, and an empty root element
        // would be read past.
        xmlTextReaderMoveToElement(s_->reader);
        if (AtSubtreeEnd()) {
            phase_ = Phase::Ended;
            return false;
        }
        return AfterMove(Step());
    }
    phase_ = Phase::Interactive;
    return AfterMove(Step());
}

XmlReader::NodeType XmlReader::nodeType() const {
    return OnNode() ? s_->type() : NodeType::None;
}

// Node kinds without a name give an empty string, where libxml2 would return a marker such as
// "#text".
std::string XmlReader::name() const {
    if (!OnNode())
        return {};
    switch (s_->type()) {
        case NodeType::Element:
        case NodeType::EndElement:
        case NodeType::Attribute:
        case NodeType::EntityReference:
        case NodeType::ProcessingInstruction:
        case NodeType::DocumentType:
            return Str(xmlTextReaderConstName(s_->reader));
        default:
            return {};
    }
}

std::string XmlReader::localName() const {
    // name() serves as the filter for node kind and position; "x:item" then gives "item".
    if (name().empty())
        return {};
    return Str(xmlTextReaderConstLocalName(s_->reader));
}

// An element has no value of its own and gives an empty string; its text is in the nodes below it.
std::string XmlReader::value() const {
    if (!OnNode())
        return {};
    switch (s_->type()) {
        case NodeType::Text:
        case NodeType::CDATA:
        case NodeType::Whitespace:
        case NodeType::Comment:
        case NodeType::Attribute:
        case NodeType::ProcessingInstruction:
            return Str(xmlTextReaderConstValue(s_->reader));
        default:
            return {};
    }
}

int XmlReader::depth() const {
    if (!OnNode())
        return 0;
    // Counts from the subtree's root: with rootDepth_ 2, a node at libxml2 depth 3 is at depth 1.
    return xmlTextReaderDepth(s_->reader) - (subtree_ ? rootDepth_ : 0);
}

bool XmlReader::isEmptyElement() const {
    return OnNode() && s_->type() == NodeType::Element && xmlTextReaderIsEmptyElement(s_->reader) == 1;
}

const char* XmlReader::NodeTypeName(NodeType type) {
    switch (type) {
        case NodeType::None:
            return "None";
        case NodeType::Element:
            return "Element";
        case NodeType::Attribute:
            return "Attribute";
        case NodeType::Text:
            return "Text";
        case NodeType::CDATA:
            return "CDATA";
        case NodeType::EntityReference:
            return "EntityReference";
        case NodeType::ProcessingInstruction:
            return "ProcessingInstruction";
        case NodeType::Comment:
            return "Comment";
        case NodeType::DocumentType:
            return "DocumentType";
        case NodeType::Whitespace:
            return "Whitespace";
        case NodeType::EndElement:
            return "EndElement";
    }
    return "None";
}

int XmlReader::attributeCount() const {
    if (!OnNode())
        return 0;
    int n = xmlTextReaderAttributeCount(s_->reader);
    // libxml2 returns a negative number on error, reported here as no attributes.
    return n > 0 ? n : 0;
}

// An absent attribute gives nullopt, one written as x="" an empty string.
std::optional<std::string> XmlReader::GetAttribute(const std::string& name) const {
    if (!OnNode())
        return std::nullopt;
    xmlChar* v = xmlTextReaderGetAttribute(s_->reader, reinterpret_cast<const xmlChar*>(name.c_str()));
    if (!v)
        return std::nullopt;
    return Take(v);
}

bool XmlReader::MoveToAttribute(const std::string& name) {
    ClearHold();
    return OnNode() &&
           xmlTextReaderMoveToAttribute(s_->reader, reinterpret_cast<const xmlChar*>(name.c_str())) == 1;
}

bool XmlReader::MoveToFirstAttribute() {
    ClearHold();
    return OnNode() && xmlTextReaderMoveToFirstAttribute(s_->reader) == 1;
}

bool XmlReader::MoveToNextAttribute() {
    ClearHold();
    return OnNode() && xmlTextReaderMoveToNextAttribute(s_->reader) == 1;
}

// False when the cursor was not on an attribute, which is no error: it is then already on its
// node.
bool XmlReader::MoveToElement() {
    ClearHold();
    return OnNode() && xmlTextReaderMoveToElement(s_->reader) == 1;
}

// Whitespace, comments, processing instructions and the document type are not content.
// MoveToContent() handles attributes itself before it asks.
static bool IsContent(XmlReader::NodeType t) {
    using T = XmlReader::NodeType;
    return t == T::Element || t == T::EndElement || t == T::Text || t == T::CDATA || t == T::EntityReference;
}

// Stays put when the current node is content already, so repeated calls are harmless. From an
// attribute it goes back to the owning element.
XmlReader::NodeType XmlReader::MoveToContent() {
    ClearHold();
    if (!s_ || s_->failed)
        return NodeType::None;
    if (phase_ == Phase::Initial && !Read())
        return NodeType::None;
    if (OnNode() && s_->type() == NodeType::Attribute)
        xmlTextReaderMoveToElement(s_->reader);
    while (OnNode() && !IsContent(s_->type())) {
        if (!Read())
            return NodeType::None;
    }
    return nodeType();
}

// Reads before it compares, so the current element is not a match. The name is compared with its
// prefix, and inside a subtree the search stops at the subtree's end.
bool XmlReader::ReadToFollowing(const std::string& name) {
    while (Read()) {
        if (s_->type() == NodeType::Element && this->name() == name)
            return true;
    }
    return false;
}

bool XmlReader::ReadToDescendant(const std::string& name) {
    ClearHold();
    if (!s_ || s_->failed)
        return false;
    if (phase_ == Phase::Initial) {
        // Before the first node every element is a descendant.
        while (Read())
            if (s_->type() == NodeType::Element && this->name() == name)
                return true;
        return false;
    }
    if (!OnNode() || s_->type() != NodeType::Element || isEmptyElement())
        return false;
    // Both depths are libxml2's own, so the subtree offset does not matter. From <list> at depth 1
    // the items are at 2; </list> is back at 1 and stops the search, leaving the cursor on that
    // end tag.
    int start = xmlTextReaderDepth(s_->reader);
    while (Read() && xmlTextReaderDepth(s_->reader) > start) {
        if (s_->type() == NodeType::Element && this->name() == name)
            return true;
    }
    return false;
}

// Passes over the current node with all its content. False means that no node follows for this
// reader.
bool XmlReader::Skip() {
    ClearHold();
    if (!OnNode())
        return false;
    xmlTextReaderMoveToElement(s_->reader);
    // Ends without moving, so the parent's next Read() steps off this node in the normal way.
    if (subtree_ && AtSubtreeEnd()) {
        phase_ = Phase::Ended;
        return false;
    }
    if (s_->type() == NodeType::Element && !isEmptyElement()) {
        // Jumps to the first node behind the element's end tag. That node may be hidden by the
        // settings, hence Settle(), or lie outside the subtree, which AfterMove() detects.
        if (!s_->Check(xmlTextReaderNext(s_->reader)))
            return AfterMove(false);
        return AfterMove(Settle());
    }
    return AfterMove(Step());
}

// Returns the element's text and moves behind its end tag. The reader must be on an element or one
// of its attributes; before the first Read() the node type is None and the call fails.
std::optional<std::string> XmlReader::ReadElementContentAsString() {
    ClearHold();
    if (!s_ || s_->failed)
        return std::nullopt;
    if (OnNode() && s_->type() == NodeType::Attribute)
        xmlTextReaderMoveToElement(s_->reader);
    NodeType t = nodeType();
    if (t != NodeType::Element) {
        Fail(std::string("ReadElementContentAsString is not supported on node type ") + NodeTypeName(t));
        return std::nullopt;
    }
    if (isEmptyElement()) {
        // The result is ignored because an empty element may be the last node; only a real error
        // matters.
        AfterMove(Step());
        if (s_->failed)
            return std::nullopt;
        return std::string();
    }
    std::string text;
    for (;;) {
        // Uses Step() without AfterMove(), since the cursor is still within the element until its
        // end tag has been passed.
        if (!Step()) {
            if (!s_->failed)
                Fail("unexpected end of document in element content");
            return std::nullopt;
        }
        switch (s_->type()) {
            case NodeType::Text:
            case NodeType::CDATA:
            case NodeType::Whitespace:
                text += Str(xmlTextReaderConstValue(s_->reader));
                break;
            // Comments do not split the text: "ab<!--x-->cd" gives "abcd".
            case NodeType::Comment:
            case NodeType::ProcessingInstruction:
                break;
            case NodeType::EndElement:
                // Behind the end tag; the end of the document there is fine.
                AfterMove(Step());
                if (s_->failed)
                    return std::nullopt;
                return text;
            // A child element or an entity reference is an error that stops the reader, unlike in
            // ReadString().
            default:
                Fail(std::string("ReadElementContentAsString found a node of type ") +
                     NodeTypeName(s_->type()) + " (\"" + Str(xmlTextReaderConstName(s_->reader)) +
                     "\") in element content");
                return std::nullopt;
        }
    }
}

// Collects text up to the first other node and leaves the cursor there: on the a of
// <a>one<b/>two</a> it returns "one" and stops on b.
std::string XmlReader::ReadString() {
    ClearHold();
    if (!OnNode())
        return {};
    if (s_->type() == NodeType::Attribute)
        xmlTextReaderMoveToElement(s_->reader);
    NodeType t = s_->type();
    if (t == NodeType::Element) {
        // The cursor stays on the empty element, whereas ReadElementContentAsString() moves past
        // it.
        if (isEmptyElement())
            return {};
        if (!Step())
            return {};
        if (subtree_ && Outside())
            return {};
    } else if (t != NodeType::Text && t != NodeType::CDATA && t != NodeType::Whitespace) {
        return {};
    }
    std::string text;
    while (OnNode()) {
        t = s_->type();
        if (t != NodeType::Text && t != NodeType::CDATA && t != NodeType::Whitespace)
            break;
        text += Str(xmlTextReaderConstValue(s_->reader));
        if (!AfterMove(Step()))
            break;
    }
    return text;
}

// Returns the element's content with its markup and moves behind the element. On an attribute it
// returns the value and does not move.
std::string XmlReader::ReadInnerXml() {
    ClearHold();
    if (!OnNode())
        return {};
    NodeType t = s_->type();
    if (t == NodeType::Attribute)
        return Str(xmlTextReaderConstValue(s_->reader));
    if (t != NodeType::Element)
        return {};
    if (isEmptyElement()) {
        AfterMove(Step());
        return {};
    }
    // Must come before xmlTextReaderNext(): it takes the content of the current element and leaves
    // the cursor on the start tag.
    std::string inner = Take(xmlTextReaderReadInnerXml(s_->reader));
    if (s_->failed)
        return {};
    if (!s_->Check(xmlTextReaderNext(s_->reader)))
        AfterMove(false);
    else
        AfterMove(Settle());
    // An error met while moving on discards the text already taken.
    return s_->failed ? std::string() : inner;
}

// Makes a reader limited to the current element, on the same cursor. The parent goes on behind the
// element once the subtree has ended or been closed.
XmlReader XmlReader::ReadSubtree() {
    ClearHold();
    if (!OnNode())
        return XmlReader(s_, 0, true);
    xmlTextReaderMoveToElement(s_->reader);
    // Only an element has a subtree. Other nodes get an empty one, whose Read() returns false and
    // whose Close() leaves the cursor alone.
    if (s_->type() != NodeType::Element)
        return XmlReader(s_, 0, true);
    // Passes libxml2's depth, not depth(), which is relative to this reader and would be wrong for
    // a subtree within a subtree.
    return XmlReader(s_, xmlTextReaderDepth(s_->reader), false);
}

}  // namespace engine
