/*
 * Reduces addresses to scheme, host and port, and keeps a list of such origins without duplicates.
 * Add and Trusts both go through Of, so letter case, path and a written-out default port make no
 * difference. An address that Of cannot read is neither added nor trusted.
 */
#include "platform/webview/WebViewOrigin.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Strings.h"

namespace platform {

std::optional<WebViewOrigin> WebViewOrigin::Of(const std::string& address) {
    const std::size_t colon = address.find("://");
    if (colon == std::string::npos)
        return std::nullopt;
    WebViewOrigin o;
    o.scheme = engine::ToLowerAscii(address.substr(0, colon));
    if (o.scheme == "http")
        o.port = 80;
    else if (o.scheme == "https")
        o.port = 443;
    else
        return std::nullopt;
    const std::size_t start = colon + 3;
    // The authority is cut off first, so an '@' or ':' in the path or query is not mistaken for
    // part of it.
    const std::size_t end = address.find_first_of("/?#", start);
    std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Credentials before '@' belong to no origin; a host hidden behind them must not pass.
    const std::size_t at = authority.rfind('@');
    if (at != std::string::npos)
        authority = authority.substr(at + 1);
    std::string host, port;
    // Brackets enclose an IPv6 host, whose own colons would confuse the port search below.
    // "[::1]:8080" gives host "::1" and port "8080"; anything but a colon after the bracket is
    // refused.
    if (!authority.empty() && authority[0] == '[') {
        const std::size_t close = authority.find(']');
        if (close == std::string::npos)
            return std::nullopt;
        host = authority.substr(1, close - 1);
        const std::string rest = authority.substr(close + 1);
        if (!rest.empty()) {
            if (rest[0] != ':')
                return std::nullopt;
            port = rest.substr(1);
        }
    } else {
        const std::size_t c = authority.rfind(':');
        host = authority.substr(0, c);
        if (c != std::string::npos)
            port = authority.substr(c + 1);
    }
    if (host.empty())
        return std::nullopt;
    // Browsers read a backslash in http addresses as a slash, so a host containing one could mean
    // a different host there.
    for (char ch : host)
        if (std::iscntrl(static_cast<unsigned char>(ch)) || ch == ' ' || ch == '\\')
            return std::nullopt;
    o.host = engine::ToLowerAscii(host);
    if (!port.empty()) {
        // Five digits at most keep stoi within int; 99999 passes here and fails the range test. An
        // empty port, as in "host:", keeps the scheme's default.
        if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
            return std::nullopt;
        const int p = std::stoi(port);
        if (p < 1 || p > 65535)
            return std::nullopt;
        o.port = p;
    }
    return o;
}

bool WebViewTrustList::Add(const std::string& address) {
    std::optional<WebViewOrigin> o = WebViewOrigin::Of(address);
    if (!o)
        return false;
    if (std::find(origins_.begin(), origins_.end(), *o) == origins_.end())
        origins_.push_back(*o);
    // An origin that is already listed counts as success too; false means only that the address
    // could not be read.
    return true;
}

bool WebViewTrustList::Trusts(const std::string& pageAddress) const {
    std::optional<WebViewOrigin> o = WebViewOrigin::Of(pageAddress);
    return o && std::find(origins_.begin(), origins_.end(), *o) != origins_.end();
}

}  // namespace platform
