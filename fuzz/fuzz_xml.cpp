/*
 * Drives the XML reader with up to 256 moves taken from the input, keeping opened subtrees on a
 * stack and always acting on the innermost one. A run ends early on an error or at the end of the
 * document.
 */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/XmlReader.h"
#include "fuzz/FuzzCommon.h"

// The first bytes choose the reader's moves (reads, subtrees, content, skips), the rest is
// the document.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    // One byte of settings and eight of moves come before the document, which may be empty.
    if (size < 9)
        return 0;
    engine::XmlReader::Settings settings;
    settings.ignoreWhitespace = data[0] & 1;
    settings.ignoreComments = data[0] & 2;
    const std::uint8_t* ops = data + 1;
    std::string doc(reinterpret_cast<const char*>(data + 9), size - 9);
    engine::XmlReader top(doc, settings);
    // Held by pointer, so a reader stays at its address when the vector grows.
    std::vector<std::unique_ptr<engine::XmlReader>> subs;
    for (int step = 0; step < 256; ++step) {
        engine::XmlReader& r = subs.empty() ? top : *subs.back();
        // Two bits of one move byte decide: zero means a plain Read, otherwise the move is
        // computed. At step 10 with ops[2] = 12, the shift is 2 and the bits are 3, so (70 + 12) %
        // 8 = 2 opens a subtree.
        switch ((ops[step % 8] >> ((step / 8) % 4 * 2)) & 3 ? (step * 7 + ops[step % 8]) % 8 : 0) {
            case 0:
            case 1:
                // Only the end of the top reader stops the run; a finished subtree stays until
                // popped.
                if (!r.Read() && subs.empty())
                    return 0;
                break;
            case 2:
                subs.push_back(std::make_unique<engine::XmlReader>(r.ReadSubtree()));
                break;
            case 3:
                // This destroys the reader r refers to, so r must not be used after it.
                if (!subs.empty())
                    subs.pop_back();
                break;
            case 4:
                (void)r.ReadElementContentAsString();
                break;
            case 5:
                r.Skip();
                break;
            case 6:
                (void)r.ReadInnerXml();
                (void)r.ReadString();
                break;
            default:
                (void)r.GetAttribute("a");
                r.MoveToFirstAttribute();
                r.MoveToNextAttribute();
                r.MoveToContent();
                break;
        }
        // A subtree never stands on a node above its element.
        if (!subs.empty() && subs.back()->depth() < 0)
            __builtin_trap();
        if (top.hasError())
            return 0;
    }
    return 0;
}
