/*
 * Checks the cross-promotion reader and the cache file names made from image addresses. The input
 * is tried first as an address and then as a whole record, whose images go through the same name
 * check.
 */
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "crosspromotion/data/CPData.h"
#include "crosspromotion/data/CPDataManager.h"
#include "fuzz/FuzzCommon.h"

namespace {

// A cache file name never leaves its folder.
void CheckName(const std::string& address) {
    std::string reason;
    const std::string name = Tov::CrossPromotion::CPDataManager::CacheFileName(address, &reason);
    // An empty name means that no file name was given for the address, so there is nothing to
    // check.
    if (name.empty())
        return;
    // The explicit length 3 keeps the null byte in the set; without it the string would end after
    // the backslash.
    if (name == "." || name == ".." || name.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        std::abort();
}

}  // namespace

// The cross-promotion record as the backend sends it, and the image addresses it names.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Done before parsing, so the name check also runs on input that is not a valid record.
    CheckName(text);
    Tov::CrossPromotion::CPData cp;
    std::string error;
    if (!Tov::CrossPromotion::CPData::FromJson(text, cp, &error))
        return 0;
    std::vector<std::string> images = {cp.aboutUs.headerImage,  cp.aboutUs.rateUsBlock.frontImage,
                                       cp.aboutUs.rateUsBlock.bgImage, cp.promoPage.promoImageUrl,
                                       cp.promoPage.popUpMsg.image, cp.newsPage.newsPageImageUrl,
                                       cp.newsPage.popUpMsg.image};
    for (const auto& link : cp.aboutUs.socialLinks) images.push_back(link.socialImage);
    for (const auto& image : images) CheckName(image);
    (void)cp.HasModule("CPNews");
    return 0;
}
