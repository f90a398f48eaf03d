#pragma once
// The origin of an http or https address (scheme, host, port), for the permission trust
// list: a page's requests are granted only when its origin equals a trusted one.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct WebViewOrigin {
    std::string scheme;  // "http" or "https", lower case
    std::string host;    // lower case, without brackets for IPv6
    int port = 0;        // the scheme's default when the address names none

    // None for anything but a well-formed http or https address.
    static std::optional<WebViewOrigin> Of(const std::string& address);
    bool operator==(const WebViewOrigin&) const = default;
};

class WebViewTrustList {
public:
    // Addresses that are not http or https are ignored (and reported false).
    bool Add(const std::string& address);
    bool Trusts(const std::string& pageAddress) const;
    void Clear() { origins_.clear(); }

private:
    std::vector<WebViewOrigin> origins_;
};

}  // namespace platform
