/*
 * Parses each input as a page message and aborts if an accepted one exceeds the length caps on its
 * address, path, keys or values.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/FuzzCommon.h"
#include "platform/webview/WebView.h"

// A page's navigation address read as a message; every part stays within its cap.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const std::string address(reinterpret_cast<const char*>(data), size);
    using platform::WebViewMessageParser;
    platform::WebViewMessage message;
    if (WebViewMessageParser::Parse(address, message)) {
        // Checks the whole address too, so the parser has to refuse an overlong one instead of
        // cutting it.
        if (address.size() > WebViewMessageParser::kMaxAddressLength ||
            message.path.size() > WebViewMessageParser::kMaxPartLength)
            std::abort();
        for (const auto& [key, value] : message.args)
            if (key.size() > WebViewMessageParser::kMaxPartLength || value.size() > WebViewMessageParser::kMaxPartLength)
                std::abort();
    }
    // Runs for every input, message or not. The limit counts decoded bytes, so 65 plain letters
    // may give at most 64.
    if (WebViewMessageParser::PercentDecode(address, 64).size() > 64)
        std::abort();
    return 0;
}
