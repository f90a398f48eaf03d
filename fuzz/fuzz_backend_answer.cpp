/*
 * Runs arbitrary text through the splitting of a backend answer and then through the
 * cross-promotion reader, so the second step sees what the first one produced.
 */
#include <cstddef>
#include <cstdint>
#include <string>

#include "crosspromotion/data/CPData.h"
#include "engine/core/World.h"
#include "framework/fetch/TovModulesDataServices.h"
#include "framework/fetch/TovModulesDataServicesKeys.h"
#include "fuzz/FuzzCommon.h"

// The backend's answer cut into the modules' parts, and the cross-promotion part read as the
// module reads it.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::Quiet();
    // Built on the first input and kept for all later ones, unlike the objects below, which are
    // new each time.
    static engine::World world;
    const std::string text(reinterpret_cast<const char*>(data), size);
    namespace M = Tov::Base::ModulesDataServicers;
    M::TovModulesDataPerser perser;
    // A ParseError is an accepted answer to bad text; any other exception escapes and fails the
    // run.
    try {
        (void)perser.GetModuleData(text, M::TovModulesDataServicesKeys::crossPromotionData);
    } catch (const M::TovModulesDataPerser::ParseError&) {
    }
    M::TovModulesDataServices services;
    services.GetModulesDataAndSendToModule(text);
    Tov::CrossPromotion::CPData cp;
    std::string error;
    (void)Tov::CrossPromotion::CPData::FromJson(services.CrosspromotionData(), cp, &error);
    return 0;
}
