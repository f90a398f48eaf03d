/*
 * Cuts the text at every comma, then rejoins the pieces of a quoted field. split walks the pieces
 * with a flag for an open quote and the text gathered since it opened. For a,"b,c",d the pieces
 * are a, "b, c" and d, and the result is a, then b,c as one field, then d.
 */
#include "toolkit/platform/SplitterUtil.h"

#include <algorithm>

namespace {

std::vector<std::string> NonEmptyPieces(const std::string& content) {
    std::vector<std::string> pieces;
    size_t start = 0;
    // For "a," the second round starts at 2, the size: the empty tail is dropped and start becomes
    // 3, which ends the loop.
    while (start <= content.size()) {
        size_t comma = content.find(',', start);
        if (comma == std::string::npos)
            comma = content.size();
        if (comma > start)
            pieces.push_back(content.substr(start, comma - start));
        start = comma + 1;
    }
    return pieces;
}

}  // namespace

std::vector<std::string> SplitterUtil::split(const std::string& content) {
    std::vector<std::string> out;
    bool inside = false;
    std::string pending;
    for (std::string piece : NonEmptyPieces(content)) {
        // Done before the quote tests, as a trailing \r would otherwise hide a closing quote.
        std::erase(piece, '\r');
        const bool starts = !piece.empty() && piece.front() == '"';
        const bool ends = !piece.empty() && piece.back() == '"';
        if (inside) {
            if (ends) {
                out.push_back(pending + "," + piece.substr(0, piece.size() - 1));
                pending.clear();
                inside = false;
            } else {
                pending += "," + piece;
            }
        } else if (starts && ends && piece.size() >= 2) {
            out.push_back(piece.substr(1, piece.size() - 2));
        } else if (starts) {
            // A lone quote opens a field (its closing quote would be the same character).
            pending += piece.substr(1);
            inside = true;
        } else {
            out.push_back(piece);
        }
    }
    return out;
}
